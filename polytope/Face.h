#pragma once
// Faces of a cell complex and the oriented links between them.
//
// A face of dimension k >= 1 lists its facets, the (k-1)-faces on its
// boundary, each with the sign with which it enters that boundary. A 0-face
// has no facets; its base is the number of its vertex.

namespace polytope {

struct Face;

// One entry of a face's facet array.
struct Facet {
  Face* face;  // a face of the next lower dimension in the same complex; not owned
  int sign;    // +1 or -1; 0 only while the orientation is still being derived

  Facet() : face(nullptr), sign(0) {}
  Facet(Face* f, int s) : face(f), sign(s) {}
  ~Facet() {
    face = nullptr;
    sign = 0;
  }
  Facet(const Facet&) = default;
  Facet& operator=(const Facet&) = default;
};

// A face of any dimension. It owns its facet array; other faces point at it,
// so a face is never copied or moved once linked.
struct Face {
  int count;      // number of facets; 0 for a vertex
  Facet* facets;  // count facets, null when count is 0
  int base;       // a vertex of the face: the vertex number of a 0-face, else the
                  // base of the face of the first facet

  Face() : count(0), facets(nullptr), base(0) {}
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // Replaces the facets by n empty ones (none when n <= 0). The old facets
  // are discarded, not kept: nothing may point into them any longer. The
  // base does not change.
  void ReSize(int n);

  // Makes this the 0-face of vertex v.
  Face& operator=(int v);

  // Walks the facets of a face. The iterator converts to the face of the
  // current facet and to null at its end:
  //   for (Face::ConstIter it(&f); it; ++it) { const Face* g = it; ... }
  class Iter {
   public:
    Face* face;  // the face being walked; null at the end
    int index;   // position of the current facet

    explicit Iter(Face* f) : face(f && f->count > 0 && f->facets ? f : nullptr), index(0) {}
    Iter& operator++();
    operator const Face*() const { return face ? face->facets[index].face : nullptr; }
    // The current facet, for reading or changing its sign; only valid before the end.
    Facet& facet() const { return face->facets[index]; }
  };

  class ConstIter {
   public:
    const Face* face;  // the face being walked; null at the end
    int index;         // position of the current facet

    explicit ConstIter(const Face* f)
        : face(f && f->count > 0 && f->facets ? f : nullptr), index(0) {}
    ConstIter& operator++();
    operator const Face*() const { return face ? face->facets[index].face : nullptr; }
    // The current facet; only valid before the end.
    const Facet& facet() const { return face->facets[index]; }
  };
};

// Looks for a face that is a facet of both a and b: the first facet of a, in
// order, whose face is also the face of a facet of b. On success stores its
// sign in a into sa and its sign in b into sb and returns true; otherwise
// returns false and leaves sa and sb alone.
bool FindFacet(const Face& a, const Face& b, int& sa, int& sb);

}  // namespace polytope
