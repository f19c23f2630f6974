/*
 * Implements storage and arithmetic for a dense matrix that owns one heap array. Construction by
 * shape or copy, assignment and ReSize get their array from Allocate, and Release gives it up, so
 * that rows, cols and data change together. The arithmetic operators check their operands before
 * touching elements, then walk the arrays by flat index. Those that return a matrix build it in a
 * local and leave their operands unchanged.
 */
#include "linalg/Matrix.h"

#include <cstddef>
#include <cstdio>
#include <new>

#include "linalg/Fatal.h"

namespace linalg {

namespace {

// Widens both factors before multiplying: 50000 x 50000 is 2500000000, too large for a 32-bit int.
// Besides element counts it gives row offsets, as Count(i, cols). Arguments must not be negative,
// since the cast would turn them into huge values.
std::size_t Count(int r, int c) {
  return static_cast<std::size_t>(r) * static_cast<std::size_t>(c);
}

}  // namespace

// Section index: storage, assignment and access, comparison and printing,
// element-wise arithmetic, products, transpose.

Matrix::Matrix() : rows(0), cols(0), data(nullptr) {}

// The fields start out empty, so skipping Allocate for a non-positive dimension still leaves a
// consistent matrix.
Matrix::Matrix(int r, int c) : rows(0), cols(0), data(nullptr) {
  if (r > 0 && c > 0) Allocate(r, c);
}

Matrix::Matrix(const Matrix& other) : rows(0), cols(0), data(nullptr) {
  if (!other.Valid()) return;
  Allocate(other.rows, other.cols);
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) data[k] = other.data[k];
}

Matrix::Matrix(Matrix&& other) noexcept : rows(other.rows), cols(other.cols), data(other.data) {
  // The source must let go of the array, or its destructor would free the storage this matrix now
  // owns.
  other.rows = 0;
  other.cols = 0;
  other.data = nullptr;
}

Matrix::~Matrix() {
  Release();
}

// Also works on an empty matrix, because delete[] accepts null. Resetting data is what makes the
// null tests in assignment and ReSize go on to Allocate.
void Matrix::Release() {
  delete[] data;
  data = nullptr;
  rows = 0;
  cols = 0;
}

// Allocation failure is reported like every other error of the library
// instead of escaping as an exception.
void Matrix::Allocate(int r, int c) {
  // Overwrites data without freeing it, so callers must come here with no array held. The shape is
  // set only once the storage exists.
  data = new (std::nothrow) double[Count(r, c)];
  if (data == nullptr) Fatal("Out of memory (Matrix)");
  rows = r;
  cols = c;
}

Matrix& Matrix::operator=(const Matrix& other) {
  if (this == &other) return *this;
  if (!other.Valid()) {
    Release();
    return *this;
  }
  const std::size_t n = Count(other.rows, other.cols);
  // Compares counts, not shapes: assigning a 3 x 4 matrix to a 2 x 6 one keeps the 12 elements in
  // place.
  if (data != nullptr && Count(rows, cols) != n) Release();
  if (data == nullptr) Allocate(other.rows, other.cols);
  // Needed when the array was kept, since Allocate did not run and the old shape is still set.
  rows = other.rows;
  cols = other.cols;
  for (std::size_t k = 0; k < n; ++k) data[k] = other.data[k];
  return *this;
}

Matrix& Matrix::operator=(double x) {
  if (!Valid()) Fatal("Invalid matrix (Matrix=double)");
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) data[k] = 0.0;
  if (x != 0.0) {
    // The shorter side bounds the diagonal; a 2 x 3 matrix gets x at (0, 0) and (1, 1).
    const int d = rows < cols ? rows : cols;
    for (int i = 0; i < d; ++i) (*this)[i][i] = x;
  }
  return *this;
}

void Matrix::ReSize(int r, int c) {
  // A non-positive dimension would make a negative or zero element count;
  // such a matrix is empty, as the constructor makes it.
  if (r <= 0 || c <= 0) {
    Release();
    return;
  }
  if (data != nullptr && Count(r, c) != Count(rows, cols)) Release();
  if (data == nullptr) Allocate(r, c);
  rows = r;
  cols = c;
}

// The method is const but the pointer is not, so elements of a const matrix can be written through
// it. An empty matrix has no valid index, so each call on one ends the process.
double* Matrix::operator[](int i) const {
  if (i < 0 || i >= rows) Fatal("Matrix subscript error\n");
  return data + Count(i, cols);
}

bool Matrix::operator==(const Matrix& other) const {
  if (rows != other.rows || cols != other.cols) return false;
  // For two empty matrices n is 0 and the null arrays are not read. A NaN element makes a matrix
  // unequal even to itself.
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) {
    if (data[k] != other.data[k]) return false;
  }
  return true;
}

// Does no validity check; an empty matrix prints just the final line feed.
void print(const Matrix& m) {
  for (int i = 0; i < m.rows; ++i) {
    for (int j = 0; j < m.cols; ++j) std::printf("%10.4g ", m.data[Count(i, m.cols) + j]);
    std::printf("\n");
  }
  std::printf("\n");
}

Matrix Matrix::operator+(const Matrix& other) const {
  if (!Valid() || !other.Valid()) Fatal("Invalid argument (Matrix +)");
  if (rows != other.rows || cols != other.cols) Fatal("Invalid arguments (Matrix +)");
  Matrix result(rows, cols);
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) result.data[k] = data[k] + other.data[k];
  return result;
}

Matrix Matrix::operator-(const Matrix& other) const {
  if (!Valid() || !other.Valid()) Fatal("Invalid argument (Matrix -)");
  if (rows != other.rows || cols != other.cols) Fatal("Incompatible arguments (Matrix -)");
  Matrix result(rows, cols);
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) result.data[k] = data[k] - other.data[k];
  return result;
}

Matrix Matrix::operator-() const {
  if (!Valid()) Fatal("Invalid argument (Matrix -)");
  Matrix result(rows, cols);
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) result.data[k] = -data[k];
  return result;
}

Matrix Matrix::operator*(double s) const {
  if (!Valid()) Fatal("Invalid argument (Matrix *)");
  Matrix result(rows, cols);
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) result.data[k] = data[k] * s;
  return result;
}

Matrix& Matrix::operator+=(const Matrix& other) {
  if (!Valid() || !other.Valid()) Fatal("Invalid argument (Matrix +=)");
  if (rows != other.rows || cols != other.cols) Fatal("Incompatible arguments (Matrix +=)");
  const std::size_t n = Count(rows, cols);
  // Each element is read and written at the same index, so M += M correctly doubles M.
  for (std::size_t k = 0; k < n; ++k) data[k] += other.data[k];
  return *this;
}

Matrix& Matrix::operator-=(const Matrix& other) {
  if (!Valid() || !other.Valid()) Fatal("Invalid argument (Matrix -=)");
  if (rows != other.rows || cols != other.cols) Fatal("Incompatible arguments (Matrix -=)");
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) data[k] -= other.data[k];
  return *this;
}

Matrix& Matrix::operator*=(double s) {
  if (!Valid()) Fatal("Invalid argument (Matrix *=)");
  const std::size_t n = Count(rows, cols);
  for (std::size_t k = 0; k < n; ++k) data[k] *= s;
  return *this;
}

Matrix& Matrix::operator+=(double s) {
  if (!Valid()) Fatal("Invalid matrix (Matrix += double)");
  const int d = rows < cols ? rows : cols;
  // Element (i, i) lies at i * cols + i, which for a 2 x 3 matrix means indices 0 and 4.
  for (int i = 0; i < d; ++i) data[Count(i, cols) + i] += s;
  return *this;
}

Matrix& Matrix::operator-=(double s) {
  if (!Valid()) Fatal("Invalid matrix (Matrix -= double)");
  const int d = rows < cols ? rows : cols;
  for (int i = 0; i < d; ++i) data[Count(i, cols) + i] -= s;
  return *this;
}

Matrix Matrix::operator*(const Matrix& other) const {
  if (!Valid() || !other.Valid()) Fatal("Invalid argument (Matrix *)");
  if (other.rows != cols) Fatal("Incompatible arguments (Matrix *)");
  Matrix result(rows, other.cols);
  for (int i = 0; i < rows; ++i) {
    // Row i of the left operand is contiguous, whereas column j of the right one is reached in
    // strides of other.cols. A 2 x 3 times a 3 x 4 matrix gives 2 x 4, each element summing 3
    // products.
    const double* a = data + Count(i, cols);
    for (int j = 0; j < other.cols; ++j) {
      double sum = 0.0;
      for (int k = 0; k < cols; ++k) sum += a[k] * other.data[Count(k, other.cols) + j];
      result.data[Count(i, other.cols) + j] = sum;
    }
  }
  return result;
}

Column Matrix::operator*(const Column& v) const {
  // The cast selects the Matrix overload; without it the call would resolve to this same operator
  // and recurse without end.
  return Column(*this * static_cast<const Matrix&>(v));
}

Matrix Trans(const Matrix& m) {
  if (!m.Valid()) Fatal("Invalid argument (Trans)");
  Matrix result(m.cols, m.rows);
  for (int i = 0; i < result.rows; ++i) {
    for (int j = 0; j < result.cols; ++j) {
      // For a 2 x 3 source, result element (2, 0) at index 4 comes from source element (0, 2) at
      // index 2.
      result.data[Count(i, result.cols) + j] = m.data[Count(j, m.cols) + i];
    }
  }
  return result;
}

}  // namespace linalg
