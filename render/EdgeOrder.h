#pragma once
// The back-to-front order of the wire frame's crossing edges for the shapes
// with many edges (up to the 120-cell's 1200), where testing every pair each
// frame would cost too much.
#include "polytope/PComplex.h"

namespace render {

// Reorders EdgeOrder so that the edges of the wire frame's middle pass (pen
// PenFront or PenBack) come first, and of every two of them that cross on
// the screen the farther comes before the nearer, unless the two lie on a
// cycle of such pairs. Crossings are found through a grid of screen cells,
// so a frame tests only edges that share a cell. The edges of a cycle, and
// those with no crossing to order them, keep the order of the last frame.
// Reads EdgePen, Projected3 and Device2.
void OrderCrossingEdges(const polytope::PComplex& complex);

}  // namespace render
