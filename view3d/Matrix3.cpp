/*
 * Builds 4×4 homogeneous transforms, multiplies them and applies them to points. Each builder
 * resets its target to the identity, then writes the elements that differ. Because points are
 * columns, (A * B) * p applies B first, then A.
 */
#include "view3d/Matrix3.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace view3d {

Matrix3& Matrix3::operator=(double s) {
  for (auto& row : m)
    for (double& e : row) e = 0;
  m[0][0] = m[1][1] = m[2][2] = s;
  m[3][3] = 1;
  return *this;
}

void Scale(Matrix3& M, double sx, double sy, double sz) {
  M = 1.0;
  M.m[0][0] = sx;
  M.m[1][1] = sy;
  M.m[2][2] = sz;
}

void Translate(Matrix3& M, double tx, double ty, double tz) {
  M = 1.0;
  M.m[0][3] = tx;
  M.m[1][3] = ty;
  M.m[2][3] = tz;
}

void Rotate(Matrix3& M, const Vector3& axis, double angle) {
  const double len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  const double n[3] = {axis.x / len, axis.y / len, axis.z / len};
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  M = 1.0;
  // c·I + (1 − c)·n·nᵀ, then the skew part s·[n]×.
  for (int i = 0; i < 3; ++i) {
    M.m[i][i] = n[i] * n[i] * (1 - c) + c;
    for (int j = i + 1; j < 3; ++j) M.m[i][j] = M.m[j][i] = n[i] * n[j] * (1 - c);
  }
  // The skew part adjusts the symmetric values in place, so it must come after the loop. For axis
  // +z and a quarter turn, c ≈ 0 and s = 1: m[0][1] becomes −1 and m[1][0] becomes 1, taking +x to
  // +y.
  M.m[0][1] -= s * n[2];
  M.m[1][0] += s * n[2];
  M.m[0][2] += s * n[1];
  M.m[2][0] -= s * n[1];
  M.m[1][2] -= s * n[0];
  M.m[2][1] += s * n[0];
}

Matrix3 operator*(const Matrix3& A, const Matrix3& B) {
  Matrix3 C;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += A.m[i][k] * B.m[k][j];
      C.m[i][j] = sum;
    }
  return C;
}

Point3 operator*(const Matrix3& M, const Point3& p) {
  double t[4];
  for (int i = 0; i < 4; ++i)
    t[i] = ((M.m[i][0] * p.x + M.m[i][1] * p.y) + M.m[i][2] * p.z) + M.m[i][3];
  // With row 3 at (0, 0, 0, 1), t[3] is 1 and the division changes nothing.
  if (t[3] == 0) {
    std::printf("t[3] = 0\n");
    std::exit(0);
  }
  return {t[0] / t[3], t[1] / t[3], t[2] / t[3]};
}

void Print(const Matrix3& M) {
  std::printf("\n");
  for (const auto& row : M.m) {
    for (double e : row) std::printf(" %10.3g", e);
    std::printf("\n");
  }
}

}  // namespace view3d
