/*
 * Builds the rotation in the plane of two vectors from their inner products. InnerProd and abs2
 * supply the three numbers from which Project and Q each work out their own scale, and Rotate
 * combines the two resulting matrices. No state is kept between calls.
 */
#include "linalg/Geometry.h"

#include <cmath>

namespace linalg {

double InnerProd(const Column& u, const Column& v) {
  double sum = 0.0;
  for (int i = 0; i < u.rows; ++i) sum += u[i] * v[i];
  return sum;
}

double abs2(const Column& u) {
  double sum = 0.0;
  for (int i = 0; i < u.rows; ++i) sum += u[i] * u[i];
  return sum;
}

double abs(const Column& u) {
  return std::sqrt(abs2(u));
}

Matrix Project(const Column& u, const Column& v) {
  const int n = u.rows;
  const double A = abs2(u);
  const double B = abs2(v);
  const double C = InnerProd(u, v);
  // The squared area of the parallelogram of u and v: for u = (1, 0) and v = (1, 1) it is 1 * 2 -
  // 1 * 1 = 1.
  const double D = A * B - C * C;
  const double a = A / D;
  const double b = B / D;
  const double c = C / D;
  Matrix p(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      p[i][j] = v[j] * (v[i] * a) + u[j] * (u[i] * b) - c * (u[j] * v[i] + u[i] * v[j]);
    }
  }
  return p;
}

Matrix Q(const Column& u, const Column& v) {
  const int n = u.rows;
  const double A = abs2(u);
  const double B = abs2(v);
  const double C = InnerProd(u, v);
  const double k = 1.0 / std::sqrt(A * B - C * C);
  Matrix q(n, n);
  for (int i = 0; i < n; ++i) {
    q[i][i] = 0.0;
    for (int j = 0; j < i; ++j) {
      const double e = (v[i] * u[j] - u[i] * v[j]) * k;
      q[i][j] = e;
      q[j][i] = -e;
    }
  }
  return q;
}

Matrix Rotate(double theta, const Column& u, const Column& v) {
  const Matrix t1 = Q(u, v) * std::sin(theta);
  const Matrix t2 = Project(u, v) * (std::cos(theta) - 1.0);
  Matrix r = t2 + t1;
  r += 1.0;
  return r;
}

}  // namespace linalg
