// The regularized incomplete beta function.
#include "numeric/IncompleteBeta.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteGamma.h"

namespace numeric {

namespace {

// The fraction converges in O(sqrt(max(a, b))) steps near the switch point
// x = (a + 1)/(a + b + 2) and much faster away from it. A thousand steps
// serve parameters up to about 1e6; the cap is set so that parameters up to
// 1e10 still converge (a few milliseconds at worst), and it only ends the
// loop where the fraction has already settled or never will.
constexpr int kMaxSteps = 100000;
constexpr long double kRescale = 1e30L;

}  // namespace

long double IBetaCf(double x, double a, double b) {
  return IBetaCf(x, 1.0L - x, a, b);
}

namespace {

// The fraction of IBetaCf; settled tells whether it converged within the cap.
long double Fraction(long double x, long double y, double a, double b, bool& settled) {
  const long double X = x, A = a, B = b;
  long double aPrev = 1, aCur = 1, bPrev = 1;
  long double d = -(A + B) * X / (A + 1);
  long double bCur = 1 + d;
  auto convergent = [](long double p, long double q) { return q == 0 ? 0.0L : p / q; };
  long double c = convergent(aCur, bCur), c1 = c, c2 = c;
  // One half step of A_new = A + d A_prev, B_new = B + d B_prev; true when
  // the convergent repeats one of the two before it.
  auto halfStep = [&](long double coef) {
    const long double an = aCur + coef * aPrev, bn = bCur + coef * bPrev;
    aPrev = aCur, bPrev = bCur, aCur = an, bCur = bn;
    c = convergent(aCur, bCur);
    const bool settled = c == c1 || c == c2;
    c2 = c1, c1 = c;
    return settled || std::isnan(c);
  };
  settled = false;
  for (int m = 1; m <= kMaxSteps && !settled; ++m) {
    const long double even = m * (B - m) * X / ((A - 1 + 2 * m) * (A + 2 * m));
    if ((settled = halfStep(even))) break;
    const long double odd = -(A + m) * (A + B + m) * X / ((A + 1 + 2 * m) * (A + 2 * m));
    if ((settled = halfStep(odd))) break;
    // Rescale when the convergents' terms drift far from 1 either way: they
    // shrink without bound for large a and b and would underflow to 0/0.
    const long double size = std::fabs(bCur);
    if ((size > kRescale || size < 1 / kRescale) && size != 0) {
      aPrev /= bCur, bPrev /= bCur, aCur = c, bCur = 1;
    }
  }
  // lnBetaF is lnGamma(a) + lnGamma(b) - lnGamma(a + b), with the large
  // arguments' cancellation taken out.
  const long double lnBeta = lnBetaL(a, b);
  // Of x and y the smaller is the accurate one: the logarithm of the larger
  // is taken as log1p of minus the smaller, since a times its rounding error
  // would otherwise reach a eps.
  const long double lnX = X > 0.5L ? std::log1p(-y) : std::log(X);
  const long double lnY = y > 0.5L ? std::log1p(-X) : std::log(y);
  return std::exp(A * lnX + B * lnY - std::log(A) - lnBeta) * c;
}

}  // namespace

long double IBetaCf(long double x, long double y, double a, double b) {
  bool settled;
  return Fraction(x, y, a, b, settled);
}

namespace {

// One parameter at least this large and the other at most kSmallParameter:
// the fraction would need far more steps than its cap near the switch point
// (the t law with df above 1e8), and the large-a expansion
// I_x(a, b) = M Q(b, -T ln x), T = a + (b - 1)/2, M = Gamma(a + b)/(Gamma(a) T^b)
// is as good as the fraction (its first omitted term is about 1e-5 (u/a)^2).
constexpr double kHugeParameter = 1e7;
constexpr double kSmallParameter = 5.0;
constexpr double kHugeBSmallest = 1e-3;

// ln M for the expansion, by Stirling's series for the log-gamma difference.
long double LnScale(long double a, long double b, long double T) {
  const long double rise = (a - 0.5L) * std::log1p(b / a) + b * std::log(a + b) - b -
                           b / (12 * a * (a + b));  // omega(a + b) - omega(a)
  return rise - b * std::log(T);
}

// I_x(a, b) for huge a and small b.
double HugeA(long double x, long double y, double a, double b) {
  const long double T = a + (b - 1.0L) / 2;
  const long double lnX = x > 0.5L ? std::log1p(-y) : std::log(x);
  const double u = static_cast<double>(-T * lnX);
  return static_cast<double>(std::exp(LnScale(a, b, T)) * GammaQ(b, u));
}

// 1 - I_y(b, a) for huge b and small a, as 1 - M Q = M P + (1 - M). The
// expansion's omitted terms are absolute here, so a small result is left to
// the fraction, which converges at once so far from the switch point.
double HugeB(long double x, long double y, double a, double b) {
  const long double T = b + (a - 1.0L) / 2;
  const long double lnY = y > 0.5L ? std::log1p(-x) : std::log(y);
  const double u = static_cast<double>(-T * lnY);
  const long double lnM = LnScale(b, a, T);
  return static_cast<double>(std::exp(lnM) * GammaP(a, u) - std::expm1(lnM));
}

// I_x(a, b) with y = 1 - x as accurate as the caller has it.
double IBetaCore(long double x, long double y, double a, double b) {
  if (std::isnan(a) || std::isnan(b) || !(a > 0.0) || !(b > 0.0)) return NaN;
  if (x <= 0) return 0.0;
  if (y <= 0) return 1.0;
  // An infinite parameter puts all the mass at one end.
  if (a == INF) return b == INF ? NaN : 0.0;
  if (b == INF) return 1.0;
  if (a >= kHugeParameter && b <= kSmallParameter) return HugeA(x, y, a, b);
  if (b >= kHugeParameter && a <= kSmallParameter) {
    const double r = HugeB(x, y, a, b);
    if (r >= kHugeBSmallest) return r;
  }
  // The side chosen by the usual rule converges fast, except with one huge
  // and one small parameter just inside it (the t law with df near 1e12),
  // where the reflected fraction settles instead.
  const bool direct = x < (a + 1.0L) / (a + b + 2.0L);
  bool settled;
  long double r = direct ? Fraction(x, y, a, b, settled) : 1.0L - Fraction(y, x, b, a, settled);
  if (!settled) {
    bool other;
    const long double s = direct ? 1.0L - Fraction(y, x, b, a, other) : Fraction(x, y, a, b, other);
    if (other) r = s;
  }
  return static_cast<double>(r);
}

// Rounding (and lnGammaF's error) can carry the value just outside [0, 1];
// NaN passes through.
double Clamp(double p) {
  return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
}

}  // namespace

double IBeta(double x, double a, double b) {
  if (std::isnan(x)) return NaN;
  return Clamp(IBetaCore(x, 1.0L - x, a, b));  // 1 - x is exact in extended precision
}

double IBeta2(double x, double y, double a, double b) {
  if (std::isnan(x) || std::isnan(y)) return NaN;
  return Clamp(IBetaCore(x, y, a, b));
}

}  // namespace numeric
