// Student's t law through the incomplete beta function.
#include "numeric/StudentT.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/NormalIntegral.h"

namespace numeric {

namespace {

constexpr int kMaxNewton = 5000;

// The two beta arguments df/(df + t^2) and t^2/(df + t^2); when t^2
// overflows, df/t^2 is taken by two divisions and the other is 1.
void Split(double df, double t, double& w, double& wc) {
  const double tt = t * t;
  if (std::isinf(tt)) {
    w = df / std::fabs(t) / std::fabs(t);
    wc = 1.0;
  } else {
    w = df / (df + tt);
    wc = tt / (df + tt);
  }
}

// ln(1 + t^2/df) without overflow in t^2.
double Log1pRatio(double df, double t) {
  const double a = std::fabs(t);
  if (a > 1e150) return 2.0 * std::log(a) - std::log(df);
  return std::log1p(t * t / df);
}

bool BadDf(double df) {
  return std::isnan(df) || !(df > 0.0);
}

}  // namespace

double TPdf(double df, double t) {
  if (BadDf(df) || std::isnan(t)) return NaN;
  if (df == INF) return ZPdf(t);
  return std::exp(-(df + 1.0) / 2.0 * Log1pRatio(df, t) - lnBetaF(0.5, df / 2.0) -
                  0.5 * std::log(df));
}

double TTail(double df, double t) {
  if (BadDf(df) || std::isnan(t)) return NaN;
  if (t == 0.0) return 0.5;
  if (t == INF) return 0.0;
  if (t == -INF) return 1.0;
  if (df == INF) return ZTail(t);
  // Both beta arguments are formed as quotients, so each keeps full relative
  // accuracy even where the other is within df eps of 1.
  double w, wc;
  Split(df, t, w, wc);
  if (wc == 0.0) return ZTail(t);  // t^2 lost entirely against df
  if (w < DBL_MIN) {
    // Far out (t^2 beyond the double range or df/t^2 below it) the tail is
    // the leading term w^(df/2) / ((df/2) B(df/2, 1/2)) of the incomplete
    // beta's series, taken in logarithms: for small df it is far from 0.
    const double h = df / 2.0;
    const double lnW = std::log(df) - 2.0 * std::log(std::fabs(t));
    const double far = 0.5 * std::exp(h * lnW - std::log(h) - lnBetaF(h, 0.5));
    return t > 0.0 ? far : 1.0 - far;
  }
  if (t > 0.0) return 0.5 * IBeta2(w, wc, df / 2.0, 0.5);
  return 0.5 * (1.0 + IBeta2(wc, w, 0.5, df / 2.0));
}

// The law is symmetric: P(T <= t) = P(T >= -t).
double TCdf(double df, double t) {
  return TTail(df, -t);
}

double TUprPct(double df, double alpha) {
  if (BadDf(df) || std::isnan(alpha)) return NaN;
  if (alpha <= 0.0) return alpha == 0.0 ? INF : NaN;
  if (alpha >= 1.0) return alpha == 1.0 ? -INF : NaN;
  if (df == INF) return ZUprPct(alpha);
  const double s = alpha <= 0.5 ? 1.0 : -1.0;
  const double p = alpha <= 0.5 ? alpha : 1.0 - alpha;
  // The logarithm of the reciprocal of the density's constant,
  // lnGamma(df/2) + ln sqrt(pi) - lnGamma((df + 1)/2) + ln(df)/2, that is
  // lnB(1/2, df/2) + ln(df)/2 (lnBetaF keeps it accurate for huge df).
  const long double lnC = static_cast<long double>(lnBetaF(0.5, df / 2.0)) + 0.5L * std::log(df);
  // Newton on the tail, which is convex on t >= 0: from any start left of the
  // root the iterates rise monotonically to it. Starting from 0 that takes
  // many steps, so the start is the first of these that lies left of the
  // root: the Cornish-Fisher expansion of the point about the normal one,
  // the normal point itself (the t law's tails are the heavier), and 0.
  double t = 0.0, tail = 0.5;
  {
    const double r = std::sqrt(-2.0 * std::log(p));
    const double z = r -
                     (2.515517 + r * (0.802853 + r * 0.010328)) /
                         (1.0 + r * (1.432788 + r * (0.189269 + r * 0.001308))) -
                     1e-3;
    const double z2 = z * z;
    const double cf = z + z * (z2 + 1) / (4 * df) + z * ((5 * z2 + 16) * z2 + 3) / (96 * df * df);
    for (double start : {cf * (1 - 1e-3), z}) {
      if (!(start > 0.0) || !std::isfinite(start)) continue;
      const double tailAt = TTail(df, start);
      if (tailAt >= p) {
        t = start, tail = tailAt;
        break;
      }
    }
  }
  for (int i = 0; i < kMaxNewton; ++i) {
    const double tPrev = t, tailPrev = tail;
    const long double slope = std::exp((df + 1.0) / 2.0 * Log1pRatio(df, t) + lnC);
    t = static_cast<double>(t + (tail - p) * slope);
    if (!std::isfinite(t)) return s * (t == INF ? INF : tPrev);
    tail = TTail(df, t);
    if (!(t > tPrev && tail < tailPrev)) break;
  }
  return s * t;
}

}  // namespace numeric
