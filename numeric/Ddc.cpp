// (1 - e^-x)/x and its derivative.
#include "numeric/Ddc.h"

#include <cmath>

#include "numeric/Constants.h"

namespace numeric {

namespace {

// Below this e^-x overflows while the results stay finite for a while; there
// e^-x dwarfs the other terms and the logarithmic forms take over.
constexpr double kFarLeft = -700.0;
constexpr int kMaxTerms = 100;

}  // namespace

double Ddc(double x) {
  if (std::isnan(x)) return NaN;
  if (x == -INF) return INF;
  if (x < kFarLeft) return std::exp(-x - std::log(-x));  // e^-x / -x
  if (std::fabs(x) > 0.5) return (1.0 - std::exp(-x)) / x;
  // sum over k >= 0 of (-x)^k/(k + 1)!
  double sum = 0.0, term = 1.0;
  for (int k = 0; k < kMaxTerms; ++k) {
    const double next = sum + term;
    if (next == sum) break;
    sum = next;
    term = term * -x / (k + 2);
  }
  return sum;
}

double dDdc(double x) {
  if (std::isnan(x)) return NaN;
  if (x == INF) return 0.0;
  if (x == -INF) return -INF;
  if (x < kFarLeft) return -std::exp(-x + std::log(-1.0 - x) - 2.0 * std::log(-x));
  if (std::fabs(x) > 1.0) return ((1.0 + x) * std::exp(-x) - 1.0) / (x * x);
  // -sum over k >= 0 of (-x)^k/(k! (k + 2))
  double sum = 0.0, term = 1.0;
  for (int k = 0; k < kMaxTerms; ++k) {
    const double next = sum + term / (k + 2);
    if (next == sum) break;
    sum = next;
    term = term * -x / (k + 1);
  }
  return -sum;
}

}  // namespace numeric
