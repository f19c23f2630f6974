#include "numeric/NoncentralChiSquare.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteGamma.h"
#include "numeric/NormalIntegral.h"
#include "numeric/detail/MonotoneRoot.h"
#include "numeric/detail/PoissonMixture.h"

// Sections: limits and series helpers; distribution function and tail;
// densities; derivatives; percentage point and noncentrality solver;
// normal approximations; normal areas.
//
// Notation as in the header: m = lambda/2, y = x/2, h = df/2; the Poisson
// weight of index j is e^-m m^j / j!.

namespace numeric {

namespace {

using detail::Anchor;
using detail::ForwardTooLong;
using detail::kTinyStart;
using detail::LnPoissonWeight;
using detail::OutwardSum;
using detail::PeakIndex;
using detail::Walk;

// Above this noncentrality the logarithms of the terms (lnGamma of
// arguments near lambda/2 among them) lose more than a few digits to
// rounding; the normal approximation is the better answer there.
constexpr double kSeriesLambda = 1e11;

// The forward series need about m + 10 sqrt(m) terms. Each term of the plain
// distribution function is an incomplete gamma function, so it gets a lower
// limit.
constexpr double kMaxForwardTerms = 1e6;
constexpr double kMaxPlainCdfTerms = 2e4;

// Whether the distribution function and tail leave their series for the
// normal approximation: above kSeriesLambda, or where df/2 + j no longer
// moves with j (df/2 beyond 2^53), so that every term would repeat the
// central one.
inline bool BeyondSeries(double df, double lambda) {
  return lambda > kSeriesLambda || df / 2 + 1 == df / 2;
}

inline bool Invalid(double df, double lambda, double x) {
  return std::isnan(df) || std::isnan(lambda) || std::isnan(x) || df < 0;
}

// j ln r for the term of index j, with the j = 0 term free of 0 * -inf when
// r underflows to 0.
inline double JLog(double j, double r) {
  return j == 0 ? 0 : j * std::log(r);
}

// Sums term(j) for j = 0, 1, ... until a term leaves the sum unchanged at an
// index past `peak` where done(j) also holds. Starting from j = 0 the first
// terms may underflow to nothing, so the stop waits for the peak. NaN when
// the terms past the peak would not fit in `limit`.
template <class Term, class Done>
double ForwardSum(double peak, double limit, Term term, Done done) {
  if (ForwardTooLong(peak, limit)) return NaN;
  double sum = 0;
  for (double j = 0; j <= limit; j += 1) {
    const double before = sum;
    sum += term(j);
    if (std::isnan(sum)) return sum;
    if (sum == before && j > peak && done(j)) return sum;
  }
  return NaN;
}

inline bool Always(double) {
  return true;
}

// The terms by which the incomplete gamma values step between neighbouring
// indices, y^(h+j) e^-y / Gamma(h + j + 1) upward and
// y^(h+j-1) e^-y / Gamma(h + j) downward, started from logarithms at j0 and
// then carried by their ratios. (Kept apart so that df = 0 never meets
// lnGamma(0) on a path it takes.)
// A term that has fallen below kRenormalise is recomputed from its logarithm
// at the next step: a ratio applied to a subnormal value would carry its lost
// digits back into the normal range.
constexpr double kRenormalise = 1e-290;

struct GammaSteps {
  double h, y, ly;
  GammaSteps(double h_, double y_) : h(h_), y(y_), ly(std::log(y_)) {}
  // y^(h+j) e^-y / Gamma(h + j + 1).
  double Up(double j) const { return std::exp((h + j) * ly - y - lnGammaF(h + j + 1)); }
  // y^(h+j-1) e^-y / Gamma(h + j).
  double Down(double j) const { return std::exp((h + j - 1) * ly - y - lnGammaF(h + j)); }
  // The upward term of index j + 1 from that of j, and the downward term of
  // index j - 1 from that of j.
  double NextUp(double t, double j) const {
    return t < kRenormalise ? Up(j + 1) : t * (y / (h + j + 1));
  }
  double NextDown(double t, double j) const {
    return t < kRenormalise ? Down(j - 1) : t * ((h + j - 1) / y);
  }
};

// sum_j w_j G_j for G_j = P(h + j, y), or for the tail Q(h + j, y), walked
// outward from the Poisson mode with G stepped by its recurrence
//   P(a + 1, y) = P(a, y) - y^a e^-y / Gamma(a + 1)
// (Q rises by the same terms): P falls upward and rises downward, Q the
// reverse. Far below the mean, where P underflows at the mode, the walk
// starts at the peak of w_j y^(h+j) e^-y / Gamma(h + j + 1), the weight times
// the leading term of P, whose ratio m y / ((j + 1)(h + j + 1)) falls
// through 1 below the mode; far above it, where Q underflows, at the peak of
// w_j y^(h+j-1) e^-y / Gamma(h + j), above the mode. (The side is a
// template argument and the clamps at 0 plain comparisons, so that the inner
// steps carry no test of the side nor a call of fmax: together a third of
// the walk's time.)
template <bool tail>
double GammaMixture(double h, double m, double y) {
  auto fresh = [&](double j) { return tail ? GammaQ(j + h, y) : GammaP(j + h, y); };
  double j0 = std::floor(m);
  double g0 = fresh(j0);
  // With df = 0 the index 0 is the atom at 0, whose Q is exactly 0.
  Anchor anchor{!(g0 >= kTinyStart) && h + j0 > 0, g0};
  if (anchor.on) {
    j0 = tail ? std::fmax(j0, PeakIndex(m * y, h)) : std::fmin(j0, PeakIndex(m * y, h + 1));
    anchor.value = g0 = fresh(j0);
  }
  const double w0 = std::exp(LnPoissonWeight(j0, m));
  const GammaSteps steps(h, y);
  const double sign = tail ? 1 : -1;  // the change of G upward
  double ju = j0, wu = w0, gu = g0, tu = steps.Up(j0);
  double jl = j0, wl = w0, gl = g0, tl = steps.Down(j0);
  // Each side stops once its G has fallen to 0.
  auto up = [&](double&) {
    if (!(tail || gu > 0)) return 0.0;
    gu += sign * tu;
    if (gu < 0) gu = 0;
    tu = steps.NextUp(tu, ju);
    wu *= m / (ju + 1);
    ju += 1;
    if (!tail) anchor.Refresh(gu, [&] { return fresh(ju); });
    return wu * gu;
  };
  auto down = [&](double&) {
    gl -= sign * tl;
    if (gl < 0) gl = 0;
    tl = steps.NextDown(tl, jl);
    wl *= jl / m;
    jl -= 1;
    if (tail) anchor.Refresh(gl, [&] { return fresh(jl); });
    return wl * gl;
  };
  return Walk(w0 * g0, 0.0, up, down, [&] { return jl > 0 && (!tail || gl > 0); });
}

// P(X <= x) and P(X >= x) as the mixture.
double NCX2CdfSum(double h, double m, double y) {
  if (y <= 0) return 0;
  if (m <= 0) return GammaP(h, y);
  return GammaMixture<false>(h, m, y);
}

double NCX2TailSum(double h, double m, double y) {
  if (y <= 0) return 1;
  if (m <= 0) return GammaQ(h, y);
  return GammaMixture<true>(h, m, y);
}

}  // namespace

// ---------------------------------------------------------------------------
// Distribution function and tail.

double NCX2Cdf(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  if (x <= 0) return 0;
  if (x == INF) return 1;
  // The whole mass lies beyond any finite x.
  if (df == INF || lambda == INF) return 0;
  if (BeyondSeries(df, lambda)) return NCX2_App_Cdf(df, lambda, x);
  if (x < df + lambda) return NCX2CdfSum(df / 2, lambda / 2, x / 2);
  return 1 - NCX2TailSum(df / 2, lambda / 2, x / 2);
}

double NCX2Tail(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  if (x <= 0) return 1;
  if (x == INF) return 0;
  if (df == INF || lambda == INF) return 1;
  if (BeyondSeries(df, lambda)) return NCX2_App_Tail(df, lambda, x);
  if (x < df + lambda) return 1 - NCX2CdfSum(df / 2, lambda / 2, x / 2);
  return NCX2TailSum(df / 2, lambda / 2, x / 2);
}

double NCX2__Cdf(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  const double h = df / 2, m = lambda / 2, y = x / 2;
  if (y <= 0) return 0;
  if (lambda <= 0) return GammaP(h, y);
  if (lambda == INF) return x == INF ? NaN : 0;
  // The weights' sum would reach 1 only to rounding.
  if (x == INF) return 1;
  if (ForwardTooLong(m, kMaxPlainCdfTerms)) return NaN;
  return ForwardSum(
      m, kMaxPlainCdfTerms,
      [&](double j) { return std::exp(LnPoissonWeight(j, m)) * GammaP(j + h, y); }, Always);
}

// ---------------------------------------------------------------------------
// Densities.

namespace {

// The density at x = 0, where only the lowest term can be nonzero.
double PdfAtZero(double df, double m) {
  if (df < 2) return INF;
  if (df == 2) return std::exp(-m - lnGammaF(1)) * 0.5;
  return 0;
}

// ln T_j, T_j = (m y)^j e^(-m-y) y^(h-1) / (Gamma(h + j) j!), the terms of
// twice the density.
inline double LnPdfTerm(double j, double h, double m, double y) {
  return JLog(j, m * y) - m - y + (h - 1) * std::log(y) - lnGammaF(h + j) - lnGammaF(j + 1);
}

}  // namespace

double NCX2Pdf(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  if (x < 0 || x == INF || df == INF || lambda == INF) return 0;
  const double h = df / 2, m = lambda / 2, y = x / 2;
  if (m <= 0) return GammaPdf(x, h, 0.5);
  if (x == 0) return PdfAtZero(df, m);
  if (lambda > kSeriesLambda) return NaN;
  const double r = m * y;
  double j0 = PeakIndex(r, h);
  // With df = 0 the j = 0 term is the atom at 0, not density.
  if (h == 0 && j0 == 0) j0 = 1;
  const double t0 = std::exp(LnPdfTerm(j0, h, m, y));
  return 0.5 * OutwardSum(j0, t0, [=](double j) { return r / ((h + j) * (j + 1)); });
}

double NCX2__Pdf(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  if (x < 0 || x == INF || df == INF || lambda == INF) return 0;
  const double h = df / 2, m = lambda / 2, y = x / 2;
  if (m <= 0) return GammaPdf(x, h, 0.5);
  if (x == 0) return PdfAtZero(df, m);
  if (ForwardTooLong(m, kMaxForwardTerms)) return NaN;
  const double peak = PeakIndex(m * y, h);
  return 0.5 * ForwardSum(
                   peak, kMaxForwardTerms,
                   [&](double j) { return std::exp(LnPdfTerm(j, h, m, y)); }, Always);
}

// ---------------------------------------------------------------------------
// Derivatives.

namespace {

// ln of Pois(j; m) y^(h+j) e^-y / Gamma(h + j + 1 + extra).
inline double LnDerivTerm(double j, double h, double m, double y, double ly, double extra) {
  return LnPoissonWeight(j, m) + (h + j) * ly - y - lnGammaF(h + j + 1 + extra);
}

// Whether the forward series of a derivative can run within its limit, and
// its factors h + j + c - y still change with j (h below 2^53).
inline bool ForwardFeasible(double lambda, double h) {
  return !(lambda > kSeriesLambda) && !ForwardTooLong(lambda / 2, kMaxForwardTerms) && h + 1 != h;
}

}  // namespace

double d_NCX2_dl(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  const double h = df / 2, m = lambda / 2, y = x / 2;
  if (y <= 0 || x == INF || df == INF || lambda == INF) return 0;
  const double ly = std::log(y);
  if (m <= 0) return -0.5 * std::exp(h * ly - y - lnGammaF(h + 1));
  if (lambda > kSeriesLambda) return NaN;
  const double r = m * y;
  const double j0 = 2 * (h + 4) > r ? 0 : PeakIndex(r, h + 1);
  const double t0 = std::exp(LnDerivTerm(j0, h, m, y, ly, 0));
  return -0.5 * OutwardSum(j0, t0, [=](double j) { return r / ((j + 1) * (h + j + 1)); });
}

double dNCX2dl(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  const double h = df / 2, m = lambda / 2, y = x / 2;
  if (y <= 0 || x == INF || df == INF || lambda == INF) return 0;
  const double ly = std::log(y);
  if (m <= 0) return -0.5 * std::exp(h * ly - y - lnGammaF(h + 1));
  if (!ForwardFeasible(lambda, h)) return NaN;
  const double peak = PeakIndex(m * y, h + 1);
  return -0.5 * ForwardSum(
                    peak, kMaxForwardTerms,
                    [&](double j) { return std::exp(LnDerivTerm(j, h, m, y, ly, 0)); }, Always);
}

namespace {

// The second derivative in lambda: 1/4 sum_j Pois(j; m) y^(h+j) e^-y
// (h + j + 1 - y) / Gamma(h + j + 2), forward, ending past the sign change
// of the factor.
double D2Lambda(double h, double m, double y) {
  const double ly = std::log(y);
  auto term = [&](double j) { return std::exp(LnDerivTerm(j, h, m, y, ly, 1)) * (h + j + 1 - y); };
  if (m * y <= 0) return 0.25 * term(0);
  const double peak = PeakIndex(m * y, h + 1);
  return 0.25 * ForwardSum(peak, kMaxForwardTerms, term,
                           [&](double j) { return std::fabs(h + j + 1 - y) > 1; });
}

}  // namespace

double d2_NCX2_dl2(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  const double h = df / 2, m = lambda > 0 ? lambda / 2 : 0, y = x / 2;
  if (y <= 0 || x == INF || df == INF || lambda == INF) return 0;
  if (!ForwardFeasible(lambda, h)) return NaN;
  return D2Lambda(h, m, y);
}

double xxd2_NCX2_dl2(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  if (x < 0 || x == INF || df == INF || lambda == INF) return 0;
  const double h = df / 2, y = x / 2;
  if (lambda > 0) {
    if (y <= 0) return NaN;
    if (!ForwardFeasible(lambda, h)) return NaN;
    return D2Lambda(h, lambda / 2, y);
  }
  // The central law: the j = 0 term, with 0^0 = 1 at x = 0 and df = 0.
  return 0.25 * std::pow(y, h) * std::exp(-y - lnGammaF(h + 2)) * (h + 1 - y);
}

double d2_NCX2_dx2(double df, double lambda, double x) {
  if (Invalid(df, lambda, x)) return NaN;
  if (x < 0 || x == INF || df == INF || lambda == INF) return 0;
  const double h = df / 2, m = lambda > 0 ? lambda / 2 : 0, y = x / 2;
  if (x == 0) {
    if (df > 4) return 0;
    if (df == 2) return std::exp(-m) * (m - 1) / 4;
    if (df == 4) return std::exp(-m) / 4;
    return NaN;
  }
  const double ly = std::log(y);
  auto term = [&](double j) {
    return std::exp(LnPoissonWeight(j, m) + (h + j - 2) * ly - y - lnGammaF(h + j)) *
           (h + j - 1 - y);
  };
  if (m * y <= 0) return 0.25 * term(0);
  if (!ForwardFeasible(lambda, h)) return NaN;
  const double peak = PeakIndex(m * y, h);
  return 0.25 * ForwardSum(peak, kMaxForwardTerms, term,
                           [&](double j) { return std::fabs(h + j - 1 - y) > 1; });
}

// ---------------------------------------------------------------------------
// Percentage point and noncentrality solver.

namespace {

// A Newton step back at the end of the search from the approximation is the
// rounding of the tail when it is at most this relative: some ten ulp of
// the distribution function, divided by the density, stay below it except
// where the percentage point lies within about 1e-6 of 0.
constexpr double kSettle = 1e-12;

}  // namespace

double NCX2UprPct(double df, double lambda, double alpha) {
  if (Invalid(df, lambda, alpha) || alpha < 0 || alpha > 1) return NaN;
  if (alpha == 0) return INF;
  if (alpha == 1) return 0;
  if (df == INF || lambda == INF) return INF;
  const double mean = df + (lambda > 0 ? lambda : 0);
  // No degrees of freedom and no noncentrality: all the mass is at 0.
  if (mean == 0) return 0;
  // A mean beyond the largest double, which halving could never leave.
  if (mean == INF) return INF;
  auto tail = [&](double x) { return NCX2Tail(df, lambda, x); };
  auto slope = [&](double x) { return -NCX2Pdf(df, lambda, x); };
  // Newton's steps start from the normal approximation, which leaves them
  // two or three steps to the root.
  const double start = NCX2_App_UprPct(df, lambda > 0 ? lambda : 0, alpha);
  if (start > 0 && start < INF) {
    const double x = detail::NewtonFromStart(tail, slope, alpha, start, 0, INF, kSettle);
    if (!std::isnan(x)) return x;
  }
  // Where the approximation fails (small means, extreme alpha), the search
  // starts from a bracket about the mean. The tail's curvature is minus the
  // density's slope: the tail turns where the density peaks.
  const detail::Bracket b = detail::BracketByScaling(tail, alpha, mean);
  return detail::NewtonDecreasing(
      tail, slope, [&](double x) { return -d2_NCX2_dx2(df, lambda, x); }, alpha, b.lo, b.hi);
}

double NCX2_Lambda_nxb(double df, double x, double beta) {
  if (Invalid(df, 0, x) || std::isnan(beta) || df == INF || beta > 1) return NaN;
  if (!(x > 0)) return NaN;
  if (x == INF) return beta >= 1 ? 0 : INF;
  if (GammaP(df / 2, x / 2) <= beta) return 0;
  // The distribution function reaches 0 only in the limit.
  if (beta <= 0) return INF;
  auto cdf = [&](double l) { return NCX2Cdf(df, l, x); };
  // With df = 0 the start would be 0, which doubling never leaves. (The
  // bracket's bounds matter only where x/2 underflows and the distribution
  // function is no longer monotone in its rounding.)
  const detail::Bracket b = detail::BracketByScaling(cdf, beta, df > 0 ? df : 1);
  return detail::NewtonDecreasing(
      cdf, [&](double l) { return d_NCX2_dl(df, l, x); },
      [&](double l) { return d2_NCX2_dl2(df, l, x); }, beta, b.lo, b.hi);
}

double NCX2_Lambda_nab(double df, double alpha, double beta) {
  return NCX2_Lambda_nxb(df, GammaUprPct(alpha, df / 2, 0.5), beta);
}

// ---------------------------------------------------------------------------
// Normal approximations: (X / d)^(1/3) is nearly normal with mean 1 - b and
// variance b.

namespace {

inline double AppB(double d, double lambda) {
  return (lambda / d + 1) * 0.2222222222222222 / d;
}

inline double AppZ(double df, double lambda, double x) {
  const double d = df + lambda;
  const double b = AppB(d, lambda);
  // Below 0 the law has no mass; the cube root of a negative ratio is NaN.
  const double ratio = x > 0 || std::isnan(x) ? x / d : 0;
  return (std::pow(ratio, 0.3333333333333333) - (1 - b)) / std::sqrt(b);
}

}  // namespace

double NCX2_App_Cdf(double df, double lambda, double x) {
  return ZCdf(AppZ(df, lambda, x));
}

double NCX2_App_Tail(double df, double lambda, double x) {
  return ZTail(AppZ(df, lambda, x));
}

double NCX2_App_UprPct(double df, double lambda, double alpha) {
  const double d = df + lambda;
  const double b = AppB(d, lambda);
  const double c = std::sqrt(b) * ZUprPct(alpha) + 1 - b;
  return d * c * c * c;
}

// ---------------------------------------------------------------------------
// Normal areas: Z lies in [a, b] exactly when (Z - (a + b)/2)^2 is at most
// ((b - a)/2)^2.

namespace {

// P(lo <= Z <= hi) from the normal law itself, for infinite ends, where the
// centre and half-width of the interval are not numbers.
double AreaFromEnds(double lo, double hi) {
  if (hi <= 0) return ZCdf(hi) - ZCdf(lo);
  if (lo >= 0) return ZTail(lo) - ZTail(hi);
  return 1 - ZCdf(lo) - ZTail(hi);
}

}  // namespace

double NormalArea(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return NaN;
  if (std::isinf(a) || std::isinf(b)) return AreaFromEnds(a < b ? a : b, a < b ? b : a);
  const double c = (a + b) / 2, w = (b - a) / 2;
  return NCX2Cdf(1, c * c, w * w);
}

double NormalAreaC(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return NaN;
  if (std::isinf(a) || std::isinf(b)) return 1 - AreaFromEnds(a < b ? a : b, a < b ? b : a);
  const double c = (a + b) / 2, w = (b - a) / 2;
  return NCX2Tail(1, c * c, w * w);
}

}  // namespace numeric
