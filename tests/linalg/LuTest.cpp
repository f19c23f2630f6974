// LU factorization with scaled partial pivoting, determinant and inverse.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "linalg/linalg.h"
#include "tests/linalg/Builders.h"
#include "tests/support/Child.h"

namespace {

using linalg::Matrix;
using tesra_test::Identity;
using tesra_test::Mat;
using tesra_test::Near;

std::vector<int> FactorPerm(Matrix& a, bool* ok) {
  std::vector<int> perm(static_cast<size_t>(a.rows));
  *ok = linalg::Factor(a, perm.data());
  return perm;
}

TEST(LuFactor, TwoByTwoPivotsOnTheRowWithTheLargerScaledValue) {
  // Scaled first-column values 1/2 and 3/4: stored row 1 is the pivot.
  Matrix a = Mat(2, 2, {1, 2, 3, 4});
  bool ok = false;
  const std::vector<int> perm = FactorPerm(a, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(perm, (std::vector<int>{1, 0}));
  EXPECT_EQ(a[1][0], 3);                       // U(0, 0)
  EXPECT_EQ(a[1][1], 4);                       // U(0, 1)
  EXPECT_DOUBLE_EQ(a[0][0], 1.0 / 3.0);        // L(1, 0)
  EXPECT_DOUBLE_EQ(a[0][1], 2.0 - 4.0 / 3.0);  // U(1, 1) = 2/3
  EXPECT_EQ(linalg::Sign(2, perm.data()), -1);
  EXPECT_DOUBLE_EQ(linalg::det(Mat(2, 2, {1, 2, 3, 4})), -2.0);
}

TEST(LuFactor, PivotRuleIsScaledNotAbsolute) {
  // |2| > |1|, but 2/1000 loses to 1/1.
  Matrix a = Mat(2, 2, {2, 1000, 1, 1});
  bool ok = false;
  EXPECT_EQ(FactorPerm(a, &ok)[0], 1);
  EXPECT_TRUE(ok);
}

TEST(LuFactor, ScaleComesFromTheRemainingPartOfTheReducedRow) {
  // After column 0, stored row 1 is reduced to (100 | 3, 4), the 100 being
  // its stored multiplier. Its scale 3/4 beats row 2's 1/1.5. Taking the
  // scale from the unreduced row (2/4) or from the whole stored row
  // (3/100) would pick row 2 instead.
  Matrix a = Mat(3, 3, {0.01, -0.01, 0, 1, 2, 4, 0, 1, 1.5});
  bool ok = false;
  const std::vector<int> perm = FactorPerm(a, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(perm, (std::vector<int>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(a[1][0], 100);
  EXPECT_NEAR(linalg::det(Mat(3, 3, {0.01, -0.01, 0, 1, 2, 4, 0, 1, 1.5})), 0.005, 1e-15);
}

TEST(LuFactor, TiesKeepTheEarlierRow) {
  // Both scaled values are 1/2.
  Matrix a = Mat(2, 2, {1, 2, -2, 4});
  bool ok = false;
  EXPECT_EQ(FactorPerm(a, &ok), (std::vector<int>{0, 1}));
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(linalg::det(Mat(2, 2, {1, 2, -2, 4})), 8.0);
}

TEST(LuFactor, FactorsReproduceTheMatrixRowByRow) {
  const Matrix original = Mat(4, 4, {2, -1, 0, 3, 1, 4, -2, 0, 0, 5, 1, -1, 7, 0, 2, 2});
  Matrix a = original;
  bool ok = false;
  const std::vector<int> perm = FactorPerm(a, &ok);
  ASSERT_TRUE(ok);
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 4; ++c) {
      // Row k of L (unit diagonal) times column c of U.
      double sum = 0;
      for (int j = 0; j <= k && j <= c; ++j) {
        const double l = j == k ? 1.0 : a[perm[k]][j];
        sum += l * a[perm[j]][c];
      }
      EXPECT_NEAR(sum, original[perm[k]][c], 1e-13) << "logical row " << k << ", column " << c;
    }
  }
}

TEST(SingularMatrix, TiedScalesThenAZeroColumnFailEveryCaller) {
  // Rows (1, 2) and (2, 4) tie at 1/2, stored row 0 stays the pivot and the
  // second column has only a zero left.
  const Matrix singular = Mat(2, 2, {1, 2, 2, 4});
  Matrix a = singular;
  bool ok = true;
  const std::vector<int> perm = FactorPerm(a, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(perm[0], 0);
  EXPECT_EQ(linalg::det(singular), 0.0);

  const auto r = tesra_test::RunInChild([&] {
    const Matrix inv = linalg::Inv(singular);
    // Not fatal: the caller goes on with an empty matrix.
    std::printf("rows=%d cols=%d null=%d\n", inv.rows, inv.cols, inv.data == nullptr);
  });
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.out, "Failed to invert matrix\nrows=0 cols=0 null=1\n");
}

TEST(SingularMatrix, AllZeroAndNotANumberMatricesAreSingularWithoutCrashing) {
  EXPECT_EQ(linalg::det(Mat(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0})), 0.0);
  const double nan = std::nan("");
  EXPECT_EQ(linalg::det(Mat(2, 2, {nan, nan, nan, nan})), 0.0);
}

TEST(PermutationSign, ParityOfThePermutation) {
  const struct {
    std::vector<int> perm;
    double sign;
  } cases[] = {
      {{0, 1, 2}, 1}, {{1, 0, 2}, -1}, {{2, 0, 1}, 1}, {{2, 1, 0}, -1}, {{0}, 1}, {{3, 2, 1, 0}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linalg::Sign(static_cast<int>(c.perm.size()), c.perm.data()), c.sign)
        << testing::PrintToString(c.perm);
  }
}

TEST(LuSolve, RightHandSideIsIndexedByStoredRow) {
  Matrix a = Mat(2, 2, {1, 2, 3, 4});
  bool ok = false;
  const std::vector<int> perm = FactorPerm(a, &ok);
  ASSERT_TRUE(ok);
  double b[2] = {5, 11};  // (1, 2) . x = 5, (3, 4) . x = 11
  double x[2] = {0, 0};
  EXPECT_TRUE(linalg::Solve(a, perm.data(), x, b));
  EXPECT_NEAR(x[0], 1, 1e-15);
  EXPECT_NEAR(x[1], 2, 1e-15);
}

TEST(Determinant, EmptyMatrixIsOneAndTheArgumentIsUnchanged) {
  EXPECT_EQ(linalg::det(Matrix()), 1.0);
  // Expanded along the first row: 2 (6 - 2) - 0 + 1 (1 - 3) = 6.
  const Matrix a = Mat(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2});
  const Matrix copy = a;
  EXPECT_NEAR(linalg::det(a), 6.0, 1e-14);
  EXPECT_TRUE(a == copy);
}

TEST(Inverse, InverseTimesMatrixIsTheIdentity) {
  EXPECT_TRUE(linalg::Inv(Mat(1, 1, {4})) == Mat(1, 1, {0.25}));
  const Matrix a = Mat(3, 3, {4, -2, 1, 3, 6, -4, 2, 1, 8});
  const Matrix copy = a;
  const Matrix inv = linalg::Inv(a);
  EXPECT_TRUE(a == copy);
  EXPECT_TRUE(Near(a * inv, Identity(3), 1e-14));
  EXPECT_TRUE(Near(inv * a, Identity(3), 1e-14));
}

}  // namespace
