// The exponential integrals Ei and E_n and their inverses. Sections: Ei;
// E_n; inverses.
#include "numeric/ExpIntegral.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"

namespace numeric {

namespace {

// Ei switches from its power series to its asymptotic series here, where the
// smallest asymptotic term (about e^-40) is below double precision.
constexpr double kEiSwitch = 40.0;
// Above this Ei(x) > e^x / x exceeds the double range.
constexpr double kEiOverflow = 720.0;
// Above this e^x overflows.
constexpr double kExpOverflow = 709.0;

constexpr int kMaxTerms = 100000;
constexpr int kMaxNewton = 10000;
constexpr double kRescale = 1e30;

// psi(n) as the series for E_n takes it.
double PsiN(unsigned int n) {
  return n >= 50 ? Di_Gamma(n) : psi(n);
}

}  // namespace

// ---- Ei -------------------------------------------------------------------

double Ei(double x) {
  if (std::isnan(x)) return NaN;
  if (x <= 0.0) return 0.0;
  if (x > kEiOverflow) return INF;
  if (x <= kEiSwitch) {
    // gamma + ln x + sum over k >= 1 of x^k/(k k!). The ratio x/k does not
    // wait for the previous term, so each term costs one dependent
    // multiplication instead of a multiplication and a division.
    double term = 1.0, sum = 0.0;
    for (int k = 1; k < kMaxTerms; ++k) {
      term *= x / k;
      const double next = sum + term / k;
      if (next == sum) break;
      sum = next;
    }
    return static_cast<double>((std::log(x) + sum) + EULER);
  }
  // e^x/x (1 + sum over k >= 1 of k!/x^k), cut at the smallest term. The
  // terms fall until k reaches x, but once one no longer changes the sum no
  // later one can (they are smaller, and rounding is monotone), nor can the
  // smallest one taken off at the cut: the loop ends there with the same sum
  // after some 40 terms instead of x of them.
  double sum = 0.0, term = 1.0;
  for (int k = 1; k < kMaxTerms; ++k) {
    const double prev = term;
    term = term * k / x;
    if (term < prev) {
      const double next = sum + term;
      if (next == sum) break;
      sum = next;
    } else {
      sum -= prev;
      break;
    }
  }
  // Near the top of the range e^x/x is taken as one exponential, so that it
  // overflows only with Ei; below, e^x / x keeps the exponent exact.
  if (x > kExpOverflow) return std::exp(x - std::log(x)) * (1.0 + sum);
  return std::exp(x) * (1.0 + sum) / x;
}

// ---- E_n ------------------------------------------------------------------

double EnSeries(double x, unsigned int n) {
  if (std::isnan(x) || x < 0.0) return NaN;
  if (x == 0.0) return n > 1 ? 1.0 / (n - 1.0) : INF;
  if (n == 0) return std::exp(-x) / x;
  // -sum over i of f_i/(i - n + 1), f_i = (-x)^i/i!, with the term
  // f_(n-1) (ln x - psi(n)) in place of the pole at i = n - 1.
  const double lnX = std::log(x);
  double sum = 0.0, f = 1.0;
  for (int i = 0; i < kMaxTerms; ++i) {
    if (i > 0) f = f * -x / i;
    const double gap = static_cast<double>(i) - n + 1.0;
    const double term = gap == 0.0 ? f * (lnX - PsiN(n)) : f / gap;
    const double next = sum + term;
    if (next == sum || !std::isfinite(next)) {
      sum = next;
      break;
    }
    sum = next;
  }
  return -sum;
}

double EnCf(double x, unsigned int n) {
  if (std::isnan(x) || !(x > 0.0)) return NaN;
  if (x == INF) return 0.0;
  // e^-x / (x + n - 1 n/(x + n + 2 - 2 (n + 1)/(x + n + 4 - ...)))
  const double nn = n;
  double a0 = 1.0, b0 = x + nn;
  double b = x + nn + 2.0;
  double a1 = b, b1 = b * b0 - nn;
  auto convergent = [](double p, double q) { return q == 0.0 ? 0.0 : p / q; };
  double c2 = convergent(a0, b0), c1 = convergent(a1, b1), c = c1;
  for (int k = 2; k < kMaxTerms; ++k) {
    const double ak = -k * (k + nn - 1.0);
    b += 2.0;
    const double an = b * a1 + ak * a0, bn = b * b1 + ak * b0;
    a0 = a1, b0 = b1, a1 = an, b1 = bn;
    c = convergent(a1, b1);
    if (std::fabs(b1) > kRescale) {
      a0 /= b1, b0 /= b1, a1 = c, b1 = 1.0;
    }
    if (b1 != 0.0 && (c == c1 || c == c2)) break;
    if (std::isnan(c)) break;
    c2 = c1, c1 = c;
  }
  return std::exp(-x) * c;
}

double En(double x, unsigned int n) {
  if (std::isnan(x) || x < 0.0) return NaN;
  if (x == 0.0) return n > 1 ? 1.0 / (n - 1.0) : INF;
  if (n == 0) return std::exp(-x) / x;
  if (x > 1.0) return EnCf(x, n);
  return EnSeries(x, n);
}

// ---- Inverses -------------------------------------------------------------

double EiInverse(double y) {
  if (std::isnan(y)) return NaN;
  if (y == INF) return INF;
  const double c = Ei(1.0);
  double x = 1.0;
  if (c > y) {
    // Ei is concave and rising on (0, 1): bracket from the left by halving,
    // then Newton steps rise monotonically to the root.
    double e = c;
    while (e > y) {
      x /= 2;
      if (x == 0.0) return 0.0;
      e = Ei(x);
    }
    for (int i = 0; i < kMaxNewton && y > e; ++i) {
      const double next = x + std::exp(-x) * x * (y - e);
      if (!(next > x)) break;
      x = next;
      e = Ei(x);
    }
    return x;
  }
  // Ei is convex above 1: bracket from the right by doubling, then Newton
  // steps fall monotonically to the root.
  double lo = 1.0, e = c;
  while (e < y) {
    lo = x;
    x *= 2;
    e = Ei(x);
  }
  // Near the top of the double range Ei(x) may overflow; bisect back to a
  // finite value above y so that the Newton step is defined.
  for (int i = 0; i < 200 && e == INF; ++i) {
    const double mid = 0.5 * (lo + x);
    const double em = Ei(mid);
    if (em < y) {
      lo = mid;
    } else {
      x = mid, e = em;
    }
  }
  if (e == INF) return x;  // y lies above every finite Ei(x)
  for (int i = 0; i < kMaxNewton && y < e; ++i) {
    const double next = x + std::exp(-x) * x * (y - e);
    if (!(next < x)) break;
    x = next;
    e = Ei(x);
  }
  return x;
}

double EnInverse(double y, unsigned int n) {
  if (std::isnan(y) || y < 0.0) return NaN;
  if (y == 0.0) return INF;
  if (n >= 2 && y > 1.0 / (n - 1.0)) return -1.0;  // above E_n(0)
  double x = 0.5;
  while (En(x, n) < y) {
    x /= 2;
    if (x == 0.0) return 0.0;
  }
  // E_n is convex and falling: Newton steps rise monotonically to the root.
  auto slope = [n](double at) {
    return n >= 1 ? En(at, n - 1) : std::exp(-at) * (at + 1.0) / (at * at);
  };
  double e = En(x, n);
  for (int i = 0; i < kMaxNewton; ++i) {
    const double next = x + (e - y) / slope(x);
    if (!(next > x) || !std::isfinite(next)) break;
    const double en = En(next, n);
    x = next;
    e = en;
    if (!(y < en)) break;
  }
  return x;
}

}  // namespace numeric
