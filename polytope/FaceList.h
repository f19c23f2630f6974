#pragma once
// The faces of one dimension of a cell complex.
#include <type_traits>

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
  // ConstIter walks a const list the same way.
  template <class F>
  class BasicIter {
   public:
    using List = std::conditional_t<std::is_const_v<F>, const FaceList, FaceList>;
    int count;   // copied from the list; 0 at the end
    int index;   // position of the current face
    F* current;  // the current face; null at the end

    explicit BasicIter(List& list) : count(list.count), index(0), current(list.faces) {
      if (count <= 0) current = nullptr;
    }
    BasicIter& operator++() {
      if (!current) return *this;
      if (++index < count) {
        ++current;
      } else {
        count = 0;
        index = 0;
        current = nullptr;
      }
      return *this;
    }
    BasicIter operator++(int) {
      BasicIter before = *this;
      ++*this;
      return before;
    }
  };
  using Iter = BasicIter<Face>;
  using ConstIter = BasicIter<const Face>;
};

}  // namespace polytope
