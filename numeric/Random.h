#pragma once
// The uniform variate every other generator of the library draws from.

namespace numeric {

// A source of pseudo-random integers in 0..32767, called like std::rand.
using RandomSourceFn = int (*)();

// Uniform double in [0, 1 - 2^-30] with resolution 2^-30, built from two
// consecutive 15-bit draws of the source (the first is the high half). It can
// be exactly 0 and never reaches 1. The library never seeds the source:
// callers seed std::rand with std::srand.
double Random();

// Replaces the integer source behind Random() (std::rand by default) and
// returns the previous one; a null argument restores std::rand. Values of
// any range are reduced to their low 15 bits. Meant for tests that need a
// scripted sequence of draws.
RandomSourceFn SetRandomSource(RandomSourceFn source);

}  // namespace numeric
