// The regularized incomplete beta function.
#include "numeric/IncompleteBeta.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"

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
  for (int m = 1; m <= kMaxSteps; ++m) {
    const long double even = m * (B - m) * X / ((A - 1 + 2 * m) * (A + 2 * m));
    if (halfStep(even)) break;
    const long double odd = -(A + m) * (A + B + m) * X / ((A + 1 + 2 * m) * (A + 2 * m));
    if (halfStep(odd)) break;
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
  return std::exp(A * std::log(X) + B * std::log(1 - X) - std::log(A) - lnBeta) * c;
}

double IBeta(double x, double a, double b) {
  if (std::isnan(x) || std::isnan(a) || std::isnan(b) || !(a > 0.0) || !(b > 0.0)) return NaN;
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  // An infinite parameter puts all the mass at one end.
  if (a == INF) return b == INF ? NaN : 0.0;
  if (b == INF) return 1.0;
  if (x < (a + 1.0) / (a + b + 2.0)) return static_cast<double>(IBetaCf(x, a, b));
  return static_cast<double>(1.0L - IBetaCf(1.0 - x, b, a));
}

}  // namespace numeric
