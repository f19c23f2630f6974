#include "numeric/Beta.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/Random.h"

namespace numeric {

namespace {

// Each Newton loop moves strictly in one direction, so it ends on its own;
// the cap is only a backstop against a density that misleads every step.
constexpr int kMaxNewton = 10000;

// A step may overshoot the support; the percentage point of a law on
// [0, 1] never lies outside it.
double ClampUnit(double x) {
  return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
}

}  // namespace

Beta::Beta(double a, double b) : a(a), b(b), B(BetaF(a, b)) {}

double Beta::SafePow(double x, double y) {
  if (y == 0.0) return 1.0;
  if (x == 0.0) return 0.0;
  return std::pow(x, y);
}

double Beta::f(double x) const {
  if (x < 0.0 || x > 1.0) return 0.0;
  const double d = SafePow(x, a - 1.0) * SafePow(1.0 - x, b - 1.0) / B;
  // With large shapes the two powers can underflow (or B overflow its
  // reciprocal) while the density itself is a normal double; the logarithms
  // keep it.
  if ((d == 0.0 || d == INF) && x > 0.0 && x < 1.0) {
    return std::exp((a - 1.0) * std::log(x) + (b - 1.0) * std::log1p(-x) - lnBetaF(a, b));
  }
  return d;
}

double Beta::E() const {
  return a / (a + b);
}

double Beta::Var() const {
  const double s = a + b;
  return a * b / (s * s * (s + 1.0));
}

double Beta::Cdf(double x) const {
  return IBeta(x, a, b);
}

// IBeta(1 - x, b, a), except where IBeta would reflect its argument back to
// 1 - (1 - x): there the same value is formed from x itself, which keeps the
// digits of a small x that 1 - x rounds away.
double Beta::Tail(double x) const {
  const double y = 1.0 - x;
  if (y >= (b + 1.0) / (a + b + 2.0)) return 1.0 - IBeta(x, a, b);
  return IBeta(y, b, a);
}

double Beta::Random() const {
  return UprPct(1.0 - numeric::Random());
}

double Beta::Mode() const {
  if (a < 1.0) return 0.0;
  if (b < 1.0) return 1.0;
  if (a == b) return 0.5;
  return (a - 1.0) / (a + b - 2.0);
}

double Beta::Moment(int k) const {
  return std::exp(lnGammaF(k + a) - lnGammaF(a) + lnGammaF(a + b) - lnGammaF(a + b + k));
}

double Beta::UprPct(double alpha) const {
  if (!(alpha >= 0.0 && alpha <= 1.0)) return NaN;
  if (alpha == 1.0) return 0.0;
  if (alpha == 0.0) return 1.0;
  // With a or b equal to 1 the tail has a closed form, in which the factor
  // b B (or a B) is exactly 1. It is taken as 1 rather than from BetaF,
  // whose error of about 1e-10 would swamp an alpha below it (and make the
  // base of the power negative).
  if (a == 1.0) {
    if (b == 1.0) return 1.0 - alpha;
    return -std::expm1(std::log(alpha) / b);
  }
  if (b == 1.0) return std::exp(std::log1p(-alpha) / a);
  const ProbDist& self = *this;
  double x0;
  bool fromLeft;
  if (a > 1.0 && b < 1.0) {
    x0 = E();
    fromLeft = false;
  } else if (a < 1.0 && b > 1.0) {
    x0 = E();
    fromLeft = true;
  } else if (a < 1.0 && b < 1.0) {
    // U-shaped: start at the point of least density.
    x0 = (a - 1.0) / (a + b - 2.0);
    fromLeft = !(self.Tail(x0) > alpha);
  } else {
    x0 = Mode();
    fromLeft = self.Tail(x0) >= alpha;
  }
  const double t0 = self.Tail(x0);
  return UprPctFrom(alpha, x0, t0, fromLeft);
}

double Beta::UprPctFrom(double alpha, double x, double t, bool fromLeft) const {
  const ProbDist& self = *this;
  // From the left the answer lies where the tail has fallen to alpha, so
  // the start moves towards 0 until the tail is at least alpha, and the
  // steps then climb; from the right all of it is mirrored about alpha.
  auto beyond = [&](double tail) { return fromLeft ? tail < alpha : tail > alpha; };
  const double end = fromLeft ? 0.0 : 1.0;
  while (beyond(t)) {
    const double next = (x + end) / 2.0;
    if (next == x) break;
    x = next;
    t = self.Tail(x);
  }
  double xPrev, tPrev;
  int steps = 0;
  auto onward = [&] {
    return fromLeft ? t < tPrev && x > xPrev && x < 1.0 : t > tPrev && x < xPrev && x > 0.0;
  };
  do {
    xPrev = x, tPrev = t;
    // A vanishing density (or t = alpha exactly at it) gives no direction.
    const double step = (t - alpha) / self.f(x);
    if (!std::isfinite(step)) break;
    x = x + step;
    t = self.Tail(x);
  } while (onward() && ++steps < kMaxNewton);
  return ClampUnit(x);
}

}  // namespace numeric
