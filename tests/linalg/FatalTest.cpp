// Every argument error of the matrix library ends the process with
// "FATAL - <message>\n" on standard output and exit status 0.
#include <cstdio>
#include <functional>
#include <string>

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

// One faulty call and the message it must give. The call is kept as a function because it ends its
// process, so the test can hand it to a child process instead of running it in its own.
struct FatalCase {
  const char* name;
  std::function<void()> run;
  const char* message;  // the text after "FATAL - ", before the final line feed
};

// The operators live in the library, so a discarded result still runs the
// call and its checks.
#define Discard(expr) static_cast<void>(expr)

// M22 and M23 have equal row counts but different column counts. Their sum therefore fails on the
// columns alone, and M23 times itself fails because 3 columns meet 2 rows.
Matrix M22() {
  return Mat(2, 2, {1, 2, 3, 4});
}
Matrix M23() {
  return Mat(2, 3, {1, 2, 3, 4, 5, 6});
}

// Messages are compared in full, so the differences in wording matter: mismatched shapes give
// "Invalid arguments" for + but "Incompatible arguments" for - and +=. The subscript messages
// carry a line feed of their own, so their output ends with two.
const FatalCase kCases[] = {
    {"row index past the end", [] { Discard(M22()[2][0]); }, "Matrix subscript error\n"},
    {"negative row index", [] { Discard(M22()[-1][0]); }, "Matrix subscript error\n"},
    {"row of an empty matrix", [] { Discard(Matrix()[0]); }, "Matrix subscript error\n"},

    {"+ with an empty left operand", [] { Discard(Matrix() + M22()); },
     "Invalid argument (Matrix +)"},
    {"+ with an empty right operand", [] { Discard(M22() + Matrix()); },
     "Invalid argument (Matrix +)"},
    {"+ of 2x2 and 2x3", [] { Discard(M22() + M23()); }, "Invalid arguments (Matrix +)"},
    {"- with an empty operand", [] { Discard(M22() - Matrix()); }, "Invalid argument (Matrix -)"},
    {"- of 2x2 and 2x3", [] { Discard(M22() - M23()); }, "Incompatible arguments (Matrix -)"},
    {"+= with an empty operand",
     [] {
       Matrix m = M22();
       m += Matrix();
     },
     "Invalid argument (Matrix +=)"},
    {"+= of 2x2 and 2x3",
     [] {
       Matrix m = M22();
       m += M23();
     },
     "Incompatible arguments (Matrix +=)"},
    {"-= on an empty matrix",
     [] {
       // Here the left operand is the empty one; the += case above has it on the right.
       Matrix m;
       m -= M22();
     },
     "Invalid argument (Matrix -=)"},
    {"-= of 2x2 and 2x3",
     [] {
       Matrix m = M22();
       m -= M23();
     },
     "Incompatible arguments (Matrix -=)"},
    {"negation of an empty matrix", [] { Discard(-Matrix()); }, "Invalid argument (Matrix -)"},
    {"empty matrix times a scalar", [] { Discard(Matrix() * 2.0); }, "Invalid argument (Matrix *)"},
    {"*= on an empty matrix",
     [] {
       Matrix m;
       m *= 2.0;
     },
     "Invalid argument (Matrix *=)"},
    {"product with an empty operand", [] { Discard(M22() * Matrix()); },
     "Invalid argument (Matrix *)"},
    {"2x3 times 2x3", [] { Discard(M23() * M23()); }, "Incompatible arguments (Matrix *)"},
    {"2x2 times a 3-column",
     [] {
       // The column counts as a 3x1 matrix, so the 2 columns of the left operand meet 3 rows.
       Discard(M22() * Col({1, 2, 3}));
     },
     "Incompatible arguments (Matrix *)"},
    {"3-row times 2x2",
     [] {
       Discard(RowOf({1, 2, 3}) * M22());
     },
     "Incompatible arguments (Matrix *)"},
    {"empty column times a row",
     [] {
       // A column times a row fits for any two lengths, so being empty is the only error here.
       Discard(Column() * RowOf({1, 2}));
     },
     "Invalid argument (Matrix *)"},
    {"+= double on an empty matrix",
     [] {
       Matrix m;
       m += 1.0;
     },
     "Invalid matrix (Matrix += double)"},
    {"-= double on an empty matrix",
     [] {
       Matrix m;
       m -= 1.0;
     },
     "Invalid matrix (Matrix -= double)"},
    {"scalar assignment to an empty matrix",
     [] {
       // Only the row count is zero. A matrix with 3 columns but no rows must still be refused as
       // empty.
       Matrix m(0, 3);
       m = 1.0;
     },
     "Invalid matrix (Matrix=double)"},
    {"transpose of an empty matrix", [] { Discard(linalg::Trans(Matrix())); },
     "Invalid argument (Trans)"},
    {"transpose of an empty row", [] { Discard(linalg::Trans(Row())); },
     "Invalid argument (Trans)"},
    {"transpose of an empty column", [] { Discard(linalg::Trans(Column())); },
     "Invalid argument (Trans)"},
    {"sum of rows of different length",
     [] {
       // Rows and columns of unequal length are expected to give the same messages as matrices of
       // unequal shape.
       Discard(RowOf({1, 2}) + RowOf({1, 2, 3}));
     },
     "Invalid arguments (Matrix +)"},
    {"difference of columns of different length",
     [] {
       Discard(Col({1, 2}) - Col({1, 2, 3}));
     },
     "Incompatible arguments (Matrix -)"},
    {"inner product with an empty column",
     [] {
       // A row times a column has messages of its own, naming the inner product instead of Matrix
       // *.
       Discard(RowOf({1, 2}) * Column());
     },
     "Invalid argument (inner product)"},
    {"inner product of a 2-row and a 3-column",
     [] {
       Discard(RowOf({1, 2}) * Col({1, 2, 3}));
     },
     "Incompatible arguments (inner product)"},
    {"determinant of a 2x3 matrix", [] { Discard(linalg::det(M23())); },
     "Invalid argument det(Matrix)"},
    {"inverse of an empty matrix", [] { Discard(linalg::Inv(Matrix())); },
     "Invalid argument (Inv)"},
    {"inverse of a 2x3 matrix", [] { Discard(linalg::Inv(M23())); },
     "Matrix to be inverted must be square"},
};

TEST(FatalExit, EveryArgumentErrorPrintsItsMessageAndExitsWithZero) {
  for (const FatalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const tesra_test::ChildResult r = tesra_test::RunInChild(c.run);
    EXPECT_TRUE(r.exited);
    // Exit status 0 alone would not tell a fatal error from a call that simply came back, so this
    // checks that control never returned from the case.
    EXPECT_FALSE(r.returned);
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so anything printed before or after the message fails the
    // case. For a bad row index the expected text is "FATAL - Matrix subscript error" followed by
    // two line feeds.
    EXPECT_EQ(r.out, std::string("FATAL - ") + c.message + "\n");
    EXPECT_EQ(r.err, "");
  }
}

// Output written before the error must not be lost in a buffer when the
// process ends.
TEST(FatalExit, FlushesEarlierOutput) {
  // The text has no line feed, so standard output may still hold it in its buffer when Fatal is
  // called. The exact match below needs it to come out once, ahead of the message.
  const tesra_test::ChildResult r = tesra_test::RunInChild([] {
    std::printf("partial line ");
    linalg::Fatal("stop");
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "partial line FATAL - stop\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
