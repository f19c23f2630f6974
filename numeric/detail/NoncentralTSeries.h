#pragma once
// Pieces of the noncentral t series (internal to the library, not
// installed): the argument x = t^2/(df + t^2) without overflow, the ratio of
// the half-integer Poisson weights, the density's constant and peak, and the
// far side by quadrature. The Poisson weights and the outward walk are those
// of PoissonMixture.h.
#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/detail/PoissonMixture.h"

namespace numeric {
namespace detail {

// The walks need about 8 sqrt(m) sweeps on each side of the mode; beyond
// this Poisson mean the functions answer NaN rather than walk for seconds.
constexpr double kMaxMean = 1e10;
// Forward series from index 0 need about m + 10 sqrt(m) terms for a peak at
// m; beyond these counts (the second for series with two incomplete beta
// values a term) they answer NaN at once rather than run for seconds.
constexpr long kMaxForward = 1000000;
constexpr long kMaxForwardBeta = 20000;

// x = t^2/(df + t^2) and 1 - x = df/(df + t^2), each formed directly; a t^2
// that overflows gives x = 1.
struct Args {
  double x, omx;
};
inline Args XArgs(double df, double t) {
  if (df == INFINITY) return {0.0, 1.0};
  const double tt = t * t;
  if (tt == INFINITY) return {1.0, 0.0};
  const double s = df + tt;
  return {tt / s, df / s};
}

// Gamma(j + 1)/Gamma(j + 3/2), by Stirling's series for j >= 15 (where the
// difference of two log-gammas would lose digits), else from lnGammaF.
inline double HalfStepRatio(double j) {
  if (j < 15) return std::exp(lnGammaF(j + 1) - lnGammaF(j + 1.5));
  const double z = j + 1;
  // ln Gamma(z + 1/2) - ln Gamma(z) = 1/2 ln z + (z log1p(1/(2z)) - 1/2)
  //   + S(z + 1/2) - S(z), with S Stirling's remainder of ln Gamma.
  auto S = [](double v) { return StirlingRemainder(v); };
  const double u = 0.5 / z;
  // z log1p(u) - 1/2 = z (log1p(u) - u), kept free of cancellation.
  const double l = 0.5 * std::log(z) + z * (std::log1p(u) - u) + S(z + 0.5) - S(z);
  return std::exp(-l);
}

// ln of the density's constant: h ln df - delta^2/2 - ln sqrt(pi) -
// lnGamma(h) - (h + 1/2) ln(df + t^2), with the first and last terms
// combined as -h log1p(t^2/df) - ln(df + t^2)/2 so that a large df does not
// cancel them.
inline long double DensityLog(double df, double delta, double t) {
  const double h = df / 2.0, tt = t * t;
  return -static_cast<long double>(h) * std::log1p(tt / df) - 0.5L * std::log(df + tt) -
         static_cast<long double>(delta) * delta / 2 - LOGROOTPI - lnGammaF(h);
}

// The index of the largest pair of terms of the density series (and, with
// df + 2 for df, of its t-derivative).
inline double DensityPeak(double y, double df) {
  const long double disc = (static_cast<long double>(y) - 2) * (y - 2) + 8.0L * y * df;
  const double k0 = std::ceil(static_cast<double>((std::sqrt(disc) + y - 6) / 4));
  return k0 <= 0.0 ? 0.0 : std::floor(k0 / 2.0);
}

// The far side of the law by quadrature over the chi scale, for t > 0 and a
// negative noncentrality -d (d > 0): P(T >= t) and the density at t, each
// to about 1e-12 relative where the mixture series cancel (in
// NoncentralTFarSide.cpp).
double FarTail(double df, double d, double t);
double FarPdf(double df, double d, double t);
// Below these the far-side probability, or the density against its largest
// series term, from the mixture has lost more digits (lnGammaF's error
// magnified by the cancellation) than the quadrature keeps.
constexpr double kFarTailSwitch = 1e-3;
constexpr double kFarPdfSwitch = 0.1;

}  // namespace detail
}  // namespace numeric
