#pragma once
// Parities of permutations, as 0 (even) or 1 (odd).

namespace polytope {

// Parity of the number of inversions of a[0..n-1] (pairs i < j with
// a[i] > a[j]).
int Parity(int n, const int* a);

// Parity of the number of entries greater than v in the strictly increasing
// list a[0..n-1], found by bisection; v must not be an entry. 0 for n < 1.
int Parity(int n, const int* a, int v);

// Parity of the permutation of 0..n-1 that places the k members of the
// strictly increasing list a[0..k-1] first, in order, and the others after
// them, in order.
int Parity(int n, int k, const int* a);

}  // namespace polytope
