// The n-cube as a cell complex.
//
// A face is named by the set S of its fixed axes and the values on them: F,
// a subset of S, has bit j set when axis j is fixed at +size. Faces of one
// dimension are grouped by S in colexicographic order and, within a group,
// by the fixed values read as a number (lowest fixed axis = lowest bit).
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "numeric/Gamma.h"
#include "polytope/Combo.h"
#include "polytope/Failure.h"
#include "polytope/PComplex.h"

namespace polytope {

namespace {

struct Code {
  std::uint32_t fixed;   // S: the fixed axes
  std::uint32_t values;  // F: the fixed axes at +size
};

[[noreturn]] void Refuse(const char* format, int n) {
  std::printf(format, n);
  std::exit(0);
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
    std::vector<std::vector<Code>> codes(n + 1);
    for (int i = 0; i <= n; ++i) {
      faceLists[i].ReSize(counts[i]);
      codes[i].resize(counts[i]);
      if (i >= 1) {
        for (int k = 0; k < counts[i]; ++k) faceLists[i].faces[k].ReSize(2 * i);
      }
    }

    for (int v = 0; v < vertexCount; ++v) {
      Vertex& vertex = vertices[v];
      vertex.ReSize(n, 1);
      for (int j = 0; j < n; ++j) vertex[j] = ((v >> j) & 1) ? size : -size;
      faceLists[0].faces[v] = v;
      codes[0][v] = Code{Mask[n], static_cast<std::uint32_t>(v)};
    }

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
          codes[i][k] = Code{s.bits, f};
          Face& face = list.faces[k];
          int m = 0;
          for (int j = 0; j < counts[i - 1]; ++j) {
            const Code& c = codes[i - 1][j];
            if ((c.fixed & s.bits) != s.bits || (c.values & s.bits) != f) continue;
            if (m < face.count) {
              face.facets[m] = Facet(&below.faces[j], 1);
            } else {
              std::printf("Error  %d >= %d\n", m, face.count);
              error = true;
            }
            ++m;
          }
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
