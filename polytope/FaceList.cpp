/*
 * Allocates and releases the faces of one dimension, turns a face pointer back into its number,
 * and steps iterators through the array. Iterators hold their own count and pointer, so a list
 * must not be resized during a walk.
 */
#include "polytope/FaceList.h"

#include <cstdint>

namespace polytope {

FaceList::~FaceList() {
  count = 0;
  delete[] faces;
  faces = nullptr;
}

void FaceList::ReSize(int n) {
  delete[] faces;
  faces = nullptr;
  count = 0;
  if (n > 0) {
    faces = new Face[n];
    count = n;
  }
}

int FaceList::IndexOf(const Face* f) const {
  // Compare addresses as integers: pointer subtraction outside the array
  // would be undefined.
  if (!f || !faces) return -1;
  const auto first = reinterpret_cast<std::uintptr_t>(faces);
  const auto at = reinterpret_cast<std::uintptr_t>(f);
  if (at < first) return -1;
  const std::uintptr_t offset = at - first;
  // An address inside the array but not at the start of a Face has no number.
  if (offset % sizeof(Face) != 0) return -1;
  const std::uintptr_t index = offset / sizeof(Face);
  return index < static_cast<std::uintptr_t>(count) ? static_cast<int>(index) : -1;
}

FaceList::Iter& FaceList::Iter::operator++() {
  if (!current) return *this;
  // The pointer moves only while another face remains; after the last one the iterator is reset,
  // and more steps leave it at the end.
  if (++index < count) {
    ++current;
  } else {
    count = 0;
    index = 0;
    current = nullptr;
  }
  return *this;
}

FaceList::Iter FaceList::Iter::operator++(int) {
  Iter before = *this;
  ++*this;
  return before;
}

FaceList::ConstIter& FaceList::ConstIter::operator++() {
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

FaceList::ConstIter FaceList::ConstIter::operator++(int) {
  ConstIter before = *this;
  ++*this;
  return before;
}

}  // namespace polytope
