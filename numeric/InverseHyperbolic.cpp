// Inverse hyperbolic functions.
//
// The textbook logarithms ln(sqrt(x^2 + 1) + x) and friends overflow in x^2
// above 1e154 and lose all accuracy near 0 (asinh(1e-17) would be 0); these
// are the same logarithms rearranged around log1p, exact to a few ulps over
// the whole range.
#include "numeric/InverseHyperbolic.h"

#include <cmath>

#include "numeric/Constants.h"

namespace numeric {

namespace {

constexpr double kLn2 = 0.6931471805599453;
// Above this x^2 + 1 is x^2 in double arithmetic.
constexpr double kBig = 1e8;

}  // namespace

double asinh(double x) {
  const double a = std::fabs(x);
  double r;
  if (a > kBig) {
    r = std::log(a) + kLn2;
  } else {
    // ln(a + sqrt(a^2 + 1)) = log1p(a + a^2 / (1 + sqrt(a^2 + 1))).
    r = std::log1p(a + a * a / (1.0 + std::sqrt(a * a + 1.0)));
  }
  return std::copysign(r, x);  // keeps -0 and passes NaN through
}

double acosh(double x) {
  if (!(x >= 1.0)) return NaN;
  if (x > kBig) return std::log(x) + kLn2;
  // ln(x + sqrt(x^2 - 1)) with t = x - 1: log1p(t + sqrt(2t + t^2)).
  const double t = x - 1.0;
  return std::log1p(t + std::sqrt(2.0 * t + t * t));
}

double atanh(double x) {
  const double a = std::fabs(x);
  if (a > 1.0) return NaN;
  if (std::isnan(x)) return NaN;
  if (a == 1.0) return x > 0 ? INF : -INF;
  // 1/2 ln((1 + a)/(1 - a)) = 1/2 log1p(2a/(1 - a)).
  const double c = 0.5 * std::log1p(2.0 * a / (1.0 - a));
  return std::copysign(c, x);
}

}  // namespace numeric
