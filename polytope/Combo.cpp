/*
 * Works on subsets held in one 32-bit word: steps to the next subset of equal size, converts
 * between a subset and its rank, and computes parities and text. An enumeration starts at Initial
 * and advances with ++ until size is -1. The size limits membership tests, stepping, ranking and
 * printing, while Set, Clear, K and the union and difference operators work on the whole word.
 */
#include "polytope/Combo.h"

#include <cstdio>
#include <cstdlib>

#include "numeric/Gamma.h"

namespace polytope {

namespace {

constexpr int kMaxPositions = 32;

// Positions that exist in c: at most 32, none when size is negative.
int Positions(const Combo& c) {
  if (c.size < 0) return 0;
  return c.size < kMaxPositions ? c.size : kMaxPositions;
}

// Truncates toward zero; values beyond the int range (which only nonsense
// ranks produce) are clamped instead of being undefined.
int Truncate(double x) {
  // The negated comparison also catches NaN, which becomes 0.
  if (!(x > -2147483648.0)) return x != x ? 0 : -2147483647 - 1;
  if (!(x < 2147483648.0)) return 2147483647;
  return static_cast<int>(x);
}

// C(n, k) truncated to int, as the ranking sums use it; n is at most 32 here,
// so the value fits.
int Binomial(int n, int k) {
  return Truncate(numeric::BinCof(n, k));
}

char printBuffer[100];
char binPrintBuffer[100];

}  // namespace

// clang-format off
std::uint32_t Mask[32] = {
    0x00000000u, 0x00000001u, 0x00000003u, 0x00000007u, 0x0000000Fu, 0x0000001Fu, 0x0000003Fu,
    0x0000007Fu, 0x000000FFu, 0x000001FFu, 0x000003FFu, 0x000007FFu, 0x00000FFFu, 0x00001FFFu,
    0x00003FFFu, 0x00007FFFu, 0x0000FFFFu, 0x0001FFFFu, 0x0003FFFFu, 0x0007FFFFu, 0x000FFFFFu,
    0x001FFFFFu, 0x003FFFFFu, 0x007FFFFFu, 0x00FFFFFFu, 0x01FFFFFFu, 0x03FFFFFFu, 0x07FFFFFFu,
    0x0FFFFFFFu, 0x1FFFFFFFu, 0x3FFFFFFFu, 0x7FFFFFFFu};
// clang-format on

InitMask::InitMask() {
  Mask[0] = 0;
  for (int i = 1; i < 32; ++i) Mask[i] = 2 * Mask[i - 1] + 1;
}

bool Combo::operator[](int i) const {
  // A size above 32 is possible, so the last test is what keeps the shift defined.
  if (i < 0 || i >= size || i >= kMaxPositions) return false;
  return (bits >> i) & 1u;
}

Combo& Combo::Set(int i) {
  if (i >= 0 && i < kMaxPositions) bits |= 1u << i;
  return *this;
}

Combo& Combo::Clear(int i) {
  if (i >= 0 && i < kMaxPositions) bits &= ~(1u << i);
  return *this;
}

Combo& Combo::operator+=(const Combo& other) {
  bits |= other.bits;
  return *this;
}

Combo& Combo::operator-=(const Combo& other) {
  bits &= ~other.bits;
  return *this;
}

Combo Combo::operator+(const Combo& other) const {
  return Combo(0, bits | other.bits);
}

Combo Combo::operator-(const Combo& other) const {
  return Combo(0, bits & ~other.bits);
}

Combo& Combo::operator++() {
  const int n = Positions(*this);
  int i = 0;
  while (i < n && !(*this)[i]) ++i;
  int j = i + 1;
  while (j < n && (*this)[j]) ++j;
  // Without a member, or with the lowest run reaching the top position, there is no successor. A
  // finished set has no positions, so a further ++ leaves it finished. Otherwise j is at most 31,
  // which keeps the shift and the Mask lookup in range: for size 4, 0b0110 gives i = 1, j = 3 and
  // becomes 0b1001.
  if (i >= n || j >= n) {
    size = -1;
    bits = 0;
    return *this;
  }
  // The run of members i..j-1 moves: its top member to j, the rest to the bottom.
  bits = (bits & ~Mask[j]) | (1u << j) | Mask[j - i - 1];
  return *this;
}

Combo Combo::operator++(int) {
  Combo before = *this;
  ++*this;
  return before;
}

Combo Initial(int n, int k) {
  // Mask ends at entry 31, hence the upper limit on k.
  return Combo(n, (k >= 1 && k <= 31) ? Mask[k] : 0u);
}

int K(const Combo& c) {
  int k = 0;
  // Each step removes the lowest set bit.
  for (std::uint32_t b = c.bits; b; b &= b - 1) ++k;
  return k;
}

int Index(const Combo& c) {
  const int n = Positions(c);
  int m = 0;
  int b = 1;
  for (int j = 0; j < n; ++j) {
    if (c[j]) {
      ++m;
    } else if (m >= 1) {
      // The sum counts c itself and the subsets after it. For size 4 and 0b0110, position 3 adds
      // C(3,1) = 3, so b is 4 and the rank is 6 - 4 = 2.
      b += Binomial(j, m - 1);
    }
  }
  return Truncate(numeric::BinCof(n, m) - b);
}

Combo Index(int n, int k, int r) {
  Combo c(n, 0);
  const int positions = n < 0 ? 0 : (n < kMaxPositions ? n : kMaxPositions);
  // t is the number of subsets after rank r. With n = 4, k = 2, r = 2 it starts at 3; position 3
  // uses up C(3,1) = 3, then positions 2 and 1 are taken, giving 0b0110.
  int t = Truncate(numeric::BinCof(positions, k) - static_cast<double>(r) - 1);
  int m = k - 1;
  for (int j = positions - 1; j >= 0 && m >= 0; --j) {
    const int count = Binomial(j, m);
    if (count > t) {
      c.Set(j);
      --m;
    } else {
      t -= count;
    }
  }
  return c;
}

std::uint32_t Expand(int a, unsigned long m) {
  std::uint32_t result = 0;
  for (int bit = 0; a != 0; ++bit) {
    // Tested before the shift, which is undefined for 32.
    if (bit >= kMaxPositions) std::exit(0);
    const std::uint32_t w = 1u << bit;
    if (m & w) {
      if (a & 1) result |= w;
      a >>= 1;  // arithmetic: a negative a never reaches 0
    }
  }
  return result;
}

int sgn(const Combo& c, int i) {
  if (i < 0) i = 0;
  if (i >= kMaxPositions) return 0;
  return K(Combo(0, c.bits >> i)) & 1;
}

int sgn(int n, Combo c) {
  int sum = 0;
  int nonMembers = 0;
  for (int i = 0; i < n; ++i) {
    if (c[i]) {
      sum += nonMembers;
    } else {
      ++nonMembers;
    }
  }
  return sum & 1;
}

const char* Print(const Combo& c) {
  const int n = Positions(c);
  int used = 0;
  printBuffer[0] = '\0';
  for (int i = 0; i < n; ++i) {
    if (c[i]) {
      // All 32 positions take 10 * 2 + 22 * 3 = 86 characters, so the buffer always suffices.
      used += std::snprintf(printBuffer + used, sizeof printBuffer - used, " %d", i);
    }
  }
  return printBuffer;
}

const char* BinPrint(const Combo& c) {
  const int n = Positions(c);
  for (int i = 0; i < n; ++i) binPrintBuffer[i] = c[i] ? '1' : '0';
  binPrintBuffer[n] = '\0';
  return binPrintBuffer;
}

}  // namespace polytope
