// The normal integral and the functions built on it.
#include "numeric/NormalIntegral.h"

#include <cmath>

#include "numeric/Constants.h"

namespace numeric {

namespace {

// Beyond this an argument counts as infinite (the double just below 1e30).
constexpr double kZInfinite = 9.999999999999999e+29;

// The series and the continued fraction meet here: the fraction keeps full
// relative accuracy in the small upper tail, the series needs few terms near 0.
constexpr double kUpperSwitch = 2.32;
constexpr double kLowerSwitch = 3.5;

// Both expansions settle in under 200 terms for every x that reaches them;
// the cap only guards against a cycle of rounding.
constexpr int kMaxTerms = 5000;

// Rescaling keeps the convergents of the fraction inside the double range.
constexpr double kRescale = 1e100;

// The density. Far out the rounding of x^2 would cost x^2 eps of relative
// accuracy (2e-13 at 38), so there the square and the exponential are taken
// in extended precision.
constexpr double kExtendedDensity = 4.0;

double Phi(double x) {
  if (std::fabs(x) <= kExtendedDensity)
    return static_cast<double>(std::exp(-0.5 * x * x) / ROOT2PI);
  const long double X = x;
  return static_cast<double>(std::exp(-0.5L * X * X) / ROOT2PI);
}

}  // namespace

double ZArea(double x, bool upper) {
  if (x == 0.0) return upper ? 0.5 : 0.0;
  if (x == INF) return upper ? 0.0 : 0.5;
  if (x == -INF) return upper ? 1.0 : -0.5;
  if (std::isnan(x)) return NaN;
  x = std::fabs(x);
  if (x >= kZInfinite) return upper ? 0.0 : 0.5;

  const double q = x * x;
  const double phi = Phi(x);
  const double r = phi / x;
  if (!upper && 1.0 - r == 1.0) return 0.5;
  if (upper && r == 0.0) return 0.0;

  if (x > (upper ? kUpperSwitch : kLowerSwitch)) {
    // Q(x) = phi / (x + 1/(x + 2/(x + 3/(x + ...)))) by its convergents N/D.
    double n2 = phi, n1 = phi * x;
    double d2 = x, d1 = q + 1.0;
    auto value = [upper](double v) { return upper ? v : 0.5 - v; };
    double v2 = value(phi / x), v1 = value(n1 / d1), v = v1;
    for (int k = 2; k < kMaxTerms; ++k) {
      const double n = x * n1 + k * n2;
      const double d = x * d1 + k * d2;
      n2 = n1, n1 = n, d2 = d1, d1 = d;
      if (std::fabs(d1) > kRescale) {
        n2 /= d1, n1 /= d1, d2 /= d1, d1 = 1.0;
      }
      v = value(n1 / d1);
      if (v == v1 || v == v2) break;
      v2 = v1, v1 = v;
    }
    return v;
  }

  // P(0 <= Z <= x) = phi (x + x^3/3 + x^5/(3 5) + ...).
  double s = phi * x, term = phi * x;
  for (int j = 3; j < 2 * kMaxTerms; j += 2) {
    term = term * q / j;
    const double next = s + term;
    if (next == s) break;
    s = next;
  }
  return upper ? 0.5 - s : s;
}

double ZPdf(double z) {
  return Phi(z);
}

double ZTail(double z) {
  return z < 0 ? 0.5 + ZArea(-z, false) : ZArea(z, true);
}

double ZCdf(double z) {
  return ZTail(-z);
}

double erf(double x) {
  const double y = static_cast<double>(ROOT2 * x);
  return x < 0 ? -2.0 * ZArea(-y, false) : 2.0 * ZArea(y, false);
}

double erfc(double x) {
  const double y = static_cast<double>(ROOT2 * x);
  return x < 0 ? 1.0 + 2.0 * ZArea(-y, false) : 2.0 * ZArea(y, true);
}

double ZUprPct(double alpha) {
  if (std::isnan(alpha)) return NaN;
  if (alpha <= 0.0) return alpha == 0.0 ? INF : NaN;
  if (alpha >= 1.0) return alpha == 1.0 ? -INF : NaN;
  const double s = alpha <= 0.5 ? 1.0 : -1.0;
  const double p = alpha <= 0.5 ? alpha : 1.0 - alpha;

  // Newton steps on the tail, which is convex on z >= 0: from any start left
  // of the root the iterates rise monotonically to it, and the loop ends
  // when double arithmetic makes no more progress. Starting from 0 that takes
  // up to z^2/2 steps (700 for the smallest tails), so the start is a
  // classical rational approximation (error below 4.5e-4) moved 1e-3 to the
  // left, and 0 when that is not left of the root. The density factor is
  // taken in extended precision so that it does not overflow for tails near
  // the double underflow.
  double z = 0.0, t = 0.5;
  {
    const double r = std::sqrt(-2.0 * std::log(p));
    const double guess = r - (2.515517 + r * (0.802853 + r * 0.010328)) /
                                 (1.0 + r * (1.432788 + r * (0.189269 + r * 0.001308)));
    const double start = guess - 1e-3;
    if (start > 0.0) {
      const double tail = ZTail(start);
      if (tail >= p) z = start, t = tail;
    }
  }
  for (int i = 0; i < kMaxTerms; ++i) {
    const double zPrev = z, tPrev = t;
    const double step =
        static_cast<double>((t - p) * ROOT2PI * std::exp(0.5L * static_cast<long double>(z) * z));
    z = z + step;
    if (!std::isfinite(z)) return s * zPrev;
    t = ZTail(z);
    if (!(z > zPrev && t < tPrev)) break;
  }
  return s * z;
}

}  // namespace numeric
