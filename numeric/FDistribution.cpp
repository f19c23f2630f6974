// The F law through the incomplete beta function.
#include "numeric/FDistribution.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteBeta.h"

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

// How far the start is moved from the approximation towards the side where
// the steps are monotone.
constexpr double kGuessMargin = 0.05;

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

  // Paulson's cube-root normal approximation of the point (a few per cent off
  // for small df) gives the Newton steps a start near the root; it is used
  // only where it lies on the side of the root from which the steps move
  // monotonically, and checked there, else the steps start as before.
  const double guess = Paulson(df1, df2, alpha);

  long double x, t, xPrev, tPrev;
  if (df1 <= 2.0) {
    // The density falls from x = 0: the tail is convex, and Newton steps rise
    // to the root from any start left of it; without one, bracket from the
    // left by halving.
    const double start = guess * (1 - kGuessMargin);
    const double tailAt = start > 0 ? tail(start) : 0.0;
    if (tailAt >= alpha) {
      x = start, t = tailAt;
    } else {
      x = 1;
      do {
        xPrev = x;
        x /= 2;
        t = tail(x);
      } while (t < alpha && x > 0 && x < xPrev);
      if (x == 0) return 0.0;
    }
    xPrev = 0, tPrev = 1;
    for (int i = 0; i < kMaxNewton && x > xPrev && t < tPrev; ++i) {
      xPrev = x, tPrev = t;
      x = step(x, t);
      if (!std::isfinite(static_cast<double>(x))) return x > 0 ? INF : static_cast<double>(xPrev);
      t = tail(x);
    }
    return static_cast<double>(x);
  }

  const long double mode = (df1 - 2.0L) * df2 / ((df2 + 2.0L) * df1);
  x = mode;
  t = tail(x);
  if (t < alpha) {
    // Left of the mode the tail is concave: Newton moves left monotonically
    // from any start between the root and the mode.
    const double start = guess * (1 + kGuessMargin);
    if (start < mode) {
      const double tailAt = tail(start);
      if (tailAt <= alpha) x = start, t = tailAt;
    }
    xPrev = x + 1, tPrev = t - 1;
    for (int i = 0; i < kMaxNewton && x < xPrev && t > tPrev && x > 0; ++i) {
      xPrev = x, tPrev = t;
      x = step(x, t);
      if (!(x > 0)) return 0.0;
      t = tail(x);
    }
    return static_cast<double>(x);
  }
  // Right of the mode the tail is convex: Newton rises from any start
  // between the mode and the root.
  {
    const double start = guess * (1 - kGuessMargin);
    if (start > mode) {
      const double tailAt = tail(start);
      if (tailAt >= alpha) x = start, t = tailAt;
    }
  }
  xPrev = x - 1, tPrev = t + 1;
  for (int i = 0; i < kMaxNewton && x > xPrev && t < tPrev; ++i) {
    xPrev = x, tPrev = t;
    x = step(x, t);
    if (!std::isfinite(static_cast<double>(x))) return x > 0 ? INF : static_cast<double>(xPrev);
    t = tail(x);
  }
  return static_cast<double>(x);
}

}  // namespace numeric
