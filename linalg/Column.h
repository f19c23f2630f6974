#pragma once
// A Matrix with one column: the vector type of n-space.
#include "linalg/Matrix.h"

namespace linalg {

class Row;

// An n x 1 matrix. The shape is not enforced; each operation states the
// length it uses. Operators compute with the Matrix operation and return a
// Column.
class Column : public Matrix {
 public:
  // An empty column.
  Column() = default;
  // n x 1 uninitialised elements.
  explicit Column(int n) : Matrix(n, 1) {}
  Column(int r, int c) : Matrix(r, c) {}
  // Conversions from a general matrix are explicit, so that a Matrix never
  // turns into a Column behind an operator by accident.
  explicit Column(const Matrix& m) : Matrix(m) {}
  explicit Column(Matrix&& m) noexcept : Matrix(static_cast<Matrix&&>(m)) {}

  using Matrix::operator=;

  // Element i of the array; not checked.
  double& operator[](int i) const { return data[i]; }

  // Sets the first rows elements to 0; does nothing on an empty column.
  void Zero();

  Column operator+(const Column& other) const;
  Column operator-(const Column& other) const;
  Column operator-() const;
  Column operator*(double s) const;
  // The outer product, an n x m matrix.
  Matrix operator*(const Row& r) const;
};

}  // namespace linalg
