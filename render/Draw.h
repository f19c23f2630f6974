#pragma once
// One frame of the saver.
#include "platform/Win32.h"
#include "polytope/PComplex.h"

namespace render {

// Builds the scene on the first frame, advances the motion, projects and
// classifies complex (always Polytope), and paints window when anything
// moved.
void Draw(HWND window, polytope::PComplex& complex);

// The middle of a frame: the three projection stages of complex with the
// current rotation and camera, and the classification.
void ProjectAndClassify(const polytope::PComplex& complex);

}  // namespace render
