#pragma once
// Visibility, shading and edge order of the projected polytope.
//
// Cells facing the 4-D eye are front cells; 2-faces between a front and a
// back cell form the rim, the outline of the projected image; rim faces
// turned to the 3-D eye are visible. The wire frame gives each edge a pen by
// its class and orders crossing edges back to front.
#include "linalg/Matrix.h"
#include "polytope/PComplex.h"

namespace render {

// The unit normal of the 2-face at position k among the facets of cell,
// oriented by its sign in the cell. complex has 3-D vertices.
void GetNormal(const polytope::PComplex& complex, int cell, int k, linalg::Column& out);

// True when the eye, at the origin of complex's coordinates, lies on the side
// the oriented normal of that 2-face points to, or in its plane.
bool Visible(const polytope::PComplex& complex, int cell, int k);

// Cosine between that 2-face's unit normal and the unit vector light, within
// [-1, 1].
double Cos(const polytope::PComplex& complex, int cell, int k, const linalg::Column& light);

// Shading intensity of a face whose normal makes the cosine x with the
// light: 64 for faces turned away, up to 255 for faces turned to it.
double Intensity(double x);

// Where edges a and b cross on the screen: 0 when they do not cross (or one
// is a point, or they are parallel), 1 when b is farther from the eye than a
// at the crossing, 2 otherwise. eye holds the 3-D eye points, device the
// device points of the same vertices.
int FindCloser(const polytope::Vertex* eye, const polytope::Vertex* device, const polytope::Face* a,
               const polytope::Face* b);

// Classifies the current frame of complex (the polytope) from Rot4, Eye4,
// Rotated4, Projected3 and Device2: sets CellFront, FaceOnRim, FaceVisible,
// EdgeOnRim, EdgeOnVisibleRim and, in the wire frame, EdgePen and EdgeOrder.
void Classify(const polytope::PComplex& complex);

}  // namespace render
