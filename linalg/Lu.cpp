/*
 * Reduces a square matrix to triangular factors and uses them for the determinant and the inverse.
 * det and Inv work on a copy, run Factor once and go on only if it succeeds. The permutation that
 * Factor fills must stay with the factored matrix, since Solve and the diagonal product in det
 * find their rows through it.
 */
#include "linalg/Lu.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/Fatal.h"

namespace linalg {

bool Factor(Matrix& a, int* perm) {
  const int n = a.rows;
  for (int i = 0; i < n; ++i) perm[i] = i;
  for (int i = 0; i < n; ++i) {
    // The candidate's scale comes from what is left of its row at this
    // step, not from the unreduced matrix; ties keep the earlier candidate.
    int best = i;
    double bestScale = 0.0;
    for (int j = i; j < n; ++j) {
      const double* row = a[perm[j]];
      if (row[i] == 0.0) continue;
      double rowMax = 0.0;
      for (int k = i; k < n; ++k) {
        const double v = std::fabs(row[k]);
        if (v > rowMax) rowMax = v;
      }
      // rowMax is at least |row[i]|, which is not 0 here, so the division is defined. Of the rows
      // (1, 100) and (1, 2) the second wins, with 0.5 against 0.01.
      const double scaled = std::fabs(row[i]) / rowMax;
      if (scaled > bestScale) {
        best = j;
        bestScale = scaled;
      }
    }
    // An unchanged best means either that row i won or that no candidate was found; only the
    // latter leaves bestScale at 0.
    if (best != i) {
      const int t = perm[i];
      perm[i] = perm[best];
      perm[best] = t;
    } else if (bestScale == 0.0) {
      return false;
    }
    const double* pivotRow = a[perm[i]];
    for (int j = i + 1; j < n; ++j) {
      double* row = a[perm[j]];
      const double m = row[i] / pivotRow[i];
      // The multiplier takes the place of the eliminated element, so the update below has to start
      // at column i + 1.
      row[i] = m;
      for (int k = i + 1; k < n; ++k) row[k] = row[k] - pivotRow[k] * m;
    }
  }
  return true;
}

double Sign(int n, const int* perm) {
  double s = 1.0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (perm[i] > perm[j]) s = -s;
    }
  }
  return s;
}

bool Solve(const Matrix& a, const int* perm, double* x, double* b) {
  const int n = a.rows;
  for (int i = 0; i < n; ++i) {
    const double* row = a[perm[i]];
    double sum = 0.0;
    for (int j = 0; j < i; ++j) sum += row[j] * x[j];
    x[i] = b[perm[i]] - sum;
  }
  // Back substitution runs in place: x[i] still holds the forward result, while the elements after
  // it are already final.
  for (int i = n - 1; i >= 0; --i) {
    const double* row = a[perm[i]];
    double sum = 0.0;
    for (int j = i + 1; j < n; ++j) sum += row[j] * x[j];
    x[i] = (x[i] - sum) / row[i];
  }
  return true;
}

double det(const Matrix& a) {
  if (a.rows != a.cols) Fatal("Invalid argument det(Matrix)");
  const int n = a.rows;
  Matrix lu(a);
  std::vector<int> perm(static_cast<std::size_t>(n));
  if (!Factor(lu, perm.data())) return 0.0;
  double d = Sign(n, perm.data());
  // L has a unit diagonal, so only the diagonal of U and the sign of the row order enter the
  // product.
  for (int i = 0; i < n; ++i) d *= lu[perm[i]][i];
  return d;
}

Matrix Inv(const Matrix& a) {
  if (!a.Valid()) Fatal("Invalid argument (Inv)");
  if (a.rows != a.cols) Fatal("Matrix to be inverted must be square");
  const int n = a.rows;
  std::vector<int> perm(static_cast<std::size_t>(n));
  std::vector<double> x(static_cast<std::size_t>(n));
  std::vector<double> b(static_cast<std::size_t>(n));
  Matrix lu(a);
  if (!Factor(lu, perm.data())) {
    std::printf("Failed to invert matrix\n");
    return Matrix();
  }
  Matrix result(n, n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) b[j] = 0.0;
    // Stored rows never move, so the unit vector needs no permuting; its solution is column i of
    // the inverse.
    b[i] = 1.0;
    Solve(lu, perm.data(), x.data(), b.data());
    for (int j = 0; j < n; ++j) result[j][i] = x[j];
  }
  return result;
}

}  // namespace linalg
