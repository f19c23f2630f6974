#pragma once
// Exact colexicographic ranks of subsets of at most 32 positions, the order
// in which Combo::operator++ enumerates them. The builders number faces by
// these ranks, so a face finds its facets' numbers without a search.
#include <cstdint>

namespace polytope {

// The rank of the set `bits` among the subsets of the same size:
// sum over its members c_0 < c_1 < ... of C(c_r, r+1).
std::uint64_t ColexRank(std::uint32_t bits);

}  // namespace polytope
