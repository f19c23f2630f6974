/*
 * Manages the facet array a face owns, walks it, and finds a facet common to two faces by
 * comparing face pointers. Releasing the array leaves the faces it points at untouched.
 */
#include "polytope/Face.h"

namespace polytope {

Face::~Face() {
  delete[] facets;
  facets = nullptr;
  count = 0;
  base = 0;
}

void Face::ReSize(int n) {
  delete[] facets;
  facets = nullptr;
  count = 0;
  if (n > 0) {
    facets = new Facet[n];
    count = n;
  }
}

Face& Face::operator=(int v) {
  ReSize(0);
  base = v;
  return *this;
}

Face::Iter& Face::Iter::operator++() {
  // The null face marks the end, so a further ++ changes nothing.
  if (face && ++index >= face->count) {
    face = nullptr;
    index = 0;
  }
  return *this;
}

Face::ConstIter& Face::ConstIter::operator++() {
  if (face && ++index >= face->count) {
    face = nullptr;
    index = 0;
  }
  return *this;
}

bool FindFacet(const Face& a, const Face& b, int& sa, int& sb) {
  for (int i = 0; i < a.count; ++i) {
    const Face* shared = a.facets[i].face;
    // An unlinked facet shares nothing, even with another unlinked one.
    if (!shared) continue;
    for (int j = 0; j < b.count; ++j) {
      // Identity decides, not content: both faces must link to the same Face object.
      if (b.facets[j].face == shared) {
        sa = a.facets[i].sign;
        sb = b.facets[j].sign;
        return true;
      }
    }
  }
  return false;
}

}  // namespace polytope
