// The regular 4-polytopes, with the tesseract and the 4-simplex beside them
// where the check is the same: face counts, the Euler characteristic,
// vertices and edges, 2-faces as closed polygons, cells per edge, the
// orientation of every cell, and the volume against its closed form and
// against a sum of cell pyramids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "linalg/Lu.h"
#include "numeric/Gamma.h"
#include "polytope/polytope.h"

namespace polytope {
namespace {

const double kPhi = (1 + std::sqrt(5.0)) / 2;

// Closed forms for edge length a, from the literature on regular polytopes;
// the pyramid sum below checks each independently.
struct Shape {
  const char* name;
  std::function<void(PComplex&)> build;
  int counts[4];  // vertices, edges, 2-faces, cells
  double edge;    // at circumradius 2
  int polygon;    // edges of each 2-face
  bool inOrder;   // a 2-face lists its edges in order round it
  int cellsPerEdge;
  double volume;  // at circumradius 2
};

std::vector<Shape> Shapes() {
  const double s5 = std::sqrt(5.0);
  const double a120 = 2 / (kPhi * kPhi * std::sqrt(2.0));
  const double a600 = 2 / kPhi;
  return {
      {"tesseract", [](PComplex& p) { p.HyperCube(4, 1); }, {16, 32, 24, 8}, 2, 4, false, 3, 16},
      {"4-simplex",
       [](PComplex& p) { p.Simplex(4, 2); },
       {5, 10, 10, 5},
       std::sqrt(10.0),
       3,
       true,
       3,
       std::sqrt(5.0) / 96 * std::pow(std::sqrt(10.0), 4)},
      {"16-cell",
       [](PComplex& p) { p.CrossPolytope(4, 2); },
       {8, 24, 32, 16},
       2 * std::sqrt(2.0),
       3,
       true,
       4,
       std::pow(2 * std::sqrt(2.0), 4) / 6},
      {"24-cell",
       [](PComplex& p) { p.Cell24(2); },
       {24, 96, 96, 24},
       2,
       3,
       true,
       3,
       2 * std::pow(2.0, 4)},
      {"120-cell",
       [](PComplex& p) { p.Cell120(2); },
       {600, 1200, 720, 120},
       a120,
       5,
       true,
       3,
       15.0 / 4 * (105 + 47 * s5) * std::pow(a120, 4)},
      {"600-cell",
       [](PComplex& p) { p.Cell600(2); },
       {120, 720, 1200, 600},
       a600,
       3,
       true,
       5,
       25.0 / 4 * (2 + s5) * std::pow(a600, 4)},
  };
}

// The vertex numbers of a 2-face met on a walk round its edges, the way the
// renderer walks it: from edge 0 on, each step takes an unused edge at the
// current end point (with inOrder, the next edge in facet order). An empty
// list when the walk gets stuck or does not close.
std::vector<int> Round(const Face& face, bool inOrder) {
  auto ends = [&](int i, int k) { return face.facets[i].face->facets[k].face->base; };
  int start = ends(0, 0);
  int at = ends(0, 1);
  if (inOrder && face.count > 1 && at != ends(1, 0) && at != ends(1, 1)) std::swap(start, at);
  std::vector<int> corners{start};
  std::vector<bool> used(face.count, false);
  used[0] = true;
  for (int step = 1; step < face.count; ++step) {
    int next = -1;
    for (int i = 1; i < face.count && next < 0; ++i) {
      if (used[i] || (inOrder && i != step)) continue;
      if (ends(i, 0) == at || ends(i, 1) == at) next = i;
    }
    if (next < 0) return {};
    used[next] = true;
    corners.push_back(at);
    at = ends(next, 0) == at ? ends(next, 1) : ends(next, 0);
  }
  if (at != start) return {};
  return corners;
}

// Volume3 of cell c seen in a 3-space orthogonal to the outward direction u
// of the cell (the centre of its vertices), with a basis e1, e2, e3 such that
// (e1, e2, e3, u) is positively oriented. Also returns the distance of the
// cell's hyperplane from the origin.
double CellVolume3(const PComplex& p, int c, double& height) {
  std::set<int> corners;
  const Face& cell = p.faceLists[3].faces[c];
  for (int i = 0; i < cell.count; ++i) {
    const Face& face = *cell.facets[i].face;
    for (int j = 0; j < face.count; ++j) {
      for (int k = 0; k < 2; ++k) corners.insert(face.facets[j].face->facets[k].face->base);
    }
  }
  double u[4] = {0, 0, 0, 0};
  for (int v : corners) {
    for (int r = 0; r < 4; ++r) u[r] += p.vertices[v][r] / corners.size();
  }
  height = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2] + u[3] * u[3]);
  // Gram-Schmidt of u and the axes; the first three axes that are left
  // give the 3-space.
  double basis[4][4];
  for (int r = 0; r < 4; ++r) basis[0][r] = u[r] / height;
  int made = 1;
  for (int axis = 0; axis < 4 && made < 4; ++axis) {
    double e[4] = {0, 0, 0, 0};
    e[axis] = 1;
    for (int b = 0; b < made; ++b) {
      double dot = 0;
      for (int r = 0; r < 4; ++r) dot += basis[b][r] * e[r];
      for (int r = 0; r < 4; ++r) e[r] -= dot * basis[b][r];
    }
    const double len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2] + e[3] * e[3]);
    if (len < 1e-6) continue;
    for (int r = 0; r < 4; ++r) basis[made][r] = e[r] / len;
    ++made;
  }
  linalg::Matrix m(4, 4);
  for (int b = 0; b < 4; ++b) {
    for (int r = 0; r < 4; ++r) m[r][b] = basis[(b + 1) % 4][r];  // e1, e2, e3, u
  }
  if (linalg::det(m) < 0) {
    for (int r = 0; r < 4; ++r) basis[1][r] = -basis[1][r];
  }
  PComplexT t;
  t.Borrow(p);
  for (int v = 0; v < p.VertexCount(); ++v) {
    t.vertices[v] = Vertex(0, 0, 0);
    for (int b = 0; b < 3; ++b) {
      for (int r = 0; r < 4; ++r) t.vertices[v][b] += basis[b + 1][r] * p.vertices[v][r];
    }
  }
  return Volume3(t, c);
}

TEST(RegularTest, Shapes) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    PComplex p;
    shape.build(p);
    ASSERT_EQ(p.dim, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(p.faceLists[k].count, shape.counts[k]) << k;
    EXPECT_EQ(p.faceLists[4].count, 1);
    EXPECT_EQ(shape.counts[0] - shape.counts[1] + shape.counts[2] - shape.counts[3], 0);
    EXPECT_TRUE(p.Check());

    double nearest = INFINITY, farthest = 0;
    for (int v = 0; v < p.VertexCount(); ++v) {
      const double r = std::sqrt(p.vertices[v] * p.vertices[v]);
      nearest = std::min(nearest, r);
      farthest = std::max(farthest, r);
    }
    EXPECT_NEAR(nearest, 2, 1e-12);
    EXPECT_NEAR(farthest, 2, 1e-12);

    std::vector<int> cellsOfEdge(p.faceLists[1].count, 0);
    for (int e = 0; e < p.faceLists[1].count; ++e) {
      const Face& edge = p.faceLists[1].faces[e];
      const linalg::Column d =
          p.vertices[edge.facets[1].face->base] - p.vertices[edge.facets[0].face->base];
      EXPECT_NEAR(std::sqrt(d * d), shape.edge, 1e-12) << "edge " << e;
      EXPECT_EQ(edge.facets[0].sign, -1);
      EXPECT_EQ(edge.facets[1].sign, 1);
    }
    for (int f = 0; f < p.faceLists[2].count; ++f) {
      const Face& face = p.faceLists[2].faces[f];
      ASSERT_EQ(face.count, shape.polygon) << "face " << f;
      const std::vector<int> corners = Round(face, shape.inOrder);
      EXPECT_EQ(std::set<int>(corners.begin(), corners.end()).size(), size_t(shape.polygon))
          << "face " << f;
    }
    for (int c = 0; c < p.faceLists[3].count; ++c) {
      std::set<int> edges;
      const Face& cell = p.faceLists[3].faces[c];
      for (int i = 0; i < cell.count; ++i) {
        const Face& face = *cell.facets[i].face;
        for (int j = 0; j < face.count; ++j)
          edges.insert(p.faceLists[1].IndexOf(face.facets[j].face));
      }
      for (int e : edges) ++cellsOfEdge[e];
    }
    for (int e = 0; e < p.faceLists[1].count; ++e) EXPECT_EQ(cellsOfEdge[e], shape.cellsPerEdge);

    // Each cell, seen from outside along its outward direction, has the
    // same orientation as the tesseract's cells: a negative Volume3. The
    // pyramids on the cells from the centre add up to the volume.
    double pyramids = 0;
    for (int c = 0; c < p.faceLists[3].count; ++c) {
      double height = 0;
      const double v3 = CellVolume3(p, c, height);
      EXPECT_LT(v3, 0) << "cell " << c;
      pyramids += height * -v3 / 4;
    }
    EXPECT_NEAR(pyramids, shape.volume, 1e-10 * shape.volume);
    EXPECT_NEAR(Volume(p), shape.volume, 1e-10 * shape.volume);
  }
}

TEST(RegularTest, VolumesAtRadiusTwo) {
  // The closed forms at the renderer's scale.
  const double expected[] = {32.0 / 3, 32, 30 * std::sqrt(5.0), 50 * (std::sqrt(5.0) - 1)};
  const std::vector<Shape> shapes = Shapes();
  for (int s = 0; s < 4; ++s) EXPECT_NEAR(shapes[s + 2].volume, expected[s], 1e-12 * expected[s]);
}

// Same vertices, facets and signs from a second build into a complex that
// held another shape.
TEST(RegularTest, SameComplexOnEveryBuild) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.name);
    PComplex a, b;
    shape.build(a);
    b.Cell24(1);
    shape.build(b);
    for (int v = 0; v < a.VertexCount(); ++v) ASSERT_EQ(a.vertices[v], b.vertices[v]);
    for (int k = 1; k <= 4; ++k) {
      for (int f = 0; f < a.faceLists[k].count; ++f) {
        const Face& x = a.faceLists[k].faces[f];
        const Face& y = b.faceLists[k].faces[f];
        ASSERT_EQ(x.count, y.count);
        EXPECT_EQ(x.base, y.base);
        for (int i = 0; i < x.count; ++i) {
          EXPECT_EQ(a.faceLists[k - 1].IndexOf(x.facets[i].face),
                    b.faceLists[k - 1].IndexOf(y.facets[i].face));
          EXPECT_EQ(x.facets[i].sign, y.facets[i].sign);
        }
      }
    }
  }
}

// The vertices of a face, from its edges' end points.
std::set<int> Corners(const PComplex& p, int k, int f) {
  std::set<int> corners;
  std::vector<const Face*> pending{&p.faceLists[k].faces[f]};
  while (!pending.empty()) {
    const Face* face = pending.back();
    pending.pop_back();
    if (face->count == 0) corners.insert(face->base);
    for (int i = 0; i < face->count; ++i) pending.push_back(face->facets[i].face);
  }
  return corners;
}

// The duality the two builders share: 120-cell vertex i points at the
// centre of 600-cell cell i, and 120-cell cell c is centred on the
// direction of 600-cell vertex c.
TEST(RegularTest, HundredTwentyCellIsTheDual) {
  PComplex c120, c600;
  c120.Cell120(2);
  c600.Cell600(2);
  auto expectSameDirection = [](linalg::Column a, linalg::Column b, const char* what, int i) {
    a = a * (1 / std::sqrt(a * a));
    b = b * (1 / std::sqrt(b * b));
    const linalg::Column d = a - b;
    EXPECT_NEAR(std::sqrt(d * d), 0, 1e-12) << what << " " << i;
  };
  for (int i = 0; i < 600; ++i) {
    linalg::Column centre(4);
    centre.Zero();
    for (int v : Corners(c600, 3, i)) centre += c600.vertices[v];
    expectSameDirection(c120.vertices[i], centre, "vertex", i);
  }
  for (int c = 0; c < 120; ++c) {
    const std::set<int> corners = Corners(c120, 3, c);
    ASSERT_EQ(corners.size(), 20u);
    linalg::Column centre(4);
    centre.Zero();
    for (int v : corners) centre += c120.vertices[v];
    expectSameDirection(centre, c600.vertices[c], "cell", c);
  }
}

// The n-orthoplex: C(n, k+1) 2^(k+1) k-faces, vertices +-radius on the axes
// in axis order, and volume (2 radius)^n / n!.
TEST(RegularTest, CrossPolytopes) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    PComplex p;
    p.CrossPolytope(n, 1.5);
    ASSERT_EQ(p.dim, n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(p.faceLists[k].count, numeric::BinCof(n, k + 1) * std::pow(2, k + 1)) << k;
    }
    EXPECT_EQ(p.faceLists[n].count, 1);
    EXPECT_EQ(p.vertices[0][0], -1.5);
    EXPECT_EQ(p.vertices[2 * n - 1][n - 1], 1.5);
    const double volume = std::pow(3.0, n) / numeric::Factorial(n);
    EXPECT_NEAR(Volume(p), volume, 1e-12 * volume);
  }
  // The 16-cell's first triangle is on vertices 0, 2, 4 (-x, -y, -z), its
  // edges listed in order.
  PComplex p;
  p.CrossPolytope(4, 1);
  const Face& triangle = p.faceLists[2].faces[0];
  std::set<int> corners;
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 2; ++k) corners.insert(triangle.facets[j].face->facets[k].face->base);
  }
  EXPECT_EQ(corners, (std::set<int>{0, 2, 4}));
}

}  // namespace
}  // namespace polytope
