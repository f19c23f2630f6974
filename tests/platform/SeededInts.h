#pragma once
// A small linear congruential generator for the rasteriser's randomised
// tests: the same seed gives the same shapes on every machine.
#include <cstdint>

namespace tesra_test {

struct SeededInts {
  uint32_t seed;
  // A number in [lo, hi], for any ints lo <= hi.
  int operator()(int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    const int64_t span = int64_t{hi} - lo + 1;
    return static_cast<int>(lo + static_cast<int64_t>((seed >> 8) % static_cast<uint64_t>(span)));
  }
};

}  // namespace tesra_test
