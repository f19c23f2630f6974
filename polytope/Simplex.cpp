// The n-simplex as a cell complex.
//
// A face is named by its vertex set, a 32-bit mask; the i-faces are the
// (i+1)-subsets of the n+1 vertices in colexicographic order.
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

[[noreturn]] void Refuse(const char* format, int n) {
  std::printf(format, n);
  std::exit(0);
}

// Ends the process when the simplex cannot be built at all: its vertex sets
// must fit the 32-bit masks.
void RefuseLarge(const char* builder, int n) {
  if (n > 31) {
    std::printf("Error: %s dimension %d needs more than 32 vertices\n", builder, n);
    std::exit(0);
  }
}

}  // namespace

// Sizes the face lists of the n-simplex and links every face to its facets.
// The caller has made the n+1 vertices. Ends the process on a construction
// error.
static void LinkSimplex(PComplex& p, int n) {
  std::vector<int> counts(n + 1);
  for (int i = 0; i <= n; ++i) counts[i] = static_cast<int>(numeric::BinCof(n + 1, i + 1) + 0.5);

  bool error = false;
  try {
    std::vector<std::vector<std::uint32_t>> masks(n + 1);
    for (int i = 0; i <= n; ++i) {
      p.faceLists[i].ReSize(counts[i]);
      masks[i].resize(counts[i]);
      if (i >= 1) {
        for (int k = 0; k < counts[i]; ++k) p.faceLists[i].faces[k].ReSize(i + 1);
      }
    }
    for (int v = 0; v <= n; ++v) {
      p.faceLists[0].faces[v] = v;
      masks[0][v] = 1u << v;
    }

    for (int i = 1; i <= n - 1; ++i) {
      int sets = 0;
      for (Combo c = Initial(n + 1, i + 1); c.size >= 0; ++c) {
        if (sets < counts[i]) masks[i][sets] = c.bits;
        ++sets;
      }
      if (sets != counts[i]) {
        std::printf("Error  %d != %d\n", sets, counts[i]);
        error = true;
        continue;
      }
      FaceList& list = p.faceLists[i];
      FaceList& below = p.faceLists[i - 1];
      for (int e = 0; e < counts[i]; ++e) {
        Face& face = list.faces[e];
        int m = 0;
        for (int j = 0; j < counts[i - 1]; ++j) {
          if ((masks[i - 1][j] & ~masks[i][e]) != 0) continue;
          if (m < face.count) {
            face.facets[m] = Facet(&below.faces[j], 1);
          } else {
            std::printf("Error  %d >= %d\n", m, face.count);
            error = true;
          }
          ++m;
        }
        if (m < face.count) {
          std::printf("Error  %d < %d\n", m, face.count);
          error = true;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    Refuse("Error: not enough memory for the %d-simplex\n", n);
  }
  if (error) std::exit(0);

  Face& top = p.faceLists[n].faces[0];
  top.ReSize(counts[n - 1]);
  for (int j = 0; j < counts[n - 1]; ++j) top.facets[j] = Facet(&p.faceLists[n - 1].faces[j], 1);
}

void PComplex::Simplex(int n, double size) {
  // The coordinate exchange below needs a fourth axis.
  if (n < 4) Refuse("Error: Simplex dimension %d is below 4\n", n);
  RefuseLarge("Simplex", n);
  try {
    Init(n);
    vertices = new Vertex[n + 1];
  } catch (const std::bad_alloc&) {
    Refuse("Error: not enough memory for the %d-simplex\n", n);
  }

  // Built up one axis at a time: squeezing the earlier vertices by c and
  // moving them to -size/i on the new axis keeps them on the sphere and
  // equidistant from the new vertex at +size.
  vertices[0].ReSize(n, 1);
  vertices[0] = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double c = std::sqrt(1.0 - 1.0 / (static_cast<double>(i) * i));
    const double d = -size / i;
    for (int j = 0; j < i; ++j) {
      vertices[j] *= c;
      vertices[j][i - 1] = d;
    }
    vertices[i].ReSize(n, 1);
    vertices[i] = 0.0;
    vertices[i][i - 1] = size;
  }
  for (int v = 0; v <= n; ++v) {
    const double third = vertices[v][2];
    vertices[v][2] = vertices[v][3];
    vertices[v][3] = third;
  }

  LinkSimplex(*this, n);
  if (!Setup()) Fail("Setup failed");
  if (!Check()) Fail("Check failed");
}

void PComplex::StandardSimplex(int n) {
  if (n < 1) Refuse("Error: StandardSimplex dimension %d is below 1\n", n);
  RefuseLarge("StandardSimplex", n);
  try {
    Init(n);
    vertices = new Vertex[n + 1];
  } catch (const std::bad_alloc&) {
    Refuse("Error: not enough memory for the %d-simplex\n", n);
  }
  for (int v = 0; v <= n; ++v) {
    vertices[v].ReSize(n, 1);
    vertices[v] = 0.0;
    if (v > 0) vertices[v][v - 1] = 1.0;
  }

  LinkSimplex(*this, n);
  // This builder is a tool of its own, without the saver's message box.
  if (!Setup()) {
    std::printf("Setup failed\n");
    std::exit(0);
  }
  if (!Check()) {
    std::printf("Check failed\n");
    std::exit(0);
  }

  std::FILE* file = std::fopen("simplex.txt", "w");
  if (!file) return;
  std::fprintf(file, "Vertexes\n\n");
  for (int v = 0; v <= n; ++v) {
    std::fprintf(file, "%3d:  [", v);
    for (int j = 0; j < dim; ++j) std::fprintf(file, " %7.3f", vertices[v][j]);
    std::fprintf(file, "]\n");
  }
  for (int i = 1; i <= dim; ++i) {
    std::fprintf(file, "\nDimension %d\n\n", i);
    const FaceList& list = faceLists[i];
    for (int k = 0; k < list.count; ++k) {
      std::fprintf(file, "%3d:  [", k);
      const Face& face = list.faces[k];
      for (int j = 0; j < face.count; ++j) {
        std::fprintf(file, "%4d(%s)", faceLists[i - 1].IndexOf(face.facets[j].face),
                     face.facets[j].sign > 0 ? "+" : "-");
      }
      std::fprintf(file, "]\n");
    }
  }
  std::fclose(file);
}

}  // namespace polytope
