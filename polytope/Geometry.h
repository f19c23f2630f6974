#pragma once
// Geometry over an oriented complex: the area-weighted normal of a 2-face,
// signed volumes of the whole complex, of one top face and of one 3-cell,
// and the column operations they rest on.
//
// The column operators live in namespace polytope; code elsewhere brings
// them in with `using polytope::operator*;` and `using polytope::operator^;`.
#include "linalg/Matrix.h"
#include "polytope/PComplex.h"

namespace polytope {

// The dot product over the rows of a; b needs at least as many rows (else
// the matrix library's error exit).
double operator*(const linalg::Column& a, const linalg::Column& b);

// The cross product of the first three components, a new 3-row column. Both
// operands need at least three rows (else the matrix library's error exit).
linalg::Column operator^(const linalg::Column& a, const linalg::Column& b);

// m[i][j] = c[i] for every row i of c. A column longer than the matrix, or
// a column number outside the matrix, ends the process through the matrix
// library's error exit.
void CopyColumn(linalg::Matrix& m, int j, const linalg::Column& c);

// The area-weighted normal of the 2-face f of p, whose vertices have three
// coordinates: twice the area, pointing against the right-hand normal of
// the boundary that the facet signs give.
linalg::Column Normal(const PComplex& p, const Face* f);

// The signed volume of the complex, by a cone decomposition of every top
// face from its base vertex: positive for an oriented convex polytope. 0 when
// the vertices do not have dim coordinates (a projected copy, for instance).
// Each face's volume comes from its facets' volumes and distances, so the
// cost grows with the number of faces times their facets; the complex must
// be convex with every face's boundary consistently oriented (as the
// builders and Setup make it), since the orientation is read from one chain
// of faces rather than summed over all of them.
double Volume(const PComplex& p);

// The sign of Volume(p), +1, -1 or 0, read from a single chain of faces
// that spans a proper simplex. For an oriented convex complex with one top
// face this is the sign of its volume at a fraction of the cost: it looks at
// a few faces per level instead of all of them. With several top faces it
// falls back to Volume. 0 when there is no such chain (a flat complex) or
// the volume cannot be measured.
int VolumeSign(const PComplex& p);

// The same for top face number a alone; 0 when there is no such face.
double Volume(const PComplex& p, int a);

// The signed volume of cell a (3-face a) of a complex of dimension 4 or more
// whose vertices have three coordinates, without the sign with which the cell
// enters the polytope. That sign must be +1 (as after Setup); otherwise the
// failure is reported and the process ends. 0 when there is no cell a.
double Volume3(const PComplex& p, int a);

}  // namespace polytope
