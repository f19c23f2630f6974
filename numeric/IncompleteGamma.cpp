// The incomplete gamma functions, the gamma densities and their percentage
// points. Sections: large-shape forms; series and continued fraction; P and
// Q; densities; percentage points.
#include "numeric/IncompleteGamma.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/NormalIntegral.h"

namespace numeric {

namespace {

// Above this shape the series and the fraction would need O(sqrt(a)) terms
// (a hundred thousand at 1e8, and never ending near a = 1e300) and the
// prefactor a ln x - x - lnGamma(a) loses digits to cancellation (20 eps
// a ln a, 3e-9 at 1e6), so P and Q come from the uniform asymptotic expansion
// and the densities from Stirling's series, which are exact to double
// precision there.
constexpr double kLargeShape = 1e6;

// The series and fraction settle in about 10 sqrt(a) terms for a up to
// kLargeShape; the cap only guards against a runaway.
constexpr int kMaxTerms = 1000000;

constexpr double kRescale = 1e30;
constexpr int kMaxNewton = 2000;

// lambda - 1 - ln(lambda) for lambda = 1 + mu, without cancellation near 1.
double LogDeficit(double mu) {
  if (std::fabs(mu) < 0.1) {
    // mu^2/2 - mu^3/3 + mu^4/4 - ...
    double sum = 0.0, p = mu * mu;
    for (int k = 2; k < 60; ++k, p *= -mu) {
      const double next = sum + p / k;
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  return mu - std::log1p(mu);
}

// x^a e^-x / Gamma(a) for large a: with lambda = x/a, Stirling's
// Gamma(a) = sqrt(2 pi / a) (a/e)^a e^(1/(12a) - ...) gives
// sqrt(a / (2 pi)) e^(-a (lambda - 1 - ln lambda) - 1/(12a)).
double LargeShapeTerm(double a, double x) {
  const double mu = (x - a) / a;
  return static_cast<double>(std::sqrt(a) / ROOT2PI *
                             std::exp(-a * LogDeficit(mu) - 1.0 / (12.0 * a)));
}

// Q(a, x) for large a by Temme's uniform expansion
// Q = erfc(eta sqrt(a/2))/2 + e^(-a eta^2/2)/sqrt(2 pi a) (c0(eta) + c1(eta)/a),
// with eta^2/2 = lambda - 1 - ln lambda. The omitted c2/a^2 term is below
// 1e-16 of the result for a > 1e6. Near eta = 0 the closed forms of c0 and
// c1 cancel, and their Taylor series take over.
double LargeShapeQ(double a, double x, bool lower) {
  const double mu = (x - a) / a;
  const double deficit = LogDeficit(mu);
  const double eta = std::copysign(std::sqrt(2.0 * deficit), mu);
  double c0, c1;
  if (std::fabs(eta) < 0.01) {
    c0 = -1.0 / 3 +
         eta * (1.0 / 12 +
                eta * (-2.0 / 135 +
                       eta * (1.0 / 864 + eta * (1.0 / 2835 - eta * 1.7875514403292181e-4))));
  } else {
    c0 = 1.0 / mu - 1.0 / eta;
  }
  if (std::fabs(eta) < 0.05) {
    c1 = -1.0 / 540 + eta * (-1.0 / 288 + eta * (1.0 / 378 + eta * (-9.9022633744855967e-4 +
                                                                    eta * 2.0576131687242798e-4)));
  } else {
    c1 = 1.0 / (eta * eta * eta) - 1.0 / (mu * mu * mu) - 1.0 / (mu * mu) - 1.0 / (12.0 * mu);
  }
  const double r =
      static_cast<double>(std::exp(-a * deficit) / (ROOT2PI * std::sqrt(a)) * (c0 + c1 / a));
  const double z = eta * std::sqrt(a);
  return lower ? ZTail(-z) - r : ZTail(z) + r;
}

// The prefactor e^-x x^a / Gamma(a) of the series and the fraction.
double Prefactor(double a, double x) {
  return std::exp(a * std::log(x) - x - lnGammaF(a));
}

}  // namespace

// ---- Series and continued fraction ----------------------------------------

double GammaSer(double a, double x) {
  if (std::isnan(a) || std::isnan(x)) return NaN;
  if (x == 0.0) return 0.0;
  if (a > kLargeShape && x > 0.0) return LargeShapeQ(a, x, true);
  // For a < 1 the series is summed as a times itself, beginning with 1
  // instead of 1/a, and the prefactor takes lnGamma(a + 1) = lnGamma(a) + ln a:
  // 1/a would overflow for subnormal a, and lnGamma(a) ~ -ln a would cancel
  // against the sum's size.
  const bool small = a < 1.0;
  double d = small ? 1.0 : 1.0 / a, sum = d, c = a;
  for (int i = 0; i < kMaxTerms; ++i) {
    c += 1.0;
    d = d * x / c;
    const double next = sum + d;
    if (next == sum || !std::isfinite(next)) {
      sum = next;
      break;
    }
    sum = next;
  }
  if (x > 0.0) {
    if (small) return sum * std::exp(a * std::log(x) - x - lnGammaF(a + 1.0));
    return sum * Prefactor(a, x);
  }
  // Negative x: the platform's pow decides a negative base.
  return std::pow(x, a) * (small ? sum / a : sum) * std::exp(-x) / GammaF(a);
}

double GammaCf(double a, double x) {
  if (a > kLargeShape) return LargeShapeQ(a, x, false);
  // Q = e^-x x^a / Gamma(a) / (x + 1 - a - 1 (1 - a)/(x + 3 - a - 2 (2 - a)/...)).
  double a0 = 1.0, b0 = x + 1.0 - a;
  double b = x + 3.0 - a;
  double a1 = b, b1 = b * b0 + (a - 1.0);
  auto convergent = [](double p, double q) { return q == 0.0 ? 0.0 : p / q; };
  double c2 = convergent(a0, b0), c1 = convergent(a1, b1), c = c1;
  for (int k = 2; k < kMaxTerms; ++k) {
    const double ak = k * (a - k);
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
  return Prefactor(a, x) * c;
}

// ---- P and Q --------------------------------------------------------------

namespace {

// Rounding (and lnGammaF's error) can carry a value just outside [0, 1];
// for x >= 0 the results are probabilities and are held inside (NaN passes
// through). Negative x gives the analytic continuation, which is not.
double Clamp(double p, double x) {
  if (x < 0.0) return p;
  return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
}

}  // namespace

double GammaP(double a, double x) {
  if (std::isnan(a) || std::isnan(x) || a < 0.0 || a == INF) return NaN;
  if (a == 0.0) return 1.0;
  if (x == 0.0) return 0.0;
  if (x == INF) return 1.0;
  if (x <= a + 1.0) return Clamp(GammaSer(a, x), x);
  return Clamp(1.0 - GammaCf(a, x), x);
}

double GammaQ(double a, double x) {
  if (std::isnan(a) || std::isnan(x) || a < 0.0 || a == INF) return NaN;
  if (a == 0.0) return 0.0;
  if (x == 0.0) return 1.0;
  if (x == INF) return 0.0;
  if (x <= a + 1.0) return Clamp(1.0 - GammaSer(a, x), x);
  return Clamp(GammaCf(a, x), x);
}

// ---- Densities ------------------------------------------------------------

double GammaPdf(double x, double a, double rate) {
  if (std::isnan(x) || !(a > 0.0) || !(rate > 0.0)) return NaN;
  if (x <= 0.0) return 0.0;
  const double y = rate * x;
  if (a > kLargeShape) return LargeShapeTerm(a, y) / x;
  return std::exp(a * std::log(y) - y - std::log(x) - lnGammaF(a));
}

double GamPdf(double x, double a, double scale) {
  if (std::isnan(x) || !(a > 0.0) || !(scale > 0.0)) return NaN;
  if (x < 0.0) return 0.0;
  if (x == 0.0) return a < 1.0 ? INF : (a > 1.0 ? 0.0 : 1.0 / scale);
  if (a > kLargeShape) return LargeShapeTerm(a, x / scale) / x;
  return std::exp((a - 1.0) * std::log(x) - x / scale - lnGammaF(a) - a * std::log(scale));
}

// ---- Percentage points ----------------------------------------------------

namespace {

// The x of the unit-rate law with Q(a, x) = alpha, by Newton steps that move
// monotonically towards the root (Q is concave left of the mode and convex
// right of it) and stop when they make no more progress.
double UnitUprPct(double alpha, double a) {
  if (std::isnan(alpha) || std::isnan(a) || a < 0.0) return NaN;
  if (alpha <= 0.0) return alpha == 0.0 ? INF : NaN;
  if (alpha >= 1.0) return alpha == 1.0 ? 0.0 : NaN;
  if (a == 0.0) return 0.0;
  if (a == INF) return INF;
  auto step = [a, alpha](double x, double t) { return x + (t - alpha) / GammaPdf(x, a, 1.0); };

  double x, t;
  if (a > 1.0) {
    x = a - 1.0;
    t = GammaQ(a, x);
    if (t < alpha) {  // the root lies left of the mode
      for (int i = 0; i < kMaxNewton; ++i) {
        const double xPrev = x, tPrev = t;
        x = step(x, t);
        if (!(x > 0.0)) return xPrev;
        t = GammaQ(a, x);
        if (!(t > tPrev && x < xPrev)) break;
      }
      return x;
    }
  } else {
    x = a;
    t = GammaQ(a, x);
    while (t < alpha) {  // bracket from the left by halving
      const double half = x / 2;
      if (half == 0.0 || half == x) return 0.0;
      x = half;
      t = GammaQ(a, x);
    }
  }
  // The root lies right of x, where Q is convex.
  for (int i = 0; i < kMaxNewton; ++i) {
    const double xPrev = x, tPrev = t;
    x = step(x, t);
    if (!std::isfinite(x)) return x == INF ? INF : xPrev;
    t = GammaQ(a, x);
    if (!(t < tPrev && x > xPrev)) break;
  }
  return x;
}

}  // namespace

double GammaUprPct(double alpha, double a, double rate) {
  if (!(rate > 0.0)) return NaN;
  return UnitUprPct(alpha, a) / rate;
}

double GamUprPct(double alpha, double a, double scale) {
  if (!(scale > 0.0)) return NaN;
  return UnitUprPct(alpha, a) * scale;
}

}  // namespace numeric
