// The F law through the incomplete beta function.
#include "numeric/FDistribution.h"

#include <cfloat>
#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/StudentT.h"

namespace numeric {

namespace {

constexpr int kMaxNewton = 5000;

// Degrees of freedom must be positive and finite.
bool BadDf(double df1, double df2) {
  return !(df1 > 0.0 && df1 < INF && df2 > 0.0 && df2 < INF);
}

// The approximate point with upper tail alpha (0 < alpha < 1) by Paulson's
// transformation: F^(1/3) (1 - 2/(9 df2)) - (1 - 2/(9 df1)) is nearly normal
// with variance 2/(9 df1) + F^(2/3) 2/(9 df2). NaN where it has no solution.
double Paulson(double df1, double df2, double alpha) {
  const double r = std::sqrt(-2.0 * std::log(alpha <= 0.5 ? alpha : 1.0 - alpha));
  double z = r - (2.515517 + r * (0.802853 + r * 0.010328)) /
                     (1.0 + r * (1.432788 + r * (0.189269 + r * 0.001308)));
  if (alpha > 0.5) z = -z;
  const double a1 = 2.0 / (9.0 * df1), a2 = 2.0 / (9.0 * df2);
  const double den = (1 - a2) * (1 - a2) - a2 * z * z;
  const double disc = (1 - a1) * (1 - a1) * a2 + (1 - a2) * (1 - a2) * a1 - a1 * a2 * z * z;
  if (!(den > 0) || !(disc >= 0)) return NaN;
  const double root = ((1 - a1) * (1 - a2) + z * std::sqrt(disc)) / den;
  return root > 0 ? root * root * root : NaN;
}

// The far-tail start serves below u = 0.2.
const double kLnFarU = std::log(0.2);
const double kLnDblMax = std::log(DBL_MAX);

// Far out the tail I_u(df2/2, df1/2), u = df2/(df2 + df1 x), is at least its
// leading term u^h2 (1 - u)^h1/(h2 B(h2, h1)) (a series of positive terms),
// which dominates where u is small. The x at which that term equals alpha,
// found by a few fixed-point steps on u, lies left of the root; NaN where u
// is not small, INF where the point lies beyond the double range.
double FarStart(double df1, double df2, double alpha) {
  const double h1 = df1 / 2.0, h2 = df2 / 2.0;
  const double lnK = std::log(alpha) + std::log(h2) + lnBetaF(h2, h1);
  double lnU = lnK / h2;
  for (int i = 0; i < 4 && lnU < kLnFarU; ++i) lnU = (lnK - h1 * std::log1p(-std::exp(lnU))) / h2;
  if (!(lnU < kLnFarU)) return NaN;
  // In logarithms, since u may be far below the double range.
  const double lnX = std::log(df2 / df1) + std::log1p(-std::exp(lnU)) - lnU;
  if (lnX > kLnDblMax + 1e-9) return INF;
  return std::fmin(std::exp(lnX), DBL_MAX);
}

// A quarter of the double epsilon: the bound on twice Newton's next
// correction, relative to the point, below which the steps end.
constexpr long double kSettled = DBL_EPSILON / 4;

}  // namespace

double FPdf(double df1, double df2, double x) {
  if (BadDf(df1, df2) || std::isnan(x)) return NaN;
  if (x < 0.0) return 0.0;
  if (x == 0.0) return df1 < 2.0 ? INF : (df1 == 2.0 ? 1.0 : 0.0);
  if (x == INF) return 0.0;
  // ln(y/(1 + y)) = -log1p(1/y) and ln(1 + y) = log1p(y): with many degrees
  // of freedom the plain logarithms' rounding would be multiplied by df/2.
  const double y = df1 * x / df2;
  return std::exp(-0.5 * df1 * std::log1p(1.0 / y) - lnBetaF(df1 / 2.0, df2 / 2.0) - std::log(x) -
                  0.5 * df2 * std::log1p(y));
}

namespace {

// The beta arguments df2/(df2 + df1 x) and df1 x/(df2 + df1 x), each as a
// quotient so that it keeps full relative accuracy where the other is near 1;
// when df1 x overflows the first is taken by two divisions.
void Split(double df1, double df2, double x, double& u, double& v) {
  const double s = df1 * x;
  if (std::isinf(s)) {
    u = df2 / df1 / x;
    v = 1.0;
  } else {
    u = df2 / (df2 + s);
    v = s / (df2 + s);
  }
}

}  // namespace

double FTail(double df1, double df2, double x) {
  if (BadDf(df1, df2) || std::isnan(x)) return NaN;
  if (x <= 0.0) return 1.0;
  double u, v;
  Split(df1, df2, x, u, v);
  return IBeta2(u, v, df2 / 2.0, df1 / 2.0);
}

double FCdf(double df1, double df2, double x) {
  if (BadDf(df1, df2) || std::isnan(x)) return NaN;
  if (x <= 0.0) return 0.0;
  double u, v;
  Split(df1, df2, x, u, v);
  return IBeta2(v, u, df1 / 2.0, df2 / 2.0);
}

double FUprPct(double df1, double df2, double alpha) {
  if (BadDf(df1, df2) || std::isnan(alpha)) return NaN;
  if (alpha <= 0.0) return alpha == 0.0 ? INF : NaN;
  if (alpha >= 1.0) return alpha == 1.0 ? 0.0 : NaN;

  const long double h1 = df1 / 2.0L, h2 = df2 / 2.0L, r = static_cast<long double>(df1) / df2;
  const long double c = -static_cast<long double>(lnBetaF(df1 / 2.0, df2 / 2.0));
  auto density = [&](long double x) {
    const long double y = r * x;
    return std::exp(h1 * std::log(y / (1 + y)) + c - std::log(x) - h2 * std::log1p(y));
  };
  auto tail = [&](long double x) { return FTail(df1, df2, static_cast<double>(x)); };
  auto step = [&](long double x, long double t) { return x + (t - alpha) / density(x); };
  // Newton's error after a step from x to next is about |f'/(2 f)| dx^2, f the
  // density, with f'/f = (h1 - 1)/x - (h1 + h2) r/(1 + r x). Once that is
  // under an eighth of eps next, the next step would not change next, and the
  // steps end without another tail.
  auto settled = [&](long double x, long double next) {
    const long double dx = next - x;
    const long double g = (h1 - 1) / next - (h1 + h2) * r / (1 + r * next);
    return std::fabs(g) * dx * dx <= kSettled * std::fabs(next);
  };

  // Starts near the root for the Newton steps: the far tail's leading term
  // where that term dominates, and Paulson's cube-root normal approximation
  // (a few per cent off for small df). A start serves on one side of the root
  // only, the one from which the steps move monotonically: left of it where
  // the tail is convex (right of the mode), right of it where it is concave.
  // A start on the wrong side is carried across by one Newton step, since the
  // tangent of a convex (concave) tail meets alpha beyond the root; it serves
  // if that keeps it on its side of the mode.
  // With one degree of freedom in the numerator F is the square of a t
  // variable with df2 degrees of freedom, and the t point is a start to
  // rounding.
  const double tPoint = df1 == 1.0 ? TUprPct(df2, alpha / 2.0) : NaN;
  const double candidates[] = {tPoint * tPoint, FarStart(df1, df2, alpha),
                               Paulson(df1, df2, alpha)};
  const long double mode = df1 <= 2.0 ? 0.0L : (df1 - 2.0L) * df2 / ((df2 + 2.0L) * df1);
  // The leading term alone reaches alpha only beyond the double range, and the
  // tail is larger still: so is the point.
  if (candidates[1] == INF) return INF;
  long double x = 0, t = 1, xPrev, tPrev;
  // side: +1 for a start left of the root on the convex side, -1 for one
  // right of it on the concave side, 0 for none.
  int side = 0;
  for (double c : candidates) {
    if (!(c > 0.0) || !std::isfinite(c) || c == mode) continue;
    const bool convex = c > mode;
    const long double tc = tail(c);
    if (convex ? tc >= alpha : tc <= alpha) {
      x = c, t = tc, side = convex ? 1 : -1;
      break;
    }
    const long double across = step(c, tc);
    if (convex ? across > mode : (across < mode && across > 0)) {
      x = across, t = tail(across), side = convex ? 1 : -1;
      break;
    }
  }

  if (side == 0 && df1 <= 2.0) {
    // The density falls from x = 0: the tail is convex, and Newton steps rise
    // to the root from any start left of it; without one, bracket from the
    // left by halving.
    x = 1;
    do {
      xPrev = x;
      x /= 2;
      t = tail(x);
    } while (t < alpha && x > 0 && x < xPrev);
    if (x == 0) return 0.0;
    side = 1;
  } else if (side == 0) {
    x = mode;
    t = tail(x);
    side = t < alpha ? -1 : 1;
  }

  if (side < 0) {
    // Left of the mode the tail is concave: Newton moves left monotonically
    // from any start between the root and the mode.
    xPrev = x + 1, tPrev = t - 1;
    for (int i = 0; i < kMaxNewton && x < xPrev && t > tPrev && x > 0; ++i) {
      xPrev = x, tPrev = t;
      x = step(x, t);
      if (!(x > 0)) return 0.0;
      if (settled(xPrev, x)) break;
      t = tail(x);
    }
    return static_cast<double>(x);
  }
  // Right of the mode (or for df1 <= 2 anywhere) the tail is convex: Newton
  // rises from any start between the mode and the root.
  xPrev = df1 <= 2.0 ? 0 : x - 1, tPrev = df1 <= 2.0 ? 1 : t + 1;
  if (!(x > xPrev)) xPrev = x - 1;
  for (int i = 0; i < kMaxNewton && x > xPrev && t < tPrev; ++i) {
    xPrev = x, tPrev = t;
    x = step(x, t);
    if (!std::isfinite(static_cast<double>(x))) return x > 0 ? INF : static_cast<double>(xPrev);
    if (settled(xPrev, x)) break;
    t = tail(x);
  }
  return static_cast<double>(x);
}

}  // namespace numeric
