#include "numeric/Random.h"

#include <cstdlib>

namespace numeric {

namespace {

int StdRand() {
  return std::rand();
}

RandomSourceFn g_source = StdRand;

// The platform generator may deliver more than 15 bits (glibc gives 31);
// only the low 15 take part so that the sequence has the same structure on
// every platform.
inline unsigned Draw15() {
  return static_cast<unsigned>(g_source()) & 0x7FFFu;
}

}  // namespace

double Random() {
  // The two draws are sequenced explicitly: their order is part of the
  // reproducible sequence.
  const unsigned a = Draw15();
  const unsigned b = Draw15();
  // 2^-30 exactly; the sum fits 30 bits, so the product is exact.
  return static_cast<double>((a << 15) | b) * 9.313225746154785e-10;
}

RandomSourceFn SetRandomSource(RandomSourceFn source) {
  RandomSourceFn previous = g_source;
  g_source = source ? source : StdRand;
  return previous;
}

}  // namespace numeric
