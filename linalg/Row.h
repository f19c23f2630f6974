#pragma once
// A Matrix with one row.
#include "linalg/Column.h"
#include "linalg/Matrix.h"

namespace linalg {

// A 1 x n matrix. The shape is not enforced; each operation states the
// length it uses. Operators compute with the Matrix operation and return a
// Row.
class Row : public Matrix {
 public:
  // An empty row.
  Row() = default;
  // 1 x n uninitialised elements.
  explicit Row(int n) : Matrix(1, n) {}
  Row(int r, int c) : Matrix(r, c) {}
  explicit Row(const Matrix& m) : Matrix(m) {}
  explicit Row(Matrix&& m) noexcept : Matrix(static_cast<Matrix&&>(m)) {}

  using Matrix::operator=;

  // Element i of the array; not checked.
  double& operator[](int i) const { return data[i]; }

  // Sets the first cols elements to 0; does nothing on an empty row.
  void Zero();

  Row operator+(const Row& other) const;
  Row operator-(const Row& other) const;
  Row operator-() const;
  Row operator*(double s) const;
  // The vector-matrix product.
  Row operator*(const Matrix& m) const;
  // The inner product over the row's cols elements; the column must have
  // as many rows.
  double operator*(const Column& v) const;
};

Column Trans(const Row& r);
Row Trans(const Column& v);

}  // namespace linalg
