#pragma once
// Animation options: written by the host (stored options and command keys)
// and read by the renderer every frame. They live here, below the host, so
// that the renderer does not depend on it.

namespace render {

extern bool Opaque;        // shaded opaque faces instead of the wire frame
extern bool Rotate3D;      // turn the projected 3-D image by moving the 3-D eye
extern bool Cube;          // the polytope is the 4-cube; false: the 4-simplex
extern bool Hold;          // keep the current 4-D rotation plane
extern bool Change;        // take a new 4-D rotation plane when the current turn ends
extern bool Turn4;         // the 4-D rotation runs
extern double dTheta4;     // 4-D rotation step, degrees per frame
extern double LX, LY, LZ;  // light direction before normalisation, eye coordinates

// Sets every option to the value it has when the program starts.
void ResetOptions();

}  // namespace render
