#pragma once
// Small builders for the matrix tests: a matrix or column from a list of
// elements in row-major order, and a closeness check with a message.
#include <cmath>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "linalg/linalg.h"

namespace tesra_test {

inline linalg::Matrix Mat(int r, int c, std::initializer_list<double> values) {
  linalg::Matrix m(r, c);
  int k = 0;
  for (double v : values) m.data[k++] = v;
  return m;
}

inline linalg::Column Col(std::initializer_list<double> values) {
  linalg::Column v(static_cast<int>(values.size()));
  int k = 0;
  for (double x : values) v[k++] = x;
  return v;
}

inline linalg::Row RowOf(std::initializer_list<double> values) {
  linalg::Row v(static_cast<int>(values.size()));
  int k = 0;
  for (double x : values) v[k++] = x;
  return v;
}

inline linalg::Matrix Identity(int n) {
  linalg::Matrix m(n, n);
  m = 1.0;
  return m;
}

// Same shape and every element within tol.
inline ::testing::AssertionResult Near(const linalg::Matrix& a, const linalg::Matrix& b,
                                       double tol) {
  if (a.rows != b.rows || a.cols != b.cols) {
    return ::testing::AssertionFailure()
           << "shapes " << a.rows << "x" << a.cols << " and " << b.rows << "x" << b.cols;
  }
  for (int i = 0; i < a.rows; ++i) {
    for (int j = 0; j < a.cols; ++j) {
      const double d = std::fabs(a[i][j] - b[i][j]);
      if (!(d <= tol)) {
        return ::testing::AssertionFailure()
               << "element (" << i << ", " << j << "): " << a[i][j] << " vs " << b[i][j];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tesra_test
