// Volume sums pyramids face by face; these tests hold it to the chain walk
// it replaced (every chain top > facet > ... > vertex spans one simplex from
// the top face's base), which is kept here as the reference, and to the
// closed form of an n-cube too large for that walk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "linalg/Lu.h"
#include "numeric/Gamma.h"
#include "polytope/polytope.h"
#include "tests/polytope/InTempDir.h"

namespace polytope {
namespace {

// The reference: depth first over every chain, skipping a face whose base
// is the top's base or its parent's base (such a simplex is flat).
void Chains(const PComplex& p, const Face& f, int level, int r, int b, linalg::Matrix& m,
            double& sum) {
  const int n = p.dim;
  for (int i = 0; i < f.count; ++i) {
    const Face& g = *f.facets[i].face;
    const int rj = f.facets[i].sign * r;
    if (g.base == b || g.base == f.base) continue;
    for (int row = 0; row < n; ++row) {
      m[row][n - level] = p.vertices[g.base][row] - p.vertices[b][row];
    }
    if (level == 1) {
      const double d = linalg::det(m);
      sum += rj > 0 ? d : -d;
    } else {
      Chains(p, g, level - 1, rj, b, m, sum);
    }
  }
}

double ChainWalkVolume(const PComplex& p) {
  linalg::Matrix m(p.dim, p.dim);
  double sum = 0;
  const FaceList& top = p.faceLists[p.dim];
  for (int a = 0; a < top.count; ++a) Chains(p, top.faces[a], p.dim, 1, top.faces[a].base, m, sum);
  return sum / numeric::Factorial(p.dim);
}

struct Shape {
  std::string name;
  std::function<void(PComplex&)> build;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  for (int n = 1; n <= 8; ++n) {
    shapes.push_back({"cube " + std::to_string(n), [n](PComplex& p) { p.HyperCube(n, 0.75); }});
  }
  for (int n = 4; n <= 8; ++n) {
    shapes.push_back({"simplex " + std::to_string(n), [n](PComplex& p) { p.Simplex(n, 2); }});
  }
  for (int n = 1; n <= 6; ++n) {
    shapes.push_back({"standard " + std::to_string(n), [n](PComplex& p) { p.StandardSimplex(n); }});
  }
  for (int n = 2; n <= 6; ++n) {
    shapes.push_back(
        {"orthoplex " + std::to_string(n), [n](PComplex& p) { p.CrossPolytope(n, 1.5); }});
  }
  shapes.push_back({"24-cell", [](PComplex& p) { p.Cell24(2); }});
  shapes.push_back({"120-cell", [](PComplex& p) { p.Cell120(2); }});
  shapes.push_back({"600-cell", [](PComplex& p) { p.Cell600(2); }});
  return shapes;
}

using VolumeWalkInTempDir = tesra_test::InTempDir;

// After setup, and again with the whole orientation reversed (every top
// facet at -1), which the chain walk turns into the negated volume.
TEST_F(VolumeWalkInTempDir, AgreesWithTheChainWalk) {
  for (const Shape& shape : Shapes()) {
    PComplex p;
    shape.build(p);
    for (int pass = 0; pass < 2; ++pass) {
      const double reference = ChainWalkVolume(p);
      const double volume = Volume(p);
      EXPECT_NEAR(volume, reference, 1e-12 * std::fabs(reference)) << shape.name << " " << pass;
      EXPECT_EQ(Volume(p, 0), volume) << shape.name;
      EXPECT_EQ(VolumeSign(p), reference > 0 ? 1 : -1) << shape.name << " " << pass;
      Face& top = p.faceLists[p.dim].faces[0];
      for (int i = 0; i < top.count; ++i) top.facets[i].sign = -top.facets[i].sign;
    }
  }
}

// Reversing one cell together with its sign in the top face describes the
// same oriented polytope; reversing it alone makes the boundary inconsistent.
TEST(VolumeWalkTest, OneCellReversedWithItsSign) {
  PComplex p;
  p.HyperCube(4, 1);
  Face& top = p.faceLists[4].faces[0];
  Face& cell = *top.facets[3].face;
  for (int i = 0; i < cell.count; ++i) cell.facets[i].sign = -cell.facets[i].sign;
  top.facets[3].sign = -1;
  ASSERT_TRUE(p.Check());
  EXPECT_NEAR(Volume(p), 16, 1e-12);
  EXPECT_NEAR(ChainWalkVolume(p), 16, 1e-12);
}

// The chain walk's cost grows like n! 2^n; here a 12-cube is built, set up,
// checked and measured. Edge 3, so the volume is 3^12.
TEST(VolumeWalkTest, TwelveCube) {
  PComplex p;
  p.HyperCube(12, 1.5);
  EXPECT_EQ(p.faceLists[11].count, 24);
  EXPECT_NEAR(Volume(p), std::pow(3.0, 12), 1e-9 * std::pow(3.0, 12));
  EXPECT_EQ(VolumeSign(p), 1);
}

TEST(VolumeWalkTest, FlatOrUnmeasurable) {
  // All vertices squeezed onto a hyperplane: no proper simplex, volume 0.
  PComplex p;
  p.HyperCube(3, 1);
  for (int v = 0; v < p.VertexCount(); ++v) p.vertices[v][2] = 0;
  EXPECT_EQ(Volume(p), 0);
  EXPECT_EQ(VolumeSign(p), 0);
  EXPECT_EQ(VolumeSign(PComplex(3)), 0);
}

}  // namespace
}  // namespace polytope
