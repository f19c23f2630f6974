/*
 * Owns the contiguous face array of one dimension and recovers a face's number from its address
 * alone, without a search.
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
  // Emptied before allocating, so a throwing new leaves a valid empty list.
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
  if (offset % sizeof(Face) != 0) return -1;
  const std::uintptr_t index = offset / sizeof(Face);
  // The range check precedes the narrowing, so a distant address cannot wrap into a valid number.
  return index < static_cast<std::uintptr_t>(count) ? static_cast<int>(index) : -1;
}

}  // namespace polytope
