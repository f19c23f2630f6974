/*
 * Ranks a bit set by adding binomial coefficients from a Pascal triangle that is built once, on
 * first use, and only read afterwards.
 */
#include "polytope/Colex.h"

namespace polytope {

namespace {

// C(m, j) for m, j <= 32, exact in 64 bits.
struct Binomials {
  std::uint64_t c[33][34] = {};
  Binomials() {
    for (int m = 0; m <= 32; ++m) {
      c[m][0] = 1;
      for (int j = 1; j <= m; ++j) c[m][j] = c[m - 1][j - 1] + (j <= m - 1 ? c[m - 1][j] : 0);
    }
  }
};

const Binomials& Table() {
  static const Binomials table;
  return table;
}

}  // namespace

std::uint64_t ColexRank(std::uint32_t bits) {
  const Binomials& b = Table();
  std::uint64_t rank = 0;
  int r = 0;
  for (int j = 0; bits; ++j, bits >>= 1) {
    // 0b1010 has members 1 and 3: C(1,1) + C(3,2) = 1 + 3 = 4.
    if (bits & 1u) rank += b.c[j][++r];
  }
  return rank;
}

}  // namespace polytope
