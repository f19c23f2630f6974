// Vector geometry: lengths, the plane projector, the rotation generator and
// the plane rotation, checked on examples and by their defining properties.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "linalg/linalg.h"
#include "tests/linalg/Builders.h"

namespace {

using linalg::Column;
using linalg::Matrix;
using tesra_test::Col;
using tesra_test::Identity;
using tesra_test::Mat;
using tesra_test::Near;

const double kPi = std::acos(-1.0);
// Results of a handful of operations on O(1) numbers.
const double kTol = 1e-13;

double Trace(const Matrix& m) {
  double t = 0;
  for (int i = 0; i < m.rows; ++i) t += m[i][i];
  return t;
}

// A plane given by two independent vectors, not unit and not orthogonal in
// most cases, so that the implicit orthonormalisation is exercised.
struct Plane {
  const char* name;
  Column u, v;
  double tol;  // what the cancellation in |u|^2 |v|^2 - (u.v)^2 leaves
};

std::vector<Plane> Planes() {
  return {
      {"2-D axes", Col({1, 0}), Col({0, 1}), kTol},
      {"3-D skew", Col({1, 2, 0.5}), Col({-1, 0.3, 2}), kTol},
      {"4-D x-w plane", Col({1, 0, 0, 0}), Col({0, 0, 0, 1}), kTol},
      {"4-D long and oblique", Col({3, -1, 2, 0.5}), Col({1, 1, -4, 2}), kTol},
      // An area of 1e-3 costs about six digits.
      {"4-D nearly parallel", Col({1, 0, 0, 0}), Col({1, 1e-3, 0, 0}), 1e-9},
  };
}

// The unit vectors of the plane: e1 along u, e2 orthogonal to it on v's side.
void Basis(const Column& u, const Column& v, Column* e1, Column* e2) {
  *e1 = u * (1.0 / linalg::abs(u));
  const Column w = v - *e1 * linalg::InnerProd(*e1, v);
  *e2 = w * (1.0 / linalg::abs(w));
}

// Vectors orthogonal to the plane: the rest of each axis after projection.
std::vector<Column> Complement(const Plane& p) {
  const Matrix P = linalg::Project(p.u, p.v);
  std::vector<Column> out;
  for (int k = 0; k < p.u.rows; ++k) {
    Column e(p.u.rows);
    e.Zero();
    e[k] = 1;
    const Column rest = e - P * e;
    if (linalg::abs(rest) > 1e-6) out.push_back(rest);
  }
  return out;
}

TEST(VectorLengths, AbsAndInnerProduct) {
  EXPECT_EQ(linalg::abs2(Col({3, 4})), 25);
  EXPECT_EQ(linalg::abs(Col({3, 4})), 5);
  EXPECT_EQ(linalg::abs(Column()), 0);
  // The first argument sets the length: the fourth element is not read.
  EXPECT_EQ(linalg::InnerProd(Col({1, 2, 3}), Col({4, 5, 6, 100})), 32);
}

TEST(PlaneRotate, QuarterTurnInThePlaneCarriesUOntoV) {
  const Matrix r = linalg::Rotate(kPi / 2, Col({1, 0}), Col({0, 1}));
  EXPECT_TRUE(Near(r, Mat(2, 2, {0, -1, 1, 0}), 1e-15));
}

TEST(PlaneRotate, DependsOnlyOnThePlaneAndItsOrientation) {
  const double theta = 0.7;
  const Matrix skew = linalg::Rotate(theta, Col({2, 0, 0, 0}), Col({1, 1, 0, 0}));
  const Matrix axes = linalg::Rotate(theta, Col({1, 0, 0, 0}), Col({0, 1, 0, 0}));
  EXPECT_TRUE(Near(skew, axes, kTol));
  EXPECT_TRUE(Near(skew * Col({0, 0, 1, 0}), Col({0, 0, 1, 0}), kTol));
  EXPECT_TRUE(Near(skew * Col({0, 0, 0, 1}), Col({0, 0, 0, 1}), kTol));
}

TEST(PlaneRotate, ZeroIsTheIdentityAndPiNegatesThePlane) {
  for (const Plane& p : Planes()) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(linalg::Rotate(0, p.u, p.v) == Identity(p.u.rows));
    const Matrix half = linalg::Rotate(kPi, p.u, p.v);
    EXPECT_TRUE(Near(half * p.u, -p.u, p.tol * 10));
    EXPECT_TRUE(Near(half * p.v, -p.v, p.tol * 10));
    for (const Column& w : Complement(p)) EXPECT_TRUE(Near(half * w, w, p.tol * 10));
  }
}

TEST(PlaneRotate, IsAProperRotationByTheAngleInThePlane) {
  for (const Plane& p : Planes()) {
    for (double theta : {0.3, -1.2, 2.0, 4.0}) {
      SCOPED_TRACE(testing::Message() << p.name << ", angle " << theta);
      const Matrix r = linalg::Rotate(theta, p.u, p.v);
      const int n = p.u.rows;
      EXPECT_TRUE(Near(linalg::Trans(r) * r, Identity(n), p.tol));
      EXPECT_NEAR(linalg::det(r), 1.0, p.tol);

      Column e1, e2;
      Basis(p.u, p.v, &e1, &e2);
      const double c = std::cos(theta), s = std::sin(theta);
      EXPECT_TRUE(Near(r * e1, e1 * c + e2 * s, p.tol));
      EXPECT_TRUE(Near(r * e2, e1 * -s + e2 * c, p.tol));
      for (const Column& w : Complement(p)) EXPECT_TRUE(Near(r * w, w, p.tol));
    }
  }
}

TEST(PlaneProjector, IsTheSymmetricIdempotentProjectorOntoThePlane) {
  for (const Plane& p : Planes()) {
    SCOPED_TRACE(p.name);
    const Matrix P = linalg::Project(p.u, p.v);
    const double tol = p.tol;
    EXPECT_TRUE(Near(P, linalg::Trans(P), tol));
    EXPECT_TRUE(Near(P * P, P, tol));
    EXPECT_NEAR(Trace(P), 2.0, tol);
    EXPECT_TRUE(Near(P * p.u, p.u, tol));
    EXPECT_TRUE(Near(P * p.v, p.v, tol));
    EXPECT_TRUE(Near(linalg::Project(p.v, p.u), P, tol));
    for (const Column& w : Complement(p)) {
      EXPECT_TRUE(Near(P * w, w * 0.0, tol));
    }
  }
}

TEST(PlaneGenerator, IsTheAntisymmetricGeneratorOfTheTurnFromUTowardV) {
  for (const Plane& p : Planes()) {
    SCOPED_TRACE(p.name);
    const Matrix q = linalg::Q(p.u, p.v);
    EXPECT_TRUE(Near(linalg::Trans(q), -q, 0));
    EXPECT_TRUE(Near(linalg::Q(p.v, p.u), -q, 0));
    Column e1, e2;
    Basis(p.u, p.v, &e1, &e2);
    const double tol = p.tol;
    EXPECT_TRUE(Near(q * e1, e2, tol));
    EXPECT_TRUE(Near(q * e2, -e1, tol));
    for (const Column& w : Complement(p)) EXPECT_TRUE(Near(q * w, w * 0.0, tol));
  }
}

}  // namespace
