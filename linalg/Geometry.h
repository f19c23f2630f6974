#pragma once
// Vector geometry of n-space on Column vectors: inner products and lengths,
// the projector onto the plane of two vectors, the generator of rotation in
// that plane, and the rotation itself.
//
// The length n is always the row count of the first argument; the second
// must have at least n elements, which is not checked. The two vectors of a
// plane must be linearly independent (otherwise Project, Q and Rotate divide
// by zero). Angles are in radians.
#include "linalg/Matrix.h"

namespace linalg {

// Sum of u[i] * v[i] over the rows of u.
double InnerProd(const Column& u, const Column& v);

// Squared Euclidean length.
double abs2(const Column& u);

// Euclidean length.
double abs(const Column& u);

// The n x n orthogonal projector onto span{u, v}: P u = u, P v = v, and
// P x = 0 for x orthogonal to both. Symmetric in u and v.
Matrix Project(const Column& u, const Column& v);

// The n x n skew-symmetric generator of rotation in the u-v plane,
// (v u^T - u v^T) / area. With e1 along u and e2 the unit vector of the
// plane orthogonal to u on v's side, Q e1 = e2 and Q e2 = -e1. Neither u nor
// v need be unit or orthogonal.
Matrix Q(const Column& u, const Column& v);

// The rotation by theta in the plane of u and v that turns u toward v and
// leaves the orthogonal complement fixed: I + sin(theta) Q + (cos(theta) - 1) P.
Matrix Rotate(double theta, const Column& u, const Column& v);

}  // namespace linalg
