#pragma once
// The faces of one dimension of a cell complex.
#include "polytope/Face.h"

namespace polytope {

// Owns an array of faces. Faces of the next higher dimension point into the
// array, so it is sized once before linking and never moved or copied.
struct FaceList {
  int count;    // number of faces
  Face* faces;  // count faces, null when count is 0

  FaceList() : count(0), faces(nullptr) {}
  ~FaceList();
  FaceList(const FaceList&) = delete;
  FaceList& operator=(const FaceList&) = delete;

  // Replaces the faces by n new ones (none when n <= 0); the old faces and
  // their facets are released, not kept.
  void ReSize(int n);

  // Face number i; not checked.
  Face& operator[](int i) const { return faces[i]; }

  // The number of face f in this list, or -1 when f is not one of its faces.
  // Facets name their faces by pointer; this turns one back into a number.
  int IndexOf(const Face* f) const;

  // Walks the faces of a list in order; the loop runs while current is not null:
  //   for (FaceList::Iter it(list); it.current; ++it) { ... *it.current ... }
  class Iter {
   public:
    int count;      // copied from the list; 0 at the end
    int index;      // position of the current face
    Face* current;  // the current face; null at the end

    explicit Iter(FaceList& list) : count(list.count), index(0), current(list.faces) {
      if (count <= 0) current = nullptr;
    }
    Iter& operator++();
    Iter operator++(int);
  };

  class ConstIter {
   public:
    int count;            // copied from the list; 0 at the end
    int index;            // position of the current face
    const Face* current;  // the current face; null at the end

    explicit ConstIter(const FaceList& list) : count(list.count), index(0), current(list.faces) {
      if (count <= 0) current = nullptr;
    }
    ConstIter& operator++();
    ConstIter operator++(int);
  };
};

}  // namespace polytope
