// The n-cube as a cell complex.
//
// A face is named by the set S of its fixed axes and the values on them: F,
// a subset of S, has bit j set when axis j is fixed at +size. Faces of one
// dimension are grouped by S in colexicographic order and, within a group,
// by the fixed values read as a number (lowest fixed axis = lowest bit).
// The facets of a face are numbered from its code directly, so linking
// costs a few operations per facet rather than a scan of the list below.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "numeric/Gamma.h"
#include "polytope/Colex.h"
#include "polytope/Combo.h"
#include "polytope/Failure.h"
#include "polytope/PComplex.h"

namespace polytope {

namespace {

[[noreturn]] void Refuse(const char* format, int n) {
  std::printf(format, n);
  std::exit(0);
}

// The number of the face with fixed axes s and values f among the faces of
// its dimension: the colexicographic rank of s times the group size, plus
// the values of the fixed axes read as a number. This inverts the numbering
// of the enumeration below, so a face's facets are found without a search.
int FaceNumber(int n, std::uint32_t s, std::uint32_t f) {
  std::uint32_t t = 0;
  int r = 0;
  for (int j = 0; j < n; ++j) {
    if (!((s >> j) & 1)) continue;
    t |= ((f >> j) & 1u) << r;
    ++r;
  }
  return static_cast<int>((ColexRank(s) << r) + t);
}

}  // namespace

void PComplex::HyperCube(int n, double size) {
  // Vertex numbers and axis masks are 32-bit; beyond 30 axes the vertex
  // count no longer fits an int.
  if (n < 1 || n > 30) Refuse("Error: HyperCube dimension %d is outside 1 to 30\n", n);

  std::vector<int> counts(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double c = numeric::BinCof(n, i) * std::pow(2.0, n - i) + 0.5;
    if (!(c < INT_MAX)) Refuse("Error: the %d-cube has too many faces to build\n", n);
    counts[i] = static_cast<int>(c);
  }

  bool error = false;
  try {
    Init(n);
    const int vertexCount = counts[0];
    vertices = new Vertex[vertexCount];
    for (int i = 0; i <= n; ++i) {
      faceLists[i].ReSize(counts[i]);
      if (i >= 1) {
        for (int k = 0; k < counts[i]; ++k) faceLists[i].faces[k].ReSize(2 * i);
      }
    }

    for (int v = 0; v < vertexCount; ++v) {
      Vertex& vertex = vertices[v];
      vertex.ReSize(n, 1);
      for (int j = 0; j < n; ++j) vertex[j] = ((v >> j) & 1) ? size : -size;
      faceLists[0].faces[v] = v;
    }

    std::vector<int> numbers;
    for (int i = 1; i <= n - 1; ++i) {
      FaceList& list = faceLists[i];
      FaceList& below = faceLists[i - 1];
      const int groupSize = 1 << (n - i);
      int k = 0;
      for (Combo s = Initial(n, n - i); s.size >= 0; ++s) {
        for (int t = 0; t < groupSize; ++t) {
          const std::uint32_t f = Expand(t, s.bits);
          if (k >= counts[i]) {
            std::printf("Error k = %d\n", k);
            std::exit(0);
          }
          // The facets fix one more axis a, at -size or +size; they are
          // linked in list order.
          numbers.clear();
          for (int a = 0; a < n; ++a) {
            const std::uint32_t bit = std::uint32_t{1} << a;
            if (s.bits & bit) continue;
            numbers.push_back(FaceNumber(n, s.bits | bit, f));
            numbers.push_back(FaceNumber(n, s.bits | bit, f | bit));
          }
          std::sort(numbers.begin(), numbers.end());
          Face& face = list.faces[k];
          for (int m = 0; m < face.count; ++m) face.facets[m] = Facet(&below.faces[numbers[m]], 1);
          ++k;
        }
      }
      if (k != counts[i]) {
        std::printf("Error k = %d != %d\n", k, counts[i]);
        error = true;
      }
    }
  } catch (const std::bad_alloc&) {
    Refuse("Error: not enough memory for the %d-cube\n", n);
  }
  if (error) std::exit(0);

  // The polytope itself has every (n-1)-face as a facet, in list order.
  Face& top = faceLists[n].faces[0];
  top.ReSize(counts[n - 1]);
  for (int j = 0; j < counts[n - 1]; ++j) top.facets[j] = Facet(&faceLists[n - 1].faces[j], 1);

  if (!Setup()) Fail("Setup failed");
  if (!Check()) Fail("Check failed");
}

}  // namespace polytope
