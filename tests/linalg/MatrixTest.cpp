// Matrix, Row and Column: storage and value semantics, scalar assignment,
// comparison, arithmetic and printing.
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "linalg/linalg.h"
#include "tests/linalg/Builders.h"
#include "tests/support/Child.h"

namespace {

using linalg::Column;
using linalg::Matrix;
using linalg::Row;
using tesra_test::Col;
using tesra_test::Mat;
using tesra_test::RowOf;

// Empty has one form here: both dimensions 0 and a null array. A matrix that kept a shape such as
// 0x3 would fail although it holds no elements.
void ExpectEmpty(const Matrix& m) {
  EXPECT_EQ(m.rows, 0);
  EXPECT_EQ(m.cols, 0);
  EXPECT_EQ(m.data, nullptr);
}

TEST(MatrixStorage, NonPositiveDimensionsGiveAnEmptyMatrix) {
  const int dims[][2] = {{0, 3}, {-1, 2}, {3, 0}, {2, -5}, {0, 0}};
  for (const auto& d : dims) {
    SCOPED_TRACE(testing::Message() << d[0] << "x" << d[1]);
    ExpectEmpty(Matrix(d[0], d[1]));
    // ReSize to such a shape empties the matrix too instead of allocating a
    // negative or zero element count.
    Matrix m(2, 2);
    // m starts with four elements, so this call has an array to give up, unlike the constructor
    // case above.
    m.ReSize(d[0], d[1]);
    ExpectEmpty(m);
  }
  ExpectEmpty(Matrix());
  ExpectEmpty(Column());
  ExpectEmpty(Row());
}

TEST(MatrixStorage, CopiesAreDeep) {
  Matrix a = Mat(2, 2, {1, 2, 3, 4});
  Matrix b(a);
  // Writing through b and reading a shows a shared array at once: a[0][0] would turn into 9.
  b[0][0] = 9;
  EXPECT_EQ(a[0][0], 1);
  EXPECT_NE(a.data, b.data);
  // A 0x4 request is stored as 0x0 without an array, so the copy has to cope with a null source.
  const Matrix invalid(0, 4);
  ExpectEmpty(Matrix(invalid));

  Column u = Col({1, 2, 3});
  Column v = u;
  v[1] = 7;
  EXPECT_EQ(u[1], 2);

  // A moved-from matrix is left empty, so both destructors run safely.
  Matrix moved(std::move(b));
  // Reading b after the move is deliberate: it must be a valid 0x0 matrix, while the 9 written
  // earlier has travelled to moved.
  ExpectEmpty(b);
  EXPECT_EQ(moved[0][0], 9);
}

TEST(MatrixStorage, AssigningAnEmptyMatrixReleasesStorage) {
  Matrix m = Mat(2, 2, {1, 2, 3, 4});
  m = Matrix();
  ExpectEmpty(m);
}

TEST(MatrixStorage, AssignmentReusesTheArrayWhenTheElementCountMatches) {
  // 2x3 and 3x2 both hold six elements, so the shape changes while the count does not.
  Matrix target(2, 3);
  target = 0;
  double* const before = target.data;
  const Matrix source = Mat(3, 2, {1, 2, 3, 4, 5, 6});
  target = source;
  EXPECT_EQ(target.data, before);
  EXPECT_EQ(target.rows, 3);
  EXPECT_EQ(target.cols, 2);
  EXPECT_TRUE(target == source);

  // A temporary on the right must not swap its array in: callers keep
  // pointers into matrices they assign each frame.
  target = source * 2.0;
  EXPECT_EQ(target.data, before);
  EXPECT_EQ(target[2][1], 12);

  Column v(4);
  double* const vBefore = v.data;
  // The product is a temporary Column of four elements, which puts Column's own assignment under
  // the same rule as Matrix's.
  v = tesra_test::Identity(4) * Col({1, 2, 3, 4});
  EXPECT_EQ(v.data, vBefore);
  EXPECT_EQ(v[3], 4);
}

TEST(MatrixStorage, AssignmentOfAnotherCountTakesTheNewShapeAndValues) {
  // Two elements against six, so the old array cannot serve. The second case below starts from no
  // array at all.
  Matrix target = Mat(1, 2, {7, 8});
  const Matrix source = Mat(2, 3, {1, 2, 3, 4, 5, 6});
  target = source;
  EXPECT_TRUE(target == source);
  Matrix empty;
  empty = source;
  EXPECT_TRUE(empty == source);
}

TEST(MatrixStorage, SelfAssignmentChangesNothing) {
  Matrix m = Mat(2, 2, {1, 2, 3, 4});
  double* const before = m.data;
  // alias names m itself, so an assignment that released or cleared the target first would lose
  // the values it is about to copy.
  Matrix& alias = m;
  m = alias;
  EXPECT_EQ(m.data, before);
  EXPECT_TRUE(m == Mat(2, 2, {1, 2, 3, 4}));
}

TEST(MatrixStorage, ReSizeKeepsValuesWhenTheCountIsUnchanged) {
  Matrix m = Mat(2, 3, {1, 2, 3, 4, 5, 6});
  double* const before = m.data;
  // The elements stay in row order and are only regrouped: (1 2 3 | 4 5 6) reads as (1 2 | 3 4 | 5
  // 6), which is not the transpose.
  m.ReSize(3, 2);
  EXPECT_EQ(m.data, before);
  EXPECT_TRUE(m == Mat(3, 2, {1, 2, 3, 4, 5, 6}));

  // Going from 6 to 16 elements, just the shape and the presence of an array are checked; the test
  // relies on no element values here.
  m.ReSize(4, 4);
  EXPECT_EQ(m.rows, 4);
  EXPECT_EQ(m.cols, 4);
  EXPECT_NE(m.data, nullptr);

  Column v;
  v.ReSize(3, 1);
  EXPECT_EQ(v.rows, 3);
  EXPECT_EQ(v.cols, 1);
}

TEST(MatrixScalar, AssignmentClearsAndSetsTheLeadingDiagonal) {
  Matrix wide(2, 3);
  // A scalar does not fill the matrix: the ones land on [0][0] and [1][1], and the third column
  // stays zero.
  wide = 1.0;
  EXPECT_TRUE(wide == Mat(2, 3, {1, 0, 0, 0, 1, 0}));
  Matrix tall(3, 2);
  tall = 2.5;
  EXPECT_TRUE(tall == Mat(3, 2, {2.5, 0, 0, 2.5, 0, 0}));
  // The 2.5s from the previous assignment must go, so this also checks that old values are
  // cleared.
  tall = 0;
  EXPECT_TRUE(tall == Mat(3, 2, {0, 0, 0, 0, 0, 0}));
}

TEST(MatrixScalar, DiagonalAdditionTouchesOnlyTheDiagonal) {
  Matrix m = Mat(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  double* const before = m.data;
  // Starting from all ones makes a stray change visible: the diagonal goes 1 to 3 and then to 0,
  // while the other elements stay 1.
  m += 2.0;
  EXPECT_TRUE(m == Mat(3, 3, {3, 1, 1, 1, 3, 1, 1, 1, 3}));
  m -= 3.0;
  EXPECT_TRUE(m == Mat(3, 3, {0, 1, 1, 1, 0, 1, 1, 1, 0}));
  Matrix wide = Mat(2, 3, {0, 0, 0, 0, 0, 0});
  wide += 1.0;
  EXPECT_TRUE(wide == Mat(2, 3, {1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(m.data, before);
}

TEST(MatrixCompare, ShapeAndEveryElementMustAgree) {
  // Matrix(0, 5) collapses to 0x0, so it matches the default matrix despite the 5.
  EXPECT_TRUE(Matrix() == Matrix(0, 5));
  EXPECT_TRUE(Mat(2, 2, {1, 2, 3, 4}) == Mat(2, 2, {1, 2, 3, 4}));
  EXPECT_FALSE(Mat(2, 2, {1, 2, 3, 4}) == Mat(2, 2, {1, 2, 3, 5}));
  // The same four values in the same order, so the shape alone makes these differ.
  EXPECT_FALSE(Mat(2, 2, {1, 2, 3, 4}) == Mat(1, 4, {1, 2, 3, 4}));
  EXPECT_FALSE(Mat(2, 2, {1, 2, 3, 4}) == Matrix());
  EXPECT_FALSE(Col({1, 2}) == RowOf({1, 2}));
}

TEST(MatrixArithmetic, ElementwiseOperators) {
  const Matrix a = Mat(2, 2, {1, 2, 3, 4});
  const Matrix b = Mat(2, 2, {10, 20, 30, 40});
  EXPECT_TRUE(a + b == Mat(2, 2, {11, 22, 33, 44}));
  EXPECT_TRUE(b - a == Mat(2, 2, {9, 18, 27, 36}));
  EXPECT_TRUE(-a == Mat(2, 2, {-1, -2, -3, -4}));
  // Exact comparison is sound because halves and small integers have exact binary values.
  EXPECT_TRUE(a * 0.5 == Mat(2, 2, {0.5, 1, 1.5, 2}));

  Matrix c = a;
  double* const before = c.data;
  // The first element runs 1 + 10 = 11, 11 - 1 = 10, 10 * 2 = 20, which is twice b's.
  c += b;
  c -= a;
  c *= 2;
  EXPECT_TRUE(c == b * 2.0);
  EXPECT_EQ(c.data, before);
  // The operands are not changed by the binary operators.
  EXPECT_TRUE(a == Mat(2, 2, {1, 2, 3, 4}));
}

TEST(MatrixArithmetic, ProductAndTranspose) {
  const Matrix a = Mat(2, 3, {1, 2, 3, 4, 5, 6});
  const Matrix b = Mat(3, 2, {7, 8, 9, 10, 11, 12});
  // The first element is 1*7 + 2*9 + 3*11 = 58, the last 4*8 + 5*10 + 6*12 = 154.
  EXPECT_TRUE(a * b == Mat(2, 2, {58, 64, 139, 154}));
  EXPECT_TRUE(linalg::Trans(a) == Mat(3, 2, {1, 4, 2, 5, 3, 6}));
  EXPECT_TRUE(linalg::Trans(linalg::Trans(b)) == b);
}

TEST(RowColumn, ProductsKeepTheirVectorTypes) {
  const Row r = RowOf({1, 2, 3});
  const Column c = Col({4, 5, 6});
  const Matrix m = Mat(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3});

  // These checks run at compile time, so an operator returning the wrong type stops the build
  // instead of failing a test.
  static_assert(std::is_same<decltype(r * c), double>::value, "row times column is a number");
  static_assert(std::is_same<decltype(c * r), Matrix>::value, "column times row is a matrix");
  static_assert(std::is_same<decltype(m * c), Column>::value, "matrix times column");
  static_assert(std::is_same<decltype(r * m), Row>::value, "row times matrix");
  static_assert(std::is_same<decltype(linalg::Trans(r)), Column>::value, "Trans of a row");
  static_assert(std::is_same<decltype(linalg::Trans(c)), Row>::value, "Trans of a column");
  static_assert(std::is_same<decltype(c + c), Column>::value, "column sum");
  static_assert(std::is_same<decltype(-r), Row>::value, "row negation");
  // is_convertible looks at implicit conversion, so an explicit constructor does not break this.
  static_assert(!std::is_convertible<Matrix, Column>::value,
                "a Matrix becomes a Column only when asked");

  EXPECT_EQ(r * c, 32);
  EXPECT_TRUE(c * r == Mat(3, 3, {4, 8, 12, 5, 10, 15, 6, 12, 18}));
  // The unequal diagonal 1, 2, 3 scales the elements differently: (4, 5, 6) becomes (4, 10, 18).
  EXPECT_TRUE(m * c == Col({4, 10, 18}));
  EXPECT_TRUE(r * m == RowOf({1, 4, 9}));
  EXPECT_TRUE(linalg::Trans(r) == Col({1, 2, 3}));
  EXPECT_TRUE(linalg::Trans(c) == RowOf({4, 5, 6}));
  EXPECT_TRUE(c + c == Col({8, 10, 12}));
  EXPECT_TRUE(c - Col({1, 1, 1}) == Col({3, 4, 5}));
  EXPECT_TRUE(-c == Col({-4, -5, -6}));
  EXPECT_TRUE(c * 2.0 == Col({8, 10, 12}));
  EXPECT_TRUE(r + r == RowOf({2, 4, 6}));
  EXPECT_TRUE(r - r == RowOf({0, 0, 0}));
  EXPECT_TRUE(r * -1.0 == -r);
}

TEST(RowColumn, ZeroClearsTheVectorAndIgnoresAnEmptyOne) {
  Column c = Col({1, 2, 3});
  c.Zero();
  EXPECT_TRUE(c == Col({0, 0, 0}));
  Row r = RowOf({1, 2});
  r.Zero();
  EXPECT_TRUE(r == RowOf({0, 0}));
  Column empty;
  // There is no array to write to, so the call must leave the vector 0x0 with a null pointer.
  empty.Zero();
  Row emptyRow;
  emptyRow.Zero();
  ExpectEmpty(empty);
  ExpectEmpty(emptyRow);
}

TEST(MatrixPrint, FieldsAreTenWideWithABlankAndAnExtraLineFeed) {
  const auto identity = tesra_test::RunInChild([] { linalg::print(tesra_test::Identity(2)); });
  EXPECT_TRUE(identity.returned);
  // The blank follows every element, the last in a row included, and the second line feed comes
  // once, after the final row.
  EXPECT_EQ(identity.out, "         1          0 \n         0          1 \n\n");

  const auto values = tesra_test::RunInChild([] {
    linalg::print(Mat(1, 2, {-0.000123456, 1e10}));
  });
  // Four significant digits remain: -0.0001235 fills the ten columns exactly, and 1e+10 gets five
  // spaces of padding after the separating blank.
  EXPECT_EQ(values.out, "-0.0001235      1e+10 \n\n");

  const auto empty = tesra_test::RunInChild([] { linalg::print(Matrix()); });
  // With no rows to print, the closing line feed is all that is left.
  EXPECT_EQ(empty.out, "\n");
}

}  // namespace
