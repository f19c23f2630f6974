#include "linalg/Column.h"

#include "linalg/Row.h"

namespace linalg {

// Each operator runs the checked Matrix operation and hands its storage to
// the Column it returns, so the messages are those of Matrix.

void Column::Zero() {
  if (data == nullptr) return;
  for (int i = 0; i < rows; ++i) data[i] = 0.0;
}

Column Column::operator+(const Column& other) const {
  return Column(Matrix::operator+(other));
}

Column Column::operator-(const Column& other) const {
  return Column(Matrix::operator-(other));
}

Column Column::operator-() const {
  return Column(Matrix::operator-());
}

Column Column::operator*(double s) const {
  return Column(Matrix::operator*(s));
}

Matrix Column::operator*(const Row& r) const {
  return Matrix::operator*(static_cast<const Matrix&>(r));
}

Row Trans(const Column& v) {
  return Row(Trans(static_cast<const Matrix&>(v)));
}

}  // namespace linalg
