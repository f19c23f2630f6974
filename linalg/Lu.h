#pragma once
// LU factorization with scaled partial pivoting, triangular solution,
// determinant and inverse of a square Matrix.
//
// The factorization works in place and never moves rows: perm[k] names the
// stored row that plays logical row k. After a successful Factor, stored
// row perm[k] holds L(k, 0..k-1) (the unit diagonal of L is not stored)
// followed by U(k, k..n-1). A pivot candidate is rejected only when it is
// exactly 0; there are no tolerances.
#include "linalg/Matrix.h"

namespace linalg {

// Factors the n x n matrix a (n = a.rows) in place; perm needs room for n
// ints. Returns false when some column has no non-zero pivot (the matrix is
// singular and left partly reduced). Checks nothing.
bool Factor(Matrix& a, int* perm);

// +1 for an even permutation of 0..n-1, -1 for an odd one.
double Sign(int n, const int* perm);

// Solves A x = b for the matrix A that Factor turned into a. b is indexed by
// stored row and only read; x and b must be different arrays of n doubles.
// Always returns true.
bool Solve(const Matrix& a, const int* perm, double* x, double* b);

// The determinant; a is not changed. A singular matrix gives 0, the empty
// matrix 1. A matrix that is not square ends the process.
double det(const Matrix& a);

// The inverse of a valid square matrix. A singular matrix is not an error:
// "Failed to invert matrix\n" is written to standard output and the result
// is an empty matrix.
Matrix Inv(const Matrix& a);

}  // namespace linalg
