// Classification by bit pattern, double limits and the integer power.
#include "numeric/FloatingPoint.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "numeric/Constants.h"

namespace numeric {

namespace {

constexpr std::uint64_t kSign = 0x8000000000000000ull;
constexpr std::uint64_t kExponent = 0x7FF0000000000000ull;

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

}  // namespace

bool IsZero(double x) {
  return (Bits(x) & ~kSign) == 0;
}
bool IsPos(double x) {
  return (Bits(x) & kSign) == 0 && !IsZero(x);
}
bool IsNeg(double x) {
  return (Bits(x) & kSign) != 0 && !IsZero(x);
}
bool IsINF(double x) {
  return (Bits(x) & ~kSign) == kExponent;
}
bool IsNaN(double x) {
  return (Bits(x) & ~kSign) > kExponent;
}

double GetDblMin() {
  return DBL_MIN;
}

// HUGE_VAL is infinite on every platform we build for, and a limit that
// compares equal to INF is of no use to a caller, so this is the largest
// finite double.
double GetDblMax() {
  return DBL_MAX;
}

double bpow(double x, int n) {
  // |INT_MIN| does not fit an int.
  unsigned long long m = n < 0 ? 0ull - static_cast<unsigned long long>(static_cast<long long>(n))
                               : static_cast<unsigned long long>(n);
  double r = 1.0;
  while (m > 0) {
    if (m & 1u) r *= x;
    m >>= 1;
    if (m > 0) x *= x;
  }
  if (n >= 0) return r;
  return r == 0.0 ? NaN : 1.0 / r;
}

}  // namespace numeric
