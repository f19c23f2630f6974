// The confluent hypergeometric function 1F1.
#include "numeric/Hypergeometric.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"

namespace numeric {

namespace {

// Where the sum stays finite the terms peak near k = x (or sqrt(a x)) and
// settle a few thousand terms later; the cap only guards against a runaway.
constexpr int kMaxTerms = 1000000;

bool NonPositiveInteger(double b) {
  return b <= 0.0 && b == std::floor(b);
}

}  // namespace

double Kummer1F1(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x) || NonPositiveInteger(b)) return NaN;
  double term = 1.0, sum = 0.0;
  for (int k = 0; k < kMaxTerms; ++k) {
    const double next = sum + term;
    if (next == sum || !std::isfinite(next)) {
      sum = next;
      break;
    }
    sum = next;
    term = term * (k + a) * x / (k + b) / (k + 1);
  }
  return sum;
}

double Hyper1F1(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x) || NonPositiveInteger(b)) return NaN;
  if (a == b) return std::exp(x);
  if (a == 0.0 || x == 0.0) return 1.0;
  if (a <= b - a) return Kummer1F1(a, b, x);
  // Kummer's transformation: the series in b - a is the shorter one.
  return std::exp(x) * Kummer1F1(b - a, b, -x);
}

double Ser1F1Peak(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return NaN;
  // The largest k whose term ratio (a + k) x/((b + k)(k + 1)) is at least 1:
  // the upper root of k^2 + (b + 1 - x) k + b - a x = 0.
  const double d = x - 1.0 - b;
  const double disc = d * d - 4.0 * (b - x * a);
  if (disc >= 0.0 && d + std::sqrt(disc) > 0.0) return std::ceil((d + std::sqrt(disc)) / 2.0);
  return 0.0;
}

double Ser1F1(double a, double b, double x) {
  // The start term needs ln x and the log-gammas of a and b.
  if (!(x > 0.0) || !(a > 0.0) || !(b > 0.0)) return NaN;
  const double k0 = Ser1F1Peak(a, b, x);
  const double peak = std::exp(k0 * std::log(x) + lnGammaF(k0 + a) - lnGammaF(a) -
                               lnGammaF(k0 + b) + lnGammaF(b) - lnGammaF(k0 + 1.0));
  double sum = peak;
  double up = peak, k = k0;    // the term of index k
  double down = peak, j = k0;  // the term of index j
  for (int i = 0; i < kMaxTerms; ++i) {
    const double before = sum;
    up = up * (a + k) * x / ((b + k) * (k + 1.0));
    k += 1.0;
    sum += up;
    if (j >= 1.0) {
      down = down / ((a + j - 1.0) * x / ((b + j - 1.0) * j));
      j -= 1.0;
      sum += down;
    }
    if (sum == before || !std::isfinite(sum)) break;
  }
  return sum;
}

}  // namespace numeric
