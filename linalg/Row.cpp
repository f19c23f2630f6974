#include "linalg/Row.h"

#include "linalg/Fatal.h"

namespace linalg {

// Each operator runs the checked Matrix operation and hands its storage to
// the Row it returns, so the messages are those of Matrix.

void Row::Zero() {
  if (data == nullptr) return;
  for (int j = 0; j < cols; ++j) data[j] = 0.0;
}

Row Row::operator+(const Row& other) const {
  return Row(Matrix::operator+(other));
}

Row Row::operator-(const Row& other) const {
  return Row(Matrix::operator-(other));
}

Row Row::operator-() const {
  return Row(Matrix::operator-());
}

Row Row::operator*(double s) const {
  return Row(Matrix::operator*(s));
}

Row Row::operator*(const Matrix& m) const {
  return Row(Matrix::operator*(m));
}

double Row::operator*(const Column& v) const {
  if (!Valid() || !v.Valid()) Fatal("Invalid argument (inner product)");
  if (v.rows != cols) Fatal("Incompatible arguments (inner product)");
  double sum = 0.0;
  for (int j = 0; j < cols; ++j) sum += data[j] * v.data[j];
  return sum;
}

Column Trans(const Row& r) {
  return Column(Trans(static_cast<const Matrix&>(r)));
}

}  // namespace linalg
