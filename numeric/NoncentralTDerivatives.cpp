// Sections: shared terms; derivatives in t; derivatives in delta and
// lambda from the largest term; forward forms; the derivative of NctCdf.
#include "numeric/NoncentralTDerivatives.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/NoncentralChiSquare.h"
#include "numeric/detail/NoncentralTSeries.h"
#include "numeric/NormalIntegral.h"

namespace numeric {

using detail::Args;
using detail::DensityLog;
using detail::PoissonWeight;
using detail::Walk;
using detail::XArgs;

namespace {

bool Invalid(double df, double a, double t) {
  return std::isnan(df) || std::isnan(a) || std::isnan(t) || !(df > 0.0) || t < 0.0;
}

// ln of x^(j + 1/2) (1 - x)^h Gamma(j + 1/2 + h) / (Gamma(j + 3/2) Gamma(h)),
// the beta step K_j of the mixture for |T|.
double LnBetaStep(double j, double h, const Args& a) {
  return lnGammaF(j + 0.5 + h) - lnGammaF(j + 1.5) - lnGammaF(h) + (j + 0.5) * std::log(a.x) +
         h * std::log(a.omx);
}

// The Poisson-weighted beta steps w_j = Pois(j; lambda/2) K_j and the ratio
// r_j = x (j + h + 1/2)/(j + 3/2) = K_(j+1)/K_j, summed as
// sum_j w_j g(j, r_j) outward from the largest w_j. The walk's companion
// total is sum_j w_j, so that it ends only when the weights are spent.
template <class G>
double WeightedSteps(double h, double lambda, const Args& a, G g) {
  const double m = lambda / 2.0;
  if (!(m <= detail::kMaxMean)) return NaN;
  const double j0 = detail::RatioPeak(m * a.x, h + 0.5);
  const double w0 = PoissonWeight(j0, m) * std::exp(LnBetaStep(j0, h, a));
  auto ratio = [&](double j) { return a.x * (j + h + 0.5) / (j + 1.5); };
  double ju = j0, wu = w0, jl = j0, wl = w0;
  auto up = [&](double& weight) {
    wu *= ratio(ju) * m / (ju + 1.0);
    ju += 1.0;
    weight = wu;
    return wu * g(ju, ratio(ju));
  };
  auto down = [&](double& weight) {
    jl -= 1.0;
    wl /= ratio(jl) * m / (jl + 1.0);
    weight = wl;
    return wl * g(jl, ratio(jl));
  };
  return Walk(w0 * g(j0, ratio(j0)), w0, up, down, [&] { return jl > 0.0; });
}

// The same sum forward from j = 0, each weight stepped in logarithms so that
// an underflowing first weight does not silence the rest; it ends past the
// largest weight once a term leaves the sum unchanged.
template <class G>
double WeightedStepsForward(double h, double lambda, const Args& a, double lnT0, G g) {
  const double m = lambda / 2.0;
  if (detail::ForwardTooLong(m, detail::kMaxForward)) return NaN;
  const double lnm = std::log(m);
  double lnw = lnT0, sum = 0.0;
  for (long j = 0; j < detail::kMaxForward; ++j) {
    const double r = a.x * (j + h + 0.5) / (j + 1.5);
    const double next = sum + std::exp(lnw) * g(static_cast<double>(j), r);
    if (std::isnan(next)) return next;
    if (next == sum && j > m) return sum;
    sum = next;
    lnw += std::log(r) + lnm - std::log(j + 1.0);
  }
  return NaN;
}

// ln T0, the j = 0 weighted step: lnGamma(h + 1/2) + h ln(1 - x) - lambda/2 -
// lnGamma(h) + ln(x)/2 - lnGamma(3/2); the forward form of d2_NctA_dd2 takes
// lnGamma(3/2) as ln(sqrt(pi)/2).
double LnT0(double h, double lambda, const Args& a, double lnGamma32) {
  return lnGammaF(h + 0.5) + h * std::log(a.omx) - lambda / 2.0 - lnGammaF(h) +
         0.5 * std::log(a.x) - lnGamma32;
}

}  // namespace

// ---- Derivatives in t -------------------------------------------------------

double d_NctA_dt(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == INF) return 0.0;
  if (df == INF) return 2.0 * t * NCX2Pdf(1.0, delta * delta, t * t);
  if (std::isinf(delta)) return 0.0;
  if (!(delta * delta / 2.0 <= detail::kMaxMean)) return NaN;
  const double h = df / 2.0;
  const double y = 2.0 * delta * delta * XArgs(df, t).x;
  const double L = static_cast<double>(DensityLog(df, delta, t));
  if (y == 0.0) return 2.0 * std::exp(lnGammaF(h + 0.5) + L);
  const double lny = std::log(y), q = y / 4.0;
  const double k0 = detail::DensityPeak(y, df);
  const double e0 = std::exp(lnGammaF(k0 + h + 0.5) + k0 * lny + L - lnGammaF(2 * k0 + 1));
  double ku = k0, eu = e0, kl = k0, el = e0;
  auto up = [&](double&) {
    eu *= q * (ku + h + 0.5) / ((ku + 0.5) * (ku + 1.0));
    ku += 1.0;
    return eu;
  };
  auto down = [&](double&) {
    el *= (kl - 0.5) * kl / (q * (kl + h - 0.5));
    kl -= 1.0;
    return el;
  };
  return 2.0 * Walk(e0, 0.0, up, down, [&] { return kl > 0.0; });
}

double d2_NctA_dt2(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == INF) return 0.0;
  if (std::isinf(delta)) return 0.0;
  const double d2 = delta * delta;
  if (df == INF) {
    // d/dt of 2t NCX2Pdf(1, d2, t^2) = phi(t - delta) + phi(t + delta).
    return -(t - delta) * ZPdf(t - delta) - (t + delta) * ZPdf(t + delta);
  }
  if (!(d2 / 2.0 <= detail::kMaxMean)) return NaN;
  const double h = df / 2.0;
  const double y = 2.0 * d2 * XArgs(df, t).x;
  // E'_k has h + 3/2 in place of h + 1/2: one more factor 1/(df + t^2).
  const double L = static_cast<double>(DensityLog(df, delta, t)) - std::log(df + t * t);
  if (y == 0.0) return 4.0 * t * (d2 - 1.0) * std::exp(lnGammaF(h + 1.5) + L);
  const double lny = std::log(y), q = y / 4.0;
  const double k0 = detail::DensityPeak(y, df + 2.0);
  const double e0 = std::exp(lnGammaF(k0 + h + 1.5) + k0 * lny + L - lnGammaF(2 * k0 + 1));
  auto factor = [&](double k) { return d2 / (2.0 * k + 1.0) - 1.0; };
  double ku = k0, eu = e0, kl = k0, el = e0;
  auto up = [&](double& size) {
    eu *= q * (ku + h + 1.5) / ((ku + 0.5) * (ku + 1.0));
    ku += 1.0;
    size = eu;
    return eu * factor(ku);
  };
  auto down = [&](double& size) {
    el *= (kl - 0.5) * kl / (q * (kl + h + 0.5));
    kl -= 1.0;
    size = el;
    return el * factor(kl);
  };
  return 4.0 * t * Walk(e0 * factor(k0), e0, up, down, [&] { return kl > 0.0; });
}

// ---- Derivatives in delta and lambda ----------------------------------------

double d_NctA_dd(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == INF) return 0.0;
  if (df == INF) {
    return static_cast<double>(-std::sqrt(2.0L / PI)) * std::exp(-(t * t + delta * delta) / 2.0) *
           std::sinh(t * delta);
  }
  const Args a = XArgs(df, t);
  if (a.x == 0.0 || delta == 0.0 || a.x == 1.0 || std::isinf(delta)) return 0.0;
  const double d2 = delta * delta;
  if (!(d2 / 2.0 <= detail::kMaxMean)) return NaN;
  const double h = df / 2.0, y = 2.0 * d2 * a.x, q = y / 4.0;
  // The terms grow while (k + h + 1/2) y/4 > (k + 1)(k + 3/2); the walk
  // starts where they stop.
  const double k0 = detail::RatioPeak(q, h + 0.5);
  const double t0 =
      std::exp(lnGammaF(k0 + h + 0.5) + 0.5 * std::log(a.x) + k0 * std::log(y) +
               h * std::log(a.omx) - d2 / 2.0 - lnGammaF(h) - LOGROOTPI - lnGammaF(2 * k0 + 2));
  auto ratio = [&](double k) { return (k + h + 0.5) * q / ((k + 1.0) * (k + 1.5)); };
  double ku = k0, tu = t0, kl = k0, tl = t0;
  auto up = [&](double&) {
    tu *= ratio(ku);
    ku += 1.0;
    return tu;
  };
  auto down = [&](double&) {
    kl -= 1.0;
    tl /= ratio(kl);
    return tl;
  };
  return -2.0 * delta * Walk(t0, 0.0, up, down, [&] { return kl > 0.0; });
}

double _d_NctA_dl(double df, double lambda, double t) {
  if (Invalid(df, lambda, t)) return NaN;
  if (t == 0.0 || t == INF) return 0.0;
  if (df == INF) return d_NCX2_dl(1.0, lambda, t * t);
  if (lambda == INF) return 0.0;
  const Args a = XArgs(df, t);
  const double h = df / 2.0;
  if (!(lambda > 0.0)) return -0.5 * std::exp(LnT0(h, 0.0, a, lnGammaF(1.5)));
  return -0.5 * WeightedSteps(h, lambda, a, [](double, double) { return 1.0; });
}

double d2_NctA_dl2(double df, double lambda, double t) {
  if (Invalid(df, lambda, t) || lambda < 0.0) return NaN;
  if (t == 0.0 || t == INF) return 0.0;
  if (df == INF) return d2_NCX2_dl2(1.0, lambda, t * t);
  if (lambda == INF) return 0.0;
  const Args a = XArgs(df, t);
  const double h = df / 2.0;
  if (lambda == 0.0) {
    return -0.25 * std::exp(LnT0(h, 0.0, a, lnGammaF(1.5))) *
           (a.x * (h + 0.5) * 0.6666666666666666 - 1.0);
  }
  return -0.25 * WeightedSteps(h, lambda, a, [](double, double r) { return r - 1.0; });
}

double d2_NctA_dd2(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == 0.0 || t == INF) return 0.0;
  if (df == INF) return -(t - delta) * ZPdf(t - delta) - (t + delta) * ZPdf(t + delta);
  if (std::isinf(delta)) return 0.0;
  const Args a = XArgs(df, t);
  const double h = df / 2.0, d2 = delta * delta;
  if (delta == 0.0) return -std::exp(LnT0(h, 0.0, a, lnGammaF(1.5)));
  return -WeightedSteps(h, d2, a, [&](double, double r) { return (1.0 - d2) + d2 * r; });
}

// ---- Forward forms ----------------------------------------------------------

double x_d2_NctA_dl2(double df, double lambda, double t) {
  if (Invalid(df, lambda, t) || lambda < 0.0) return NaN;
  if (t == 0.0 || t == INF) return 0.0;
  if (df == INF) return d2_NCX2_dl2(1.0, lambda, t * t);
  if (lambda == INF) return 0.0;
  const Args a = XArgs(df, t);
  const double h = df / 2.0;
  const double lnT0 = LnT0(h, lambda, a, lnGammaF(1.5));
  if (lambda == 0.0) return -0.25 * std::exp(lnT0) * (a.x * (h + 0.5) * 0.6666666666666666 - 1.0);
  return -0.25 * WeightedStepsForward(h, lambda, a, lnT0, [](double, double r) { return r - 1.0; });
}

double x_d2_NctA_dd2(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == 0.0 || t == INF) return 0.0;
  if (df == INF) return -(t - delta) * ZPdf(t - delta) - (t + delta) * ZPdf(t + delta);
  if (std::isinf(delta)) return 0.0;
  const Args a = XArgs(df, t);
  const double h = df / 2.0, d2 = delta * delta;
  const double lnGamma32 = static_cast<double>(std::log(ROOTPI / 2));
  const double lnT0 = LnT0(h, d2, a, lnGamma32);
  if (delta == 0.0) return -std::exp(lnT0);
  return -WeightedStepsForward(h, d2, a, lnT0,
                               [&](double, double r) { return (1.0 - d2) + d2 * r; });
}

double xxd_NctA_dd(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == 0.0 || t == INF) return 0.0;
  if (df == INF) return d_NctA_dd(df, delta, t);
  if (delta == 0.0 || std::isinf(delta)) return 0.0;
  const double m = delta * delta / 2.0;
  if (detail::ForwardTooLong(m, detail::kMaxForwardBeta)) return NaN;
  const Args a = XArgs(df, t);
  const double h = df / 2.0;
  double sum = 0.0;
  for (long j = 0; j < detail::kMaxForward; ++j) {
    const double p = PoissonWeight(static_cast<double>(j), m);
    const double next = sum + p * (IBeta(a.x, j + 1.5, h) - IBeta(a.x, j + 0.5, h));
    if (std::isnan(next)) return next;
    if (next == sum && j > m) return delta * sum;
    sum = next;
  }
  return NaN;
}

// ---- The derivative of NctCdf -----------------------------------------------

double d_NctCdf_dd(double df, double delta, double t) {
  if (std::isnan(df) || std::isnan(delta) || std::isnan(t) || !(df > 0.0)) return NaN;
  if (std::isinf(t)) return 0.0;
  if (df == INF) return -ZPdf(t - delta);
  if (std::isinf(delta)) return 0.0;
  const Args a = XArgs(df, t);
  const double h = df / 2.0;
  const double lnc = h * std::log(a.omx) - static_cast<double>(std::log(ROOT2PI));
  if (delta == 0.0) return -std::exp(lnc);
  const double d2 = delta * delta;
  if (!(d2 / 2.0 <= detail::kMaxMean)) return NaN;
  const double y = 2.0 * d2 * a.x;
  if (y == 0.0) return -std::exp(lnc - d2 / 2.0);
  // The terms are those of the density series, whose largest pair sits at
  // DensityPeak: twice that many terms at least.
  if (detail::ForwardTooLong(2.0 * detail::DensityPeak(y, df), detail::kMaxForward)) {
    return NaN;
  }
  const bool negative = t * delta < 0.0;
  const double lny = std::log(y), lgh = lnGammaF(h);
  double sum = 0.0, prev = INF;
  for (long j = 0; j < detail::kMaxForward; ++j) {
    const double mag =
        std::exp(j / 2.0 * lny + lnGammaF(h + j / 2.0) - lgh - lnGammaF(j + 1.0) + lnc - d2 / 2.0);
    const double next = sum + (negative && j % 2 == 1 ? -mag : mag);
    if (std::isnan(next)) return next;
    // Stop once the terms fall and no longer change the sum.
    if (next == sum && mag <= prev && j > 0) return -sum;
    sum = next;
    prev = mag;
  }
  return NaN;
}

}  // namespace numeric
