// The n-cube builder: face counts and numbering, vertex coordinates, facet
// order, and the orientation the tesseract ends with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/Gamma.h"
#include "polytope/polytope.h"
#include "tests/polytope/Faces.h"

namespace polytope {
namespace {

TEST(HyperCubeTest, FaceCounts) {
  for (int n = 1; n <= 7; ++n) {
    PComplex p;
    p.HyperCube(n, 1);
    ASSERT_EQ(p.dim, n);
    for (int i = 0; i <= n; ++i) {
      EXPECT_EQ(p.faceLists[i].count, numeric::BinCof(n, i) * std::pow(2, n - i)) << n << " " << i;
    }
  }
  PComplex p;
  p.HyperCube(4, 1);
  const int expected[] = {16, 32, 24, 8, 1};
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(p.faceLists[i].count, expected[i]);
}

TEST(HyperCubeTest, VertexCoordinates) {
  PComplex p;
  p.HyperCube(4, 1);
  EXPECT_EQ(p.vertices[0], Vertex(-1, -1, -1, -1));
  EXPECT_EQ(p.vertices[1], Vertex(1, -1, -1, -1));
  EXPECT_EQ(p.vertices[6], Vertex(-1, 1, 1, -1));
  EXPECT_EQ(p.vertices[15], Vertex(1, 1, 1, 1));
  for (int v = 0; v < 16; ++v) EXPECT_EQ(p.faceLists[0].faces[v].base, v);

  PComplex square;
  square.HyperCube(2, 1);
  const Vertex corners[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int v = 0; v < 4; ++v) EXPECT_EQ(square.vertices[v], corners[v]);

  PComplex half;
  half.HyperCube(3, 0.5);
  EXPECT_EQ(half.vertices[5], Vertex(0.5, -0.5, 0.5));
}

TEST(HyperCubeTest, TesseractEdges) {
  PComplex p;
  p.HyperCube(4, 1);
  // Edges 0-7 run along axis 3, edges 24-31 along axis 0.
  for (int k = 0; k < 8; ++k) {
    const Face& edge = p.faceLists[1].faces[k];
    EXPECT_EQ(edge.facets[0].face->base, k);
    EXPECT_EQ(edge.facets[1].face->base, k + 8);
  }
  const int axis0[][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}};
  for (int k = 0; k < 8; ++k) {
    const Face& edge = p.faceLists[1].faces[24 + k];
    EXPECT_EQ(edge.facets[0].face->base, axis0[k][0]);
    EXPECT_EQ(edge.facets[1].face->base, axis0[k][1]);
    EXPECT_EQ(edge.facets[0].sign, -1);
    EXPECT_EQ(edge.facets[1].sign, 1);
  }
}

TEST(HyperCubeTest, TesseractCells) {
  PComplex p;
  p.HyperCube(4, 1);
  const std::vector<std::string> cells[] = {
      {"0-", "2+", "4+", "6-", "12-", "14+"},     {"1+", "3-", "5-", "7+", "13+", "15-"},
      {"0+", "1-", "8-", "10+", "16+", "18-"},    {"2-", "3+", "9+", "11-", "17-", "19+"},
      {"4-", "5+", "8+", "9-", "20-", "22+"},     {"6+", "7-", "10-", "11+", "21+", "23-"},
      {"12+", "13-", "16-", "17+", "20+", "21-"}, {"14-", "15+", "18+", "19-", "22-", "23+"},
  };
  for (int c = 0; c < 8; ++c) EXPECT_EQ(Facets(p, 3, c), cells[c]) << "cell " << c;
  EXPECT_EQ(Facets(p, 4, 0),
            (std::vector<std::string>{"0+", "1+", "2+", "3+", "4+", "5+", "6+", "7+"}));

  // Cell 2c fixes axis c at -1, cell 2c+1 at +1.
  for (int c = 0; c < 8; ++c) {
    const std::uint64_t set = VertexSet(p.faceLists[3].faces[c]);
    for (int v = 0; v < 16; ++v) {
      const bool on = ((v >> (c / 2)) & 1) == (c % 2);
      EXPECT_EQ(((set >> v) & 1) != 0, on) << "cell " << c << " vertex " << v;
    }
  }
}

TEST(HyperCubeTest, CubeAndSquareSigns) {
  PComplex cube;
  cube.HyperCube(3, 1);
  const int counts[] = {8, 12, 6, 1};
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(cube.faceLists[i].count, counts[i]);
  EXPECT_EQ(Facets(cube, 2, 0), (std::vector<std::string>{"0+", "2-", "4-", "6+"}));
}

// Properties every cube must have, checked from dimension 1 to 6: the facet
// order (for each free axis in turn, the face at -size, then at +size), the
// base as a vertex of its face, the edge direction and the top-level signs.
TEST(HyperCubeTest, StructureOfEveryDimension) {
  for (int n = 1; n <= 6; ++n) {
    PComplex p;
    p.HyperCube(n, 1);
    ASSERT_TRUE(p.Check()) << n;
    for (int i = 1; i <= n; ++i) {
      for (int k = 0; k < p.faceLists[i].count; ++k) {
        const Face& face = p.faceLists[i].faces[k];
        ASSERT_EQ(face.count, 2 * i);
        // The free axes: those along which the face's vertices differ.
        const Face* first = &face;
        while (first->count > 0) first = first->facets[0].face;
        std::vector<int> freeAxes;
        for (int a = 0; a < n; ++a) {
          for (int f = 0; f < face.count; ++f) {
            const Face* g = face.facets[f].face;
            while (g->count > 0) g = g->facets[0].face;
            if (((g->base ^ first->base) >> a) & 1) {
              freeAxes.push_back(a);
              break;
            }
          }
        }
        ASSERT_EQ(static_cast<int>(freeAxes.size()), i) << n << " " << i << " " << k;
        for (int f = 0; f < face.count; ++f) {
          // Facet 2r fixes free axis r at -size, facet 2r+1 at +size.
          const Vertex& v = p.vertices[face.facets[f].face->base];
          EXPECT_EQ(v[freeAxes[f / 2]], f % 2 ? 1.0 : -1.0) << n << " " << i << " " << k;
        }
        EXPECT_EQ(face.base, face.facets[0].face->base);
        EXPECT_NE((VertexSet(face) >> face.base) & 1, 0u);
        if (i == 1 && n >= 3) {
          EXPECT_EQ(face.facets[0].sign, -1);
          EXPECT_EQ(face.facets[1].sign, 1);
        }
      }
    }
    for (int f = 0; f < p.faceLists[n].faces[0].count; ++f) {
      EXPECT_EQ(p.faceLists[n].faces[0].facets[f].sign, 1);
    }
  }
}

}  // namespace
}  // namespace polytope
