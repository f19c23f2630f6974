// Points, vectors and the homogeneous transform.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Child.h"
#include "view3d/Matrix3.h"
#include "view3d/Vector2.h"
#include "view3d/Vector3.h"

namespace view3d {
namespace {

// Checks vector and point arithmetic, the 4x4 homogeneous Matrix3 and the Print functions against
// values worked out by hand. Translate, Scale and Rotate overwrite the matrix they are given, so
// one matrix is reused without clearing, and transforms are combined only through the matrix
// product. Points stand to the right of the matrix. Whatever prints or ends the process runs in a
// child, and its output is compared as text.
constexpr double kPi = 3.14159265358979323846;

// The tolerance is absolute for each component. Rotations need it: the cosine of kPi / 2 is about
// 6e-17 in doubles, not 0.
void ExpectNear(const Vector3& expected, const Vector3& actual, double tol = 1e-12) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

TEST(VectorTest, EqualityIsExactPerComponentAndFlipsWithAnyOne) {
  const Vector3 a(1, 2, 3);
  EXPECT_TRUE(a == Vector3(1, 2, 3));
  EXPECT_FALSE(a != Vector3(1, 2, 3));
  // Doubles just above 3 are about 4.4e-16 apart, so 3 + 1e-15 is a different number and would
  // expose a comparison with a tolerance.
  const Vector3 changed[] = {{1.5, 2, 3}, {1, 2.5, 3}, {1, 2, 3.5}, {1, 2, 3 + 1e-15}};
  for (const Vector3& b : changed) {
    EXPECT_FALSE(a == b) << b.x << " " << b.y << " " << b.z;
    EXPECT_TRUE(a != b);
  }
  EXPECT_TRUE(Vector2(1, 2) == Point2(1, 2));  // a point compares as a vector
  EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.5));
  EXPECT_TRUE(Vector2(1, 2) != Vector2(0.5, 2));
}

TEST(VectorTest, DotCrossAndScalarOperators) {
  EXPECT_EQ(Vector3(0, 0, 1), Vector3(1, 0, 0) ^ Vector3(0, 1, 0));
  EXPECT_EQ(Vector3(0, 0, -1), Vector3(0, 1, 0) ^ Vector3(1, 0, 0));
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
  EXPECT_EQ(Vector3(-3, 6, -3), Vector3(1, 2, 3) ^ Vector3(4, 5, 6));
  EXPECT_EQ(32, Vector3(1, 2, 3) * Point3(4, 5, 6));
  EXPECT_EQ(11, Vector2(1, 2) * Point2(3, 4));

  Vector3 v(1, 2, 3);
  v *= 2;
  EXPECT_EQ(Vector3(2, 4, 6), v);
  v /= 4;
  EXPECT_EQ(Vector3(0.5, 1, 1.5), v);
  // A true division: 1/3 times 3 is not always 1, dividing by 3 is exact here.
  Vector3 w(3, 6, 9);
  w /= 3;
  EXPECT_EQ(Vector3(1, 2, 3), w);
  Vector2 u(3, 6);
  u *= 2;
  u /= 3;
  EXPECT_EQ(Vector2(2, 4), u);

  // Points and vectors: p − q is a vector, p + t·d a point.
  const Point3 p(1, 1, 1), q(3, 5, 7);
  const Vector3 d = q - p;
  EXPECT_EQ(Vector3(2, 4, 6), d);
  const Point3 mid = p + 0.5 * d;
  EXPECT_EQ(Point3(2, 3, 4), mid);
}

TEST(Matrix3Test, ScalarAssignmentScaleAndTranslate) {
  Matrix3 M;
  M = 0.0;
  // Row 3 stays (0, 0, 0, 1), so every point goes to the origin.
  EXPECT_EQ(Point3(0, 0, 0), M * Point3(5, -7, 9));

  M = 1.0;
  EXPECT_EQ(Point3(5, -7, 9), M * Point3(5, -7, 9));
  // Only the first three diagonal elements become 2. If the fourth did too, the homogeneous
  // division would cancel the factor and give back (1, 2, 3).
  M = 2.0;
  EXPECT_EQ(Point3(2, 4, 6), M * Point3(1, 2, 3));

  // A leftover factor 2 on the diagonal would give (3, 4, 5) below instead of (2, 3, 4).
  Translate(M, 1, 2, 3);
  EXPECT_EQ(Point3(2, 3, 4), M * Point3(1, 1, 1));
  Scale(M, 2, 3, 4);  // overwrites the translation
  EXPECT_EQ(Point3(2, 3, 4), M * Point3(1, 1, 1));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(0, M(c, 3));
}

TEST(Matrix3Test, RotateIsRightHandedAndIgnoresAxisLength) {
  Matrix3 R;
  Translate(R, 9, 9, 9);  // Rotate must overwrite this
  Rotate(R, Vector3(0, 0, 2), kPi / 2);
  ExpectNear(Point3(0, 1, 0), R * Point3(1, 0, 0));
  ExpectNear(Point3(-1, 0, 0), R * Point3(0, 1, 0));
  ExpectNear(Point3(0, 0, 5), R * Point3(0, 0, 5));

  struct Case {
    Vector3 axis;
    double angle;
    Point3 in, out;
  };
  // Turning by 120 degrees about (1, 1, 1) cycles the axes, x to y to z. The negative angle checks
  // the opposite sense, and the axis of length 3 must act like a unit one.
  const Case cases[] = {
      {{1, 0, 0}, kPi / 2, {0, 1, 0}, {0, 0, 1}},  // +y toward +z
      {{0, 3, 0}, kPi / 2, {0, 0, 1}, {1, 0, 0}},  // +z toward +x
      {{1, 1, 1}, 2 * kPi / 3, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, -kPi / 2, {1, 0, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    Rotate(R, c.axis, c.angle);
    ExpectNear(c.out, R * c.in);
  }

  // Any rotation is orthogonal with row and column 3 of the identity.
  Rotate(R, Vector3(0.3, -1.2, 2.5), 0.7);
  // The dot product of rows i and j is 1 for the same row and 0 otherwise, which means that R
  // times its transpose is the identity.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += R(i, k) * R(j, k);
      EXPECT_NEAR(i == j ? 1 : 0, dot, 1e-15);
    }
  // Compared exactly: even a tiny value in row 3 would make the fourth coordinate depend on the
  // point, and one in column 3 would add a shift.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(0, R(3, k));
    EXPECT_EQ(0, R(k, 3));
  }
  EXPECT_EQ(1, R(3, 3));
}

// The right factor reaches the point first: 2 * (1, 1, 1) + (1, 2, 3) = (3, 4, 5), against 2 *
// ((1, 1, 1) + (1, 2, 3)) = (4, 6, 8).
TEST(Matrix3Test, ProductComposesRightToLeft) {
  Matrix3 T, S;
  Translate(T, 1, 2, 3);
  Scale(S, 2, 2, 2);
  EXPECT_EQ(Point3(3, 4, 5), (T * S) * Point3(1, 1, 1));  // scale, then translate
  EXPECT_EQ(Point3(4, 6, 8), (S * T) * Point3(1, 1, 1));  // translate, then scale
}

TEST(Matrix3Test, ZeroHomogeneousCoordinateEndsTheProcess) {
  const auto result = tesra_test::RunInChild([] {
    Matrix3 M;
    M(3, 3) = 0;  // row 3 all zeros
    M* Point3(1, 2, 3);
  });
  EXPECT_TRUE(result.exited);
  // The exit happens inside the multiplication, with status 0, so only the printed message tells
  // it from a normal end.
  EXPECT_FALSE(result.returned);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("t[3] = 0\n", result.out);
}

TEST(PrintTest, FormatsOfPointsVectorsAndMatrices) {
  // Takes a plain function pointer, so the lambdas passed in must not capture anything. Each call
  // prints in a child run of its own.
  const auto out = [](void (*fn)()) { return tesra_test::RunInChild(fn).out; };
  EXPECT_EQ("\n(1.000000, 2.000000, 3.000000)\n", out([] { Print(Point3(1, 2, 3)); }));
  EXPECT_EQ("\n(-0.500000, 0.000000, 1234.567891)\n",
            out([] { Print(Vector3(-0.5, 0, 1234.5678906)); }));
  EXPECT_EQ("\n(0.250000, -4.000000)\n", out([] { Print(Point2(0.25, -4)); }));
  EXPECT_EQ("\n(1.000000, 2.000000)\n", out([] { Print(Vector2(1, 2)); }));
  // Matrix elements are right-aligned in 11 columns with three significant digits, so 12345
  // appears as 1.23e+04 while -0.125 keeps all its digits.
  EXPECT_EQ(
      "\n"
      "          2          0          0        1.5\n"
      "          0          2          0   1.23e+04\n"
      "          0          0          2     -0.125\n"
      "          0          0          0          1\n",
      out([] {
        Matrix3 M(2.0);
        M(0, 3) = 1.5;
        M(1, 3) = 12345;
        M(2, 3) = -0.125;
        Print(M);
      }));
}

}  // namespace
}  // namespace view3d
