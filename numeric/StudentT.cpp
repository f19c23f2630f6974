// Student's t law through the incomplete beta function.
#include "numeric/StudentT.h"

#include <cfloat>
#include <cmath>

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

// Hill's approximation of the upper t point for df > 2, 0 < p <= 0.5: an
// expansion about the normal point where that is accurate, and one in
// powers of the far tail's leading term otherwise.
double HillPoint(double df, double p) {
  const double a = 1.0 / (df - 0.5), b = 48.0 / (a * a);
  double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
  const double d =
      ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(a * static_cast<double>(PI) / 2.0) * df;
  double x = d * 2.0 * p;
  double y = std::pow(x, 2.0 / df);
  if (y > 0.05 + a) {
    x = ZUprPct(p);
    y = x * x;
    if (df < 5.0) c += 0.3 * (df - 4.5) * (x + 0.6);
    c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
    y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
    y = std::expm1(a * y * y);
  } else {
    y = ((1.0 / (((df + 6.0) / (df * y) - 0.089 * d - 0.822) * (df + 2.0) * 3.0) +
          0.5 / (df + 4.0)) *
             y -
         1.0) *
            (df + 1.0) / (df + 2.0) +
        1.0 / y;
  }
  return std::sqrt(df * y);
}

// The far-tail start serves where w = df/(df + t^2) is below this.
constexpr double kFarWLimit = 0.2;
const double kFarW = std::log(kFarWLimit);
const double kLnDblMax = std::log(DBL_MAX);

// Above this exp overflows in double; the density factor is then taken in
// extended precision (heavy tails near the double underflow).
constexpr double kExpLimit = 700.0;

// A start for the Newton steps of TUprPct, 0 < p <= 0.5. Where the start
// comes from a formula exact to rounding (one and two degrees of freedom)
// it is used as it stands. Otherwise it must lie left of the root, which is
// checked by the tail there; the first candidate that passes is taken. The
// tail at the start is returned with it when it was computed; t is INF when
// the point lies beyond the double range.
bool StartT(double df, double p, double lnB, double& t, double& tail) {
  if (p == 0.5) {
    t = 0.0, tail = 0.5;
    return true;
  }
  if (df == 1.0) {
    t = 1.0 / std::tan(static_cast<double>(PI) * p);  // Cauchy
    return false;
  }
  if (df == 2.0) {
    t = (1.0 - 2.0 * p) / std::sqrt(2.0 * p * (1.0 - p));
    return false;
  }
  auto tryStart = [&](double start) {
    if (!(start > 0.0) || !std::isfinite(start)) return false;
    const double at = TTail(df, start);
    if (!(at >= p)) return false;
    t = start, tail = at;
    return true;
  };
  if (df > 2.0) {
    // Hill's approximation (CACM algorithm 396) is within 1e-3 of the point
    // at two degrees of freedom and within about 2e-3/df above; the start is
    // moved left by more than that.
    if (tryStart(HillPoint(df, p) * (1.0 - 3e-3 / df))) return true;
  } else {
    // Far out, 2 p = I_w(df/2, 1/2) with w = df/(df + t^2) is its leading
    // term w^(df/2) / ((df/2) B(df/2, 1/2)), and the omitted terms are all
    // positive: the point from the leading term alone lies left of the root.
    // In logarithms, since w may lie far below the double range; where the
    // start lies beyond it, so does the point.
    const double lnW = 2.0 / df * (std::log(p * df) + lnB);
    if (lnW < kFarW) {
      const double lnT = 0.5 * (std::log(df) + std::log1p(-std::exp(lnW)) - lnW);
      if (lnT > kLnDblMax + 1e-9) {
        t = INF;
        return true;
      }
      // Where the leading term is nearly all of the tail, the start is moved
      // left of the rounding of the tail there.
      if (tryStart(std::fmin(std::exp(lnT), DBL_MAX) * (1.0 - 1e-9))) return true;
    }
  }
  if (tryStart(ZUprPct(p))) return true;  // the t law's tails are the heavier
  t = 0.0, tail = 0.5;
  return true;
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
  const double lnB = lnBetaF(0.5, df / 2.0);
  const long double lnC = static_cast<long double>(lnB) + 0.5L * std::log(df);
  // Newton steps on the tail, which is convex on t >= 0. From a start left of
  // the root they rise monotonically to it; a start within rounding of the
  // root may lie on either side, since its first step is too small to
  // overshoot. Newton's error after a step dt is about
  // (df + 1) t dt^2 / (2 (df + t^2)); once that is under a quarter of eps t the
  // loop ends without another tail. A step that makes no progress ends it
  // too: there the tail's own rounding has taken over.
  double t = 0.0, tail = 0.5;
  bool haveTail = StartT(df, p, lnB, t, tail);
  if (t == INF) return s * INF;
  for (int i = 0; i < kMaxNewton; ++i) {
    if (!haveTail) tail = TTail(df, t);
    haveTail = false;
    const double e = (df + 1.0) / 2.0 * Log1pRatio(df, t) + static_cast<double>(lnC);
    const double step =
        e < kExpLimit ? (tail - p) * std::exp(e)
                      : static_cast<double>((tail - p) * std::exp(static_cast<long double>(e)));
    if (i > 0 && !(step > 0.0)) break;
    const double next = t + step;
    if (!std::isfinite(next)) return s * (next == INF ? INF : t);
    t = next;
    // The test in relative terms, dt^2/t^2 against eps (df/t^2 + 1)/(2 (df + 1)),
    // so that nothing overflows for heavy tails.
    const double rel = step / t;
    if (rel * rel <= DBL_EPSILON * (df / (t * t) + 1.0) / (2.0 * (df + 1.0))) break;
  }
  return s * t;
}

}  // namespace numeric
