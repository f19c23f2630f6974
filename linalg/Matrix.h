#pragma once
// Dense row-major matrix of doubles with value semantics.
//
// Every binary operator returns a fresh, deeply copied result; the compound
// operators work in place. Argument errors (an operand that is not valid, or
// shapes that do not fit) end the process through Fatal, so no operation
// ever hands an error back to its caller.
//
// A matrix is valid when it holds storage and both dimensions are positive;
// it is empty when rows = cols = 0 and data is null. Freshly allocated
// storage is not initialised: fill it, or assign a scalar (M = 0, M = 1).

namespace linalg {

class Column;

class Matrix {
 public:
  // The fields are public because the polytope and rendering code read the
  // shape and walk the elements directly; keep them consistent by going
  // through the constructors, ReSize and assignment.
  int rows;
  int cols;
  double* data;  // rows*cols elements, element (i, j) at data[i*cols + j]

  // An empty matrix.
  Matrix();
  // r x c uninitialised elements; empty when either dimension is <= 0.
  Matrix(int r, int c);
  // Deep copy; a source that is not valid gives an empty matrix.
  Matrix(const Matrix& other);
  // Takes the storage of a temporary, which is left empty.
  Matrix(Matrix&& other) noexcept;
  ~Matrix();

  // Copies shape and elements. The target keeps its array when the element
  // count is unchanged, even if the shape differs, so assignment in a frame
  // loop does not allocate. A source that is not valid empties the target.
  Matrix& operator=(const Matrix& other);
  // Sets every element to 0 and, when x != 0, the leading diagonal to x:
  // M = 0 clears, M = 1 gives the identity. Needs a valid matrix.
  Matrix& operator=(double x);

  // Gives the matrix the shape r x c. The array is kept (and its values
  // reinterpreted row-major) when the element count is unchanged, otherwise
  // replaced by an uninitialised one. Non-positive dimensions empty it.
  void ReSize(int r, int c);

  // Pointer to the first element of row i, so that M[i][j] is element
  // (i, j). The row index is checked; the column index is not.
  double* operator[](int i) const;

  // Same shape and every element equal (exact comparison). Two empty
  // matrices are equal.
  bool operator==(const Matrix& other) const;

  Matrix operator+(const Matrix& other) const;
  Matrix operator-(const Matrix& other) const;
  Matrix operator-() const;
  Matrix operator*(double s) const;
  Matrix operator*(const Matrix& other) const;
  Column operator*(const Column& v) const;

  Matrix& operator+=(const Matrix& other);
  Matrix& operator-=(const Matrix& other);
  Matrix& operator*=(double s);
  // Add or subtract s on the leading diagonal only: M += 1 is M + I.
  Matrix& operator+=(double s);
  Matrix& operator-=(double s);

  bool Valid() const { return data != nullptr && rows > 0 && cols > 0; }

 private:
  void Release();
  void Allocate(int r, int c);
};

// The cols x rows transpose.
Matrix Trans(const Matrix& m);

// Writes each element as "%10.4g " with a line feed after each row and one
// more after the last, to standard output.
void print(const Matrix& m);

}  // namespace linalg

// Row and Column complete the Matrix interface (M * v returns a Column), so
// they come with it.
#include "linalg/Column.h"
#include "linalg/Row.h"
