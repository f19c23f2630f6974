// Column products, normals and signed volumes.
#include <gtest/gtest.h>

#include <cmath>

#include "polytope/polytope.h"
#include "tests/support/Child.h"

namespace polytope {
namespace {

using linalg::Column;

// Checks column arithmetic against hand-computed values, then normals and signed volumes of cubes
// and simplices. Col writes columns as literals, and CutToThree reduces a built 4-dimensional
// complex to the three coordinates per vertex that Volume3 works on and that make Volume give 0.
// Calls that end the process on bad arguments run in a child, and their message is compared.
Column Col(std::initializer_list<double> values) {
  Column c(static_cast<int>(values.size()));
  int i = 0;
  for (double v : values) c[i++] = v;
  return c;
}

// Cuts every vertex of p to its first three coordinates: the shape of the
// renderer's projected copy, without the perspective.
void CutToThree(PComplex& p) {
  // Works in place and leaves dim and the faces alone, so the result is still a 4-dimensional
  // complex, only with shorter vertices. Vertices need at least three coordinates.
  for (int v = 0; v < p.VertexCount(); ++v) {
    Column cut(3);
    for (int j = 0; j < 3; ++j) cut[j] = p.vertices[v][j];
    p.vertices[v] = cut;
  }
}

TEST(GeometryTest, ColumnProducts) {
  EXPECT_EQ(Col({1, 2, 3}) * Col({4, 5, 6}), 32);
  // The left operand sets the length: 1 * 4 + 2 * 5 = 14, and the 6 is ignored. A longer left
  // operand ends the process, as tested below.
  EXPECT_EQ(Col({1, 2}) * Col({4, 5, 6}), 14);
  EXPECT_EQ(Col({1, 0, 0}) ^ Col({0, 1, 0}), Col({0, 0, 1}));
  EXPECT_EQ(Col({0, 1, 0}) ^ Col({1, 0, 0}), Col({0, 0, -1}));
  // Only the first three coordinates count: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
  EXPECT_EQ(Col({1, 2, 3, 99}) ^ Col({4, 5, 6, -99}), Col({-3, 6, -3}));

  linalg::Matrix m(3, 3);
  // Assigning a number sets the diagonal to it and the rest to 0; the copy then overwrites the
  // third column.
  m = 7;
  CopyColumn(m, 2, Col({1, 2, 3}));
  const double expected[3][3] = {{7, 0, 1}, {0, 7, 2}, {0, 0, 3}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m[i][j], expected[i][j]);
  }
}

TEST(GeometryTest, ColumnArgumentErrorsEndTheProcess) {
  struct {
    void (*run)();
    const char* out;
  } cases[] = {
      {[] {
         // Column 0 exists, but the fourth value has no row, which the matrix's own subscript
         // check catches.
         CopyColumn(*new linalg::Matrix(3, 3), 0, Col({1, 2, 3, 4}));
       },
       "FATAL - Matrix subscript error\n\n"},
      {[] {
         // Column 3 is one past the last, and CopyColumn itself rejects it.
         CopyColumn(*new linalg::Matrix(3, 3), 3, Col({1, 2, 3}));
       },
       "FATAL - Invalid argument (CopyColumn)\n"},
      {[] {
         (void)(Col({1, 2, 3}) * Col({1, 2}));
       },
       "FATAL - Incompatible arguments (Column * Column)\n"},
      {[] {
         (void)(Col({1, 2}) ^ Col({1, 2, 3}));
       },
       "FATAL - Invalid argument (Column ^ Column)\n"},
  };
  for (const auto& c : cases) {
    const tesra_test::ChildResult r = tesra_test::RunInChild(c.run);
    EXPECT_TRUE(r.exited);
    EXPECT_FALSE(r.returned);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(GeometryTest, Volumes) {
  struct {
    int cube;     // dimension of a cube, or 0
    int simplex;  // dimension of a regular simplex with circumradius 2, or 0
    double volume;
  } cases[] = {
      {1, 0, 2}, {2, 0, 4}, {3, 0, 8}, {4, 0, 16}, {6, 0, 64}, {0, 4, 25 * std::sqrt(5.0) / 24},
  };
  for (const auto& c : cases) {
    PComplex p;
    if (c.cube) p.HyperCube(c.cube, 1);
    if (c.simplex) p.Simplex(c.simplex, 2);
    // The tolerance is relative. A cube of size 1 has side 2, so dimension 6 gives 2^6 = 64.
    EXPECT_NEAR(Volume(p), c.volume, 1e-12 * c.volume) << c.cube << " " << c.simplex;
    EXPECT_NEAR(Volume(p, 0), c.volume, 1e-12 * c.volume);
    EXPECT_EQ(Volume(p, 1), 0);  // there is only one top face
  }
  PComplex small;
  small.HyperCube(3, 0.25);
  EXPECT_NEAR(Volume(small), 0.125, 1e-15);
}

TEST(GeometryTest, VolumeNeedsOneCoordinatePerDimension) {
  PComplex p;
  p.HyperCube(4, 1);
  PComplex three(p);
  CutToThree(three);
  // Three coordinates cannot span a 4-dimensional volume, so the answer is 0 and not an error.
  EXPECT_EQ(Volume(three), 0);
  EXPECT_EQ(Volume(three, 0), 0);
  PComplex five(p);
  for (int v = 0; v < 16; ++v) {
    Column longer(5);
    for (int j = 0; j < 4; ++j) longer[j] = p.vertices[v][j];
    // The fifth coordinate is 0, so the shape is unchanged, yet the volume is 0: the number of
    // coordinates must equal dim exactly.
    longer[4] = 0;
    five.vertices[v] = longer;
  }
  EXPECT_EQ(Volume(five), 0);
  // Sized for dimension 3 but without any faces.
  EXPECT_EQ(Volume(PComplex(3)), 0);
}

TEST(GeometryTest, NormalOfCubeSquares) {
  PComplex cube;
  cube.HyperCube(3, 1);
  // Each square's normal has length 8 (twice its area) and points into the
  // cube: against the outward normal of the axis and side it lies on.
  for (int s = 0; s < 6; ++s) {
    const Column n = Normal(cube, &cube.faceLists[2].faces[s]);
    ASSERT_EQ(n.rows, 3);
    Column expected(3);
    expected.Zero();
    // Square s lies on axis s / 2, at the positive end when s is odd. For s = 5 that is the
    // positive end of axis 2, so the inward normal is (0, 0, -8).
    expected[s / 2] = s % 2 ? -8 : 8;
    EXPECT_EQ(n, expected) << s;
  }
}

TEST(GeometryTest, Volume3OfCutTesseract) {
  PComplex p;
  p.HyperCube(4, 1);
  CutToThree(p);
  // Cells 0 to 5 each fix one of the three axes that are kept, so the cut flattens them. Cells 6
  // and 7 fix the dropped axis and stay full cubes of volume 2^3 = 8 with opposite orientations.
  const double expected[] = {0, 0, 0, 0, 0, 0, 8, -8};
  for (int c = 0; c < 8; ++c) EXPECT_NEAR(Volume3(p, c), expected[c], 1e-12) << c;
  // A cell number out of range, on either side, gives 0 instead of ending the process.
  EXPECT_EQ(Volume3(p, 8), 0);
  EXPECT_EQ(Volume3(p, -1), 0);
}

TEST(GeometryTest, Volume3OfCutSimplex) {
  PComplex p;
  p.Simplex(4, 2);
  CutToThree(p);
  const double expected[] = {0, 3.608439, -1.202813, -1.202813, -1.202813};
  double sum = 0;
  for (int c = 0; c < 5; ++c) {
    EXPECT_NEAR(Volume3(p, c), expected[c], 1e-6) << c;
    sum += Volume3(p, c);
  }
  // The cells form a closed surface, so their signed volumes cancel after the cut: 3.608439 - 3 *
  // 1.202813 = 0.
  EXPECT_NEAR(sum, 0, 1e-12);
}

TEST(GeometryTest, Volume3EndsOnNegativeCellOrFourCoordinates) {
  const tesra_test::ChildResult negative = tesra_test::RunInChild([] {
    PComplex p;
    p.HyperCube(4, 1);
    CutToThree(p);
    // Facet 2 of the single top face is cell 2. The sign alone ends the process, although this
    // cell is flat after the cut and would have volume 0.
    p.faceLists[4].faces[0].facets[2].sign = -1;
    Volume3(p, 2);
  });
  EXPECT_TRUE(negative.exited);
  EXPECT_FALSE(negative.returned);
  EXPECT_EQ(negative.status, 0);
  EXPECT_EQ(negative.err, "Volume3: cell 2 has a negative orientation\n");

  const tesra_test::ChildResult four = tesra_test::RunInChild([] {
    PComplex p;
    p.HyperCube(4, 1);
    // Without the cut the vertices have four coordinates, and the matrix subscript check ends the
    // process, with its message on standard output.
    Volume3(p, 0);
  });
  EXPECT_FALSE(four.returned);
  EXPECT_EQ(four.status, 0);
  EXPECT_EQ(four.out, "FATAL - Matrix subscript error\n\n");
}

}  // namespace
}  // namespace polytope
