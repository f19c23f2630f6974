#pragma once
// A convex polytope as a cell complex: its vertex coordinates and, for every
// dimension k from 0 to dim, the list of its k-faces with their oriented
// facet links.
//
// Faces are numbered by their position in the list of their dimension; the
// renderer indexes its per-edge, per-face and per-cell arrays by that number.
//
// Ownership: a complex owns its vertex array and its face lists, each list
// its faces, each face its facets. A copy of a PComplex is deep: it gets its
// own faces, linked among themselves exactly like the source's, so either
// may be changed or destroyed without touching the other. A working copy
// (PComplexT) borrows the face lists of its source instead and never
// releases them.
#include "polytope/FaceList.h"
#include "polytope/Vertex.h"

namespace view3d {
class Context;
}
namespace linalg {
class Matrix;
}

namespace polytope {

class PComplex {
 public:
  int dim;              // face lists exist for dimensions 0 to dim; 0 when empty
  Vertex* vertices;     // faceLists[0].count vertices; null until a builder makes them
  FaceList* faceLists;  // dim+1 lists, element k the k-faces; null when empty

  // n > 0: dimension n with n+1 empty face lists and no vertices. n <= 0: empty.
  explicit PComplex(int n = 0);
  PComplex(const PComplex& other);
  PComplex& operator=(const PComplex& other);
  ~PComplex();

  // Releases everything, then sets up as the constructor with n.
  void Init(int n);

  // Number of vertices: the number of 0-faces, 0 when there are no face lists.
  int VertexCount() const { return faceLists ? faceLists[0].count : 0; }

  // The n-cube centred at the origin with vertices (+-size, ..., +-size), set
  // up and checked. Vertex v has coordinate j at +size when bit j of v is
  // set. n runs from 1 to 30, but from 22 on some face count exceeds an int
  // and the build is refused; time and memory grow like the 3^n faces, so
  // n = 12 takes about half a second and 13 or more is not practical. Every
  // failure ends the process.
  void HyperCube(int n, double size);

  // The regular n-simplex (4 <= n <= 31) with circumradius size, centred at
  // the origin, set up and checked. Every failure ends the process.
  void Simplex(int n, double size);

  // The simplex on the origin and the n unit points (1 <= n <= 31), set up
  // and checked, and written to "simplex.txt" in the current directory.
  // Every failure ends the process.
  void StandardSimplex(int n);

  // The regular polytopes below are built like HyperCube and Simplex: the
  // previous content is released, every face links its facets with sign +1,
  // then Setup orients the whole and Check verifies it; every failure ends
  // the process. All are centred on the origin, every vertex at distance
  // `radius` (the circumradius), and a builder gives the same numbering of
  // vertices and faces on every run. An edge's first end point is its
  // lower-numbered vertex; a 2-face lists its edges in order round its
  // boundary, each sharing an end point with the one before; a cell lists
  // its 2-faces, and the top face its cells, in list order.

  // The n-orthoplex (the 16-cell for n = 4): vertex 2a is -radius on axis
  // a, vertex 2a+1 is +radius. Its k-faces are the simplices on k+1 vertices
  // of distinct axes, grouped by their axis set in colexicographic order and
  // within a group by their signs read as a number (lowest axis = lowest
  // bit, set for +); their facets, like the top face's 2^n cells, come in
  // list order. n runs from 1 to 30, but from 22 on some face count exceeds
  // an int and the build is refused; the 3^n faces make 13 or more
  // impractical, as for HyperCube.
  void CrossPolytope(int n, double radius);

  // The 24-cell: 24 vertices (the permutations of (+-1, +-1, 0, 0) scaled to
  // `radius`, edge length = radius), 96 edges, 96 triangles, 24 octahedra.
  void Cell24(double radius);

  // The 120-cell, the 600-cell's dual: 600 vertices, vertex i in the
  // direction of the centre of the 600-cell's cell i, edge length
  // radius / (phi^2 sqrt 2); 1200 edges, 720 pentagons, and 120 dodecahedra,
  // cell c about the direction of the 600-cell's vertex c.
  void Cell120(double radius);

  // The 600-cell: 120 vertices (the unit icosians times `radius`: first the
  // 8 of (+-1, 0, 0, 0), then the 16 of (+-1/2, ...), then the 96 even
  // permutations of (+-phi, +-1, +-1/phi, 0)/2; edge length radius / phi),
  // 720 edges, 1200 triangles, 600 tetrahedra in increasing order of their
  // vertex numbers read as a sorted list.
  void Cell600(double radius);

  // Derives the base vertex of every face and the sign of every facet from
  // the bare incidences, so that the boundary of a boundary vanishes and the
  // volume is positive. False when an edge lacks two end points or a face's
  // facets are not connected through shared facets.
  bool Setup();

  // True when the boundary of every boundary vanishes. Changes nothing.
  bool Check() const;

 protected:
  // Releases the vertices and, when this complex owns them, the face lists;
  // leaves the complex empty.
  void Release();

  // False while the face lists are borrowed from another complex.
  bool ownsFaceLists_;

 private:
  void CopyFrom(const PComplex& other);
};

// The number of coordinates of the space the complex lies in (the rows of
// its first vertex), or -1 when it has no vertices.
int Dim(const PComplex& p);

// A per-frame working copy: its own vertex array over the face lists of the
// complex it was derived from, which must outlive it (or the copy must be
// reset first). Destroying or resetting a working copy never touches the
// faces of its source.
class PComplexT : public PComplex {
 public:
  PComplexT();
  // A copy borrows the same face lists and copies the vertices.
  PComplexT(const PComplexT& other);
  PComplexT& operator=(const PComplexT& other);
  ~PComplexT();

  // Releases the vertex array and forgets the borrowed face lists; dim 0.
  // The argument is not used.
  void Init(int n = 0);

  // The common start of the stages below: resets as Init, then takes the
  // source's dim and face lists and allocates as many (empty) vertices as
  // the source has.
  void Borrow(const PComplex& source);

  // The stages of the projection pipeline; each rebuilds the vertex array
  // from source (through Borrow) and shares its faces. A stage may be given
  // its own copy as the source.
  //   Transform: vertex i = m * source vertex i.
  void Transform(const PComplex& source, const linalg::Matrix& m);
  //   Project: the central projection from the 4-D eye into eye coordinates.
  void Project(const PComplex& source, const linalg::Column& eye, const view3d::Context& context);
  //   Device: eye coordinates to whole device coordinates.
  void Device(const PComplex& source, const view3d::Context& context);
};

}  // namespace polytope
