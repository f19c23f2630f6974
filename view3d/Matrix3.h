#pragma once
// The 4×4 homogeneous transform of three-space.
//
// A Matrix3 acts on points as column vectors: (x, y, z) is extended by w = 1,
// multiplied on the left by the matrix and divided by the resulting fourth
// coordinate. Translation lives in column 3; every transform built here keeps
// row 3 at (0, 0, 0, 1).
#include "view3d/Vector3.h"

namespace view3d {

struct Matrix3 {
  // Row-major: m[r][c] is row r, column c.
  double m[4][4];

  // A fresh matrix is the identity, so that it never holds indeterminate values.
  Matrix3() { *this = 1.0; }
  explicit Matrix3(double s) { *this = s; }

  // diag(s, s, s, 1), every other element 0: M = 1 is the identity.
  Matrix3& operator=(double s);

  double& operator()(int r, int c) { return m[r][c]; }
  double operator()(int r, int c) const { return m[r][c]; }
};

// Each of these overwrites the whole matrix; none composes with its old contents.
void Scale(Matrix3& M, double sx, double sy, double sz);
void Translate(Matrix3& M, double tx, double ty, double tz);
// Right-handed rotation about the axis (any non-zero length) by an angle in
// radians: a positive angle about +z turns +x toward +y.
void Rotate(Matrix3& M, const Vector3& axis, double angle);

Matrix3 operator*(const Matrix3& A, const Matrix3& B);

// The transformed point. A fourth coordinate of exactly 0 has no point to
// give: the process writes "t[3] = 0\n" to standard output and ends with
// status 0, as the library's other fatal errors do.
Point3 operator*(const Matrix3& M, const Point3& p);

// "\n", then four rows of " %10.3g" elements, each row ended by "\n".
void Print(const Matrix3& M);

}  // namespace view3d
