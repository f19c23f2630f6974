#pragma once
// Subsets of at most 32 positions (axes of the n-cube, vertices of the
// n-simplex) held as bit masks, with the colexicographic successor that the
// builders use to enumerate the faces of one dimension, the ranking of
// subsets in that order and two text renderings for diagnostics.
#include <cstdint>

namespace polytope {

// Mask[k] has the low k bits set. The table is filled at compile time, so it
// is usable before any InitMask has run; InitMask only fills in the same
// values again.
extern std::uint32_t Mask[32];

// Fills Mask. Kept because the frame function holds one as a function-local
// static to make the first-frame order explicit.
class InitMask {
 public:
  InitMask();
};

// A set of positions 0 to size-1 (size at most 32); bit i of bits set means
// position i is a member. size -1 marks a finished enumeration.
struct Combo {
  int size;
  std::uint32_t bits;

  Combo() : size(0), bits(0) {}
  Combo(int n, std::uint32_t b) : size(n), bits(b) {}

  // Membership of position i; false outside 0 to size-1.
  bool operator[](int i) const;
  // Set and clear position i (0 to 31; other positions change nothing).
  Combo& Set(int i);
  Combo& Clear(int i);
  // Union and difference; size unchanged.
  Combo& operator+=(const Combo& other);
  Combo& operator-=(const Combo& other);
  // Union and difference as a new set of size 0: only K and sgn(c, i), which
  // read all 32 bits, see its members.
  Combo operator+(const Combo& other) const;
  Combo operator-(const Combo& other) const;
  // The next subset with as many members in colexicographic order (the masks
  // read as numbers increase); after the last, size -1 and bits 0.
  Combo& operator++();
  Combo operator++(int);
};

// The first k-subset of n positions (the low k bits); empty for k <= 0 or
// k >= 32. The usual loop:
//   for (Combo c = Initial(n, k); c.size >= 0; ++c) { ... }
Combo Initial(int n, int k);

// Number of set bits among all 32 bits.
int K(const Combo& c);

// Rank of c among the subsets of its size in the order of operator++, from 0.
int Index(const Combo& c);

// The k-subset of n positions with rank r; the inverse of Index(c) for
// 0 <= r < C(n, k).
Combo Index(int n, int k, int r);

// Deposits the bits of a, lowest first, into the positions of the set bits
// of m, lowest first: Expand(3, 0b1010) is 0b1010, Expand(2, 0b1010) is
// 0b1000. Ends the process with status 0 and no message when m runs out of
// positions before a does (also for negative a).
std::uint32_t Expand(int a, unsigned long m);

// Parity (0 or 1) of the number of set bits at positions i and above.
int sgn(const Combo& c, int i);

// Parity (0 or 1) of the permutation of 0..n-1 that puts the members of c
// first, in order: each member counts the non-members before it.
int sgn(int n, Combo c);

// The members as " %d" each, in increasing order, in a static buffer that
// the next call overwrites.
const char* Print(const Combo& c);

// One '0' or '1' per position, position 0 leftmost, in a static buffer that
// the next call overwrites.
const char* BinPrint(const Combo& c);

}  // namespace polytope
