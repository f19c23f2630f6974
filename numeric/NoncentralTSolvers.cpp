// Sections: approximations; the noncentrality solvers; c4 and MixHyp.
#include "numeric/NoncentralTSolvers.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/NoncentralT.h"
#include "numeric/NoncentralTDerivatives.h"
#include "numeric/NormalIntegral.h"
#include "numeric/StudentT.h"
#include "numeric/detail/MonotoneRoot.h"

namespace numeric {

namespace {

// Brackets double or step outward until they pass the root, so each loop
// ends within a few thousand steps; the cap only backs that up.
constexpr int kMaxBracket = 2200;

// Above this |e| the terms of MixHyp's series overflow; the closed form is
// as good there (its result overflows too, or is exact to rounding).
constexpr double kMixHypSeriesMax = 700.0;

double ApproxZ(double df, double delta, double t) {
  return (t * (1.0 - 0.25 / df) - delta) / std::sqrt(1.0 + t * t / (2.0 * df));
}

}  // namespace

// ---- Approximations ---------------------------------------------------------

double Nct_App_Delta_ntb(double df, double t, double beta) {
  return t * (1.0 - 0.25 / df) - std::sqrt(1.0 + t * t / (2.0 * df)) * ZUprPct(1.0 - beta);
}

double Nct_App_Delta_nab(double df, double alpha, double beta) {
  return Nct_App_Delta_ntb(df, TUprPct(df, alpha), beta);
}

double Nct_App_Cdf(double df, double delta, double t) {
  return ZCdf(ApproxZ(df, delta, t));
}

double Nct_App_Tail(double df, double delta, double t) {
  return ZTail(ApproxZ(df, delta, t));
}

// ---- Solvers ----------------------------------------------------------------

double Nct_Delta_ntb(double df, double t, double beta) {
  if (std::isnan(df) || std::isnan(t) || std::isnan(beta) || !(df > 0.0)) return NaN;
  if (!(beta > 0.0 && beta < 1.0)) {
    if (beta == 0.0) return INF;
    return beta == 1.0 ? -INF : NaN;
  }
  if (std::isinf(t)) return t > 0 ? INF : -INF;
  auto cdf = [&](double delta) { return NctCdf(df, delta, t); };
  const double d0 = Nct_App_Delta_ntb(df, t, beta);
  if (!std::isfinite(d0)) return NaN;
  double lo = d0, hi = d0;
  const double c = cdf(d0);
  if (std::isnan(c)) return NaN;
  // NctCdf falls as delta grows. Doubling and halving move away from a
  // positive start only; from a start at or below 0, and when the root lies
  // below 0, the bracket steps outward from the start by 1, 2, 4, ...
  if (c > beta) {
    double step = 1.0;
    for (int i = 0; i < kMaxBracket; ++i) {
      lo = hi;
      if (d0 > 0.0) {
        hi = 2.0 * hi;
      } else {
        hi = d0 + step;
        step *= 2.0;
      }
      if (!(cdf(hi) > beta)) break;
    }
  } else if (c < beta) {
    const bool rootAboveZero = d0 > 0.0 && !(TCdf(df, t) < beta);
    const double base = std::fmin(d0, 0.0);
    double step = 1.0;
    for (int i = 0; i < kMaxBracket; ++i) {
      hi = lo;
      if (rootAboveZero) {
        lo = lo / 2.0;
      } else {
        lo = base - step;
        step *= 2.0;
      }
      if (!(cdf(lo) < beta)) break;
    }
  } else {
    return d0;
  }
  return detail::BisectDecreasing(cdf, beta, lo, hi);
}

double Nct_Delta_nab(double df, double alpha, double beta) {
  return Nct_Delta_ntb(df, TUprPct(df, alpha), beta);
}

double Nct_Delta_A_ntb(double df, double t, double beta) {
  if (std::isnan(df) || std::isnan(t) || std::isnan(beta) || !(df > 0.0) || t < 0.0) return NaN;
  auto prob = [&](double delta) { return NctA(df, delta, t); };
  if (prob(0.0) < beta) return 0.0;
  if (!(beta > 0.0)) return beta == 0.0 ? INF : NaN;
  double lo = 0.0, hi = 1.0;
  for (int i = 0; i < kMaxBracket && prob(hi) > beta; ++i) {
    lo = hi;
    hi *= 2.0;
  }
  if (!std::isfinite(hi)) return hi;
  // NctA is concave in delta near 0 and convex beyond its turning point.
  return detail::NewtonDecreasing(
      prob, [&](double delta) { return d_NctA_dd(df, delta, t); },
      [&](double delta) { return d2_NctA_dd2(df, delta, t); }, beta, lo, hi);
}

double Nct_Delta_A_nab(double df, double alpha, double beta) {
  return Nct_Delta_A_ntb(df, TUprPct(df, alpha / 2.0), beta);
}

// ---- c4 and MixHyp ----------------------------------------------------------

double c4(double df) {
  return std::sqrt(2.0 / df) * std::exp(lnGammaF((df + 1.0) / 2.0) - lnGammaF(df / 2.0));
}

double MixHyp(double a, double b) {
  if (b == 0.0) return 0.0;
  const double e = a * b;
  if (!(std::fabs(e) <= kMixHypSeriesMax)) {
    // (e^e (a - b) - e^-e (a + b))/2, each part zero when its factor is (an
    // INF sinh and cosh would leave INF - INF).
    if (std::isnan(e)) return NaN;
    const double up = a == b ? 0.0 : (a - b) * std::exp(e);
    const double dn = a == -b ? 0.0 : (a + b) * std::exp(-e);
    return 0.5 * (up - dn);
  }
  const double h = e * e, d = a * a;
  // b sum_k e^(2k)/(2k)! (d/(2k + 1) - 1): at least |e|/2 terms, so that
  // the growing terms before the peak are all taken.
  const double minTerms = std::ceil(std::fabs(e) / 2.0);
  double term = 1.0, sum = d - 1.0;
  for (int k = 1; k < 100000; ++k) {
    term = term * h / ((2.0 * k - 1.0) * (2.0 * k));
    const double add = term * (d / (2.0 * k + 1.0) - 1.0);
    const double next = sum + add;
    const bool settled = next == sum && k >= minTerms && (next + add) - next == 0.0;
    sum = next;
    if (settled || !std::isfinite(sum)) break;
  }
  return b * sum;
}

}  // namespace numeric
