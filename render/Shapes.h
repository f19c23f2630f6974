#pragma once
// The six shapes the saver shows: how each is built and coloured.
#include "polytope/PComplex.h"
#include "render/Options.h"

namespace render {

// The shape built on the first frame; it decides the colours and the edge
// ordering for the rest of the run.
extern Shape ShownShape;

// Builds shape into complex at the size the saver shows it: the 4-cube with
// vertices (+-1, +-1, +-1, +-1), the 4-simplex as it always was, and the
// other four with the 4-cube's circumradius, 2, so that each fills the view
// as the 4-cube does.
void BuildShape(polytope::PComplex& complex, Shape shape);

// Fills CellRed, CellGreen and CellBlue, one entry per cell of complex: the
// fixed tables of the 4-cube and the 4-simplex, and for the other shapes a
// colour for each cell as far as the palette allows from those of the cells
// that share an edge with it, which are those beside it on the screen.
void FillShapeColours(const polytope::PComplex& complex, Shape shape);

}  // namespace render
