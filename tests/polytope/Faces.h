#pragma once
// What the builders' tests read off a complex's faces.
#include <cstdint>
#include <string>
#include <vector>

#include "polytope/polytope.h"

namespace polytope {

// "0-", "2+", ...: the facets of k-face f by number and sign.
inline std::vector<std::string> Facets(const PComplex& p, int k, int f) {
  std::vector<std::string> out;
  const Face& face = p.faceLists[k].faces[f];
  for (int i = 0; i < face.count; ++i) {
    out.push_back(std::to_string(p.faceLists[k - 1].IndexOf(face.facets[i].face)) +
                  (face.facets[i].sign > 0 ? "+" : "-"));
  }
  return out;
}

// The vertex numbers of a face (of a complex of at most 64 vertices): the
// bases of all 0-faces below it.
inline std::uint64_t VertexSet(const Face& f) {
  if (f.count == 0) return std::uint64_t{1} << f.base;
  std::uint64_t set = 0;
  for (int i = 0; i < f.count; ++i) set |= VertexSet(*f.facets[i].face);
  return set;
}

}  // namespace polytope
