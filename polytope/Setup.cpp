// Orientation of a freshly linked complex (PComplex::Setup) and the
// boundary-of-a-boundary test (PComplex::Check).
#include <vector>

#include "polytope/Geometry.h"
#include "polytope/PComplex.h"

namespace polytope {

namespace {

// True when every facet of f names a face.
bool Linked(const Face& f) {
  for (int i = 0; i < f.count; ++i) {
    if (!f.facets[i].face) return false;
  }
  return true;
}

// Gives every facet of f a sign, starting from +1 on the first, so that each
// pair of facets sharing a facet induces opposite signs on it. Facets are
// reached through shared facets only; false when some stay unreachable.
bool Orient(Face& f) {
  f.base = f.facets[0].face->base;
  f.facets[0].sign = 1;
  for (int i = 1; i < f.count; ++i) f.facets[i].sign = 0;
  bool progress = true;
  while (progress) {
    progress = false;
    for (int a = 1; a < f.count; ++a) {
      Facet& fa = f.facets[a];
      if (fa.sign != 0) continue;
      for (int b = 0; b < f.count; ++b) {
        const Facet& fb = f.facets[b];
        int sa = 0;
        int sb = 0;
        if (fb.sign != 0 && FindFacet(*fa.face, *fb.face, sa, sb)) {
          fa.sign = -sa * sb * fb.sign;
          progress = true;
          break;
        }
      }
    }
  }
  for (int i = 1; i < f.count; ++i) {
    if (f.facets[i].sign == 0) return false;
  }
  return true;
}

}  // namespace

bool PComplex::Setup() {
  if (dim < 1 || !faceLists) return false;

  // An edge runs from its first end point to its second.
  FaceList& edges = faceLists[1];
  for (int e = 0; e < edges.count; ++e) {
    Face& edge = edges.faces[e];
    if (edge.count != 2 || !Linked(edge)) return false;
    edge.base = edge.facets[0].face->base;
    edge.facets[0].sign = -1;
    edge.facets[1].sign = 1;
  }

  for (int d = 2; d <= dim; ++d) {
    FaceList& list = faceLists[d];
    for (int k = 0; k < list.count; ++k) {
      Face& face = list.faces[k];
      if (face.count < 1 || !Linked(face) || !Orient(face)) return false;
    }
  }

  // Turn the (dim-1)-faces so that the whole has positive volume and enters
  // the top face with sign +1. Only the volume's sign matters here.
  const int s = VolumeSign(*this) > 0 ? 1 : -1;
  FaceList& top = faceLists[dim];
  for (int t = 0; t < top.count; ++t) {
    Face& face = top.faces[t];
    for (int i = 0; i < face.count; ++i) {
      Facet& facet = face.facets[i];
      if (facet.sign != s) {
        Face& reversed = *facet.face;
        for (int j = 0; j < reversed.count; ++j) reversed.facets[j].sign = -reversed.facets[j].sign;
      }
      facet.sign = 1;
    }
  }
  return true;
}

bool PComplex::Check() const {
  for (int i = 2; i <= dim && faceLists; ++i) {
    const FaceList& below = faceLists[i - 2];
    std::vector<int> counters(below.count > 0 ? below.count : 0, 0);
    const FaceList& list = faceLists[i];
    for (int k = 0; k < list.count; ++k) {
      const Face& face = list.faces[k];
      for (int a = 0; a < face.count; ++a) {
        const Face* side = face.facets[a].face;
        if (!side) return false;
        for (int r = 0; r < side->count; ++r) {
          const int number = below.IndexOf(side->facets[r].face);
          if (number < 0) return false;
          counters[number] += face.facets[a].sign * side->facets[r].sign;
        }
      }
    }
    for (int c : counters) {
      if (c != 0) return false;
    }
  }
  return true;
}

}  // namespace polytope
