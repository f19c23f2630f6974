#include "polytope/Parity.h"

namespace polytope {

int Parity(int n, const int* a) {
  int inversions = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (a[i] > a[j]) ++inversions;
    }
  }
  return inversions & 1;
}

int Parity(int n, const int* a, int v) {
  if (n < 1) return 0;
  if (a[0] > v) return n & 1;
  if (a[n - 1] < v) return 0;
  int lo = 0;
  int hi = n;
  int mid = (lo + hi) / 2;
  while (lo < mid) {
    if (a[mid] < v) {
      lo = mid;
    } else {
      hi = mid;
    }
    mid = (lo + hi) / 2;
  }
  return (n - hi) & 1;
}

int Parity(int n, int k, const int* a) {
  int sum = 0;
  int expected = 0;
  int remainder = n - k;
  for (int i = 0; i < k; ++i) {
    const int d = a[i] - expected;
    if (d > 0) {
      // Moving member i and the k-i-1 members after it ahead of the d
      // non-members just met takes (k-i)*d transpositions.
      sum += (k - i) * d;
      remainder -= d;
      if (remainder <= 0) break;
      expected = a[i];
    }
    ++expected;
  }
  return sum & 1;
}

}  // namespace polytope
