// Sections: guards; the mixture series of the distribution function; the
// density; the distribution function and tail; AS 243; the law of |T|.
#include "numeric/NoncentralT.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/NoncentralChiSquare.h"
#include "numeric/detail/NoncentralTSeries.h"
#include "numeric/NormalIntegral.h"
#include "numeric/StudentT.h"

namespace numeric {

using detail::Args;
using detail::DensityLog;
using detail::HalfStepRatio;
using detail::PoissonWeight;
using detail::Walk;
using detail::XArgs;

namespace {

// ---- Guards -----------------------------------------------------------------

bool Invalid(double df, double delta, double t) {
  return std::isnan(df) || std::isnan(delta) || std::isnan(t) || !(df > 0.0);
}

// The drop I_x(a, h) - I_x(a + 1, h) = x^a (1 - x)^h Gamma(a + h) /
// (Gamma(a + 1) Gamma(h)), the step of the beta values between indices.
double BetaStep(double a, double h, double lnx, double lnomx) {
  return std::exp(lnGammaF(a + h) - lnGammaF(a + 1.0) - lnGammaF(h) + a * lnx + h * lnomx);
}

// Where the incomplete beta value at the Poisson mode underflows (x small
// against a large noncentrality: the far lower tail), the terms p_j I_x(a, h)
// peak far below the mode, and the walk starts at the peak of p_j K_j, the
// leading part of those terms, which solves
// (j + 1)(j + 3/2) = m x (j + 1/2 + h).
double FarStart(double m, double x, double h) {
  return std::fmin(detail::RatioPeak(m * x, h + 0.5), std::floor(m));
}

// A probability formed as 1 - sum, or by a series whose terms alternate in
// sign, can leave [0, 1] by a rounding; it is returned at the nearer end.
double Prob(double p) {
  return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
}

// ---- Mixture series ---------------------------------------------------------

// sum_j p_j B(j + 1/2) + q_j B(j + 1) for t > 0, with B(a) = I_x(a, h) or,
// for the tail, its complement I_{1-x}(h, a). The beta values at the mode
// come from IBeta and are stepped by BetaStep outward: downward the values
// I_x rise (and the complements fall), upward the reverse. The walk ends
// when a sweep changes neither the sum nor the total of the Poisson weights.
double PQMixture(double df, double delta, const Args& a, bool complement) {
  const double h = df / 2.0, m = delta * delta / 2.0;
  if (!(m <= detail::kMaxMean)) return NaN;
  const double lnx = std::log(a.x), lnomx = std::log(a.omx);
  auto beta = [&](double s) { return complement ? IBeta(a.omx, h, s) : IBeta(a.x, s, h); };
  double j0 = std::floor(m);
  double b10 = beta(j0 + 0.5);
  const bool shifted = !complement && !(b10 >= detail::kTinyStart);
  if (shifted) {
    j0 = FarStart(m, a.x, h);
    b10 = beta(j0 + 0.5);
  }
  const double b20 = beta(j0 + 1.0);
  const double p0 = PoissonWeight(j0, m);
  const double q0 = delta / static_cast<double>(ROOT2) * p0 * HalfStepRatio(j0);
  const double k10 = BetaStep(j0 + 0.5, h, lnx, lnomx), k20 = BetaStep(j0 + 1.0, h, lnx, lnomx);
  // Upper and lower fronts of the walk.
  double ju = j0, pu = p0, qu = q0, b1u = b10, b2u = b20, k1u = k10, k2u = k20;
  double jl = j0, pl = p0, ql = q0, b1l = b10, b2l = b20, k1l = k10, k2l = k20;
  const double sign = complement ? 1.0 : -1.0;  // the beta values' change upward
  detail::Anchor anchor1{shifted, b10}, anchor2{shifted, b20};
  auto up = [&](double& weight) {
    b1u = std::fmax(b1u + sign * k1u, 0.0);
    b2u = std::fmax(b2u + sign * k2u, 0.0);
    k1u *= a.x * (ju + 0.5 + h) / (ju + 1.5);
    k2u *= a.x * (ju + 1.0 + h) / (ju + 2.0);
    pu *= m / (ju + 1.0);
    qu *= m / (ju + 1.5);
    ju += 1.0;
    // From a start below the mode the beta values fall by decades upward.
    anchor1.Refresh(b1u, [&] { return beta(ju + 0.5); });
    anchor2.Refresh(b2u, [&] { return beta(ju + 1.0); });
    weight = pu;
    return pu * b1u + qu * b2u;
  };
  auto down = [&](double& weight) {
    k1l *= (jl + 0.5) / (a.x * (jl - 0.5 + h));
    k2l *= (jl + 1.0) / (a.x * (jl + h));
    b1l = std::fmax(b1l - sign * k1l, 0.0);
    b2l = std::fmax(b2l - sign * k2l, 0.0);
    pl *= jl / m;
    ql *= (jl + 0.5) / m;
    jl -= 1.0;
    weight = pl;
    return pl * b1l + ql * b2l;
  };
  return Walk(p0 * b10 + q0 * b20, p0, up, down, [&] { return jl > 0.0; });
}

// sum_j p_j B(j + 1/2), the mixture of the law of T^2, with B as above.
double PMixture(double df, double delta, const Args& a, bool complement) {
  const double h = df / 2.0, m = delta * delta / 2.0;
  if (!(m <= detail::kMaxMean)) return NaN;
  const double lnx = std::log(a.x), lnomx = std::log(a.omx);
  auto beta = [&](double s) { return complement ? IBeta(a.omx, h, s) : IBeta(a.x, s, h); };
  double j0 = std::floor(m);
  double b0 = beta(j0 + 0.5);
  const bool shifted = !complement && !(b0 >= detail::kTinyStart);
  if (shifted) {
    j0 = FarStart(m, a.x, h);
    b0 = beta(j0 + 0.5);
  }
  const double p0 = PoissonWeight(j0, m);
  const double k0 = BetaStep(j0 + 0.5, h, lnx, lnomx);
  double ju = j0, pu = p0, bu = b0, ku = k0;
  double jl = j0, pl = p0, bl = b0, kl = k0;
  const double sign = complement ? 1.0 : -1.0;
  detail::Anchor anchor{shifted, b0};
  auto up = [&](double& weight) {
    bu = std::fmax(bu + sign * ku, 0.0);
    ku *= a.x * (ju + 0.5 + h) / (ju + 1.5);
    pu *= m / (ju + 1.0);
    ju += 1.0;
    anchor.Refresh(bu, [&] { return beta(ju + 0.5); });
    weight = pu;
    return pu * bu;
  };
  auto down = [&](double& weight) {
    kl *= (jl + 0.5) / (a.x * (jl - 0.5 + h));
    bl = std::fmax(bl - sign * kl, 0.0);
    pl *= jl / m;
    jl -= 1.0;
    weight = pl;
    return pl * bl;
  };
  return Walk(p0 * b0, p0, up, down, [&] { return jl > 0.0; });
}

// The first index of the Poisson weights and I_x(k + 1/2, h) there: above
// 0.5 the distribution function is near 1 and the tail's series is summed.
bool NearOne(double df, double delta, double t) {
  const double k = std::floor(delta * delta / 2.0);
  return IBeta(XArgs(df, t).x, k + 0.5, df / 2.0) > 0.5;
}

}  // namespace

// ---- Series of the distribution function ------------------------------------

double NctCdfSum(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == INF) return 1.0;
  if (t == -INF) return 0.0;
  const bool reflect = t < 0.0;
  if (reflect) t = -t, delta = -delta;
  double r;
  if (delta == 0.0) {
    r = t != 0.0 ? TCdf(df, t) : 0.5;
  } else if (df == INF) {
    r = ZCdf(t - delta);
  } else if (std::isinf(delta)) {
    r = delta > 0.0 ? 0.0 : 1.0;
  } else {
    const Args a = XArgs(df, t);
    const double s = a.x > 0.0 ? PQMixture(df, delta, a, false) : 0.0;
    r = s / 2.0 + ZCdf(-delta);
  }
  return reflect ? 1.0 - r : r;
}

double NctTailSum(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == INF) return 0.0;
  if (t == -INF) return 1.0;
  if (t == 0.0) return ZTail(-delta);
  if (delta == 0.0) return TTail(df, t);
  const bool reflect = t < 0.0;
  if (reflect) t = -t, delta = -delta;
  double r;
  if (df == INF) {
    r = ZTail(t - delta);
  } else if (std::isinf(delta)) {
    r = delta > 0.0 ? 1.0 : 0.0;
  } else {
    r = PQMixture(df, delta, XArgs(df, t), true) / 2.0;
  }
  return reflect ? 1.0 - r : r;
}

// ---- Density ----------------------------------------------------------------

double NctPdf(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (std::isinf(t)) return 0.0;
  if (df == INF) return ZPdf(t - delta);
  if (std::isinf(delta)) return 0.0;
  const double s = delta * t < 0.0 ? -1.0 : 1.0;
  if (!(delta * delta / 2.0 <= detail::kMaxMean)) {
    return s < 0.0 ? detail::FarPdf(df, std::fabs(delta), std::fabs(t)) : NaN;
  }
  const double h = df / 2.0;
  const double y = 2.0 * delta * delta * XArgs(df, t).x;
  const double L = static_cast<double>(DensityLog(df, delta, t));
  if (y == 0.0) return std::exp(lnGammaF(h + 0.5) + L);
  const double lny = std::log(y), q = y / 4.0;
  const double k0 = detail::DensityPeak(y, df);
  const double e0 = std::exp(lnGammaF(k0 + h + 0.5) + k0 * lny + L - lnGammaF(2 * k0 + 1));
  const double o0 = std::exp(lnGammaF(k0 + h + 1.0) + (k0 + 0.5) * lny + L - lnGammaF(2 * k0 + 2));
  double ku = k0, eu = e0, ou = o0, kl = k0, el = e0, ol = o0;
  auto up = [&](double& size) {
    eu *= q * (ku + h + 0.5) / ((ku + 0.5) * (ku + 1.0));
    ou *= q * (ku + h + 1.0) / ((ku + 1.0) * (ku + 1.5));
    ku += 1.0;
    size = eu + ou;
    return eu + s * ou;
  };
  auto down = [&](double& size) {
    el *= (kl - 0.5) * kl / (q * (kl + h - 0.5));
    ol *= kl * (kl + 0.5) / (q * (kl + h));
    kl -= 1.0;
    size = el + ol;
    return el + s * ol;
  };
  // The companion total of |terms| keeps the walk going where the two
  // signs happen to cancel within one sweep.
  const double sum = Walk(e0 + s * o0, e0 + o0, up, down, [&] { return kl > 0.0; });
  // On the far side (delta t < 0) the pairs cancel; once the density has
  // fallen well below its largest terms, the quadrature keeps the digits.
  if (s < 0.0 && !(sum >= detail::kFarPdfSwitch * (e0 + o0))) {
    return detail::FarPdf(df, std::fabs(delta), std::fabs(t));
  }
  return std::fmax(sum, 0.0);
}

double Nct_Pdf(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (std::isinf(t)) return 0.0;
  if (df == INF) return ZPdf(t - delta);
  if (std::isinf(delta)) return 0.0;
  if (!(delta * delta / 2.0 <= detail::kMaxMean)) return NaN;
  const double h = df / 2.0;
  const bool negative = delta * t < 0.0;
  const long double L = DensityLog(df, delta, t);
  const double y = 2.0 * delta * delta * XArgs(df, t).x;
  long double r = std::exp(lnGammaF(h + 0.5) + L);
  if (y == 0.0) return static_cast<double>(r);
  if (detail::ForwardTooLong(2.0 * detail::DensityPeak(y, df), detail::kMaxForward)) {
    return NaN;
  }
  const long double lny = std::log(static_cast<long double>(y));
  for (long k = 1; k < detail::kMaxForward; ++k) {
    long double term =
        std::exp(L + lnGammaF((df + k + 1) / 2.0) + k / 2.0L * lny - FactLn(static_cast<int>(k)));
    if (negative && k % 2 == 1) term = -term;
    const long double next = r + term;
    if (next == r || std::isnan(next)) return static_cast<double>(next);
    r = next;
  }
  return NaN;
}

// ---- Distribution function and tail -----------------------------------------

double NctCdf(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == INF) return 1.0;
  if (t == -INF) return 0.0;
  if (std::isinf(delta)) return delta > 0.0 ? 0.0 : 1.0;
  if (df == INF) return ZCdf(t - delta);
  // P(T <= t) = P(-T >= -t), and -T has noncentrality -delta: a negative t
  // goes to the tail at once, rather than through 1 - (1 - p) in the series.
  if (t < 0.0) return NctTail(df, -delta, -t);
  // Beyond t > 0 with delta < 0 the tail is the small far-side probability;
  // where NctTail takes it by quadrature the distribution function is its
  // complement, so that the two still add up to 1.
  if (t > 0.0 && delta < 0.0) {
    const double p = NctTail(df, delta, t);
    if (!(p >= detail::kFarTailSwitch)) return 1.0 - p;
  }
  return Prob(NearOne(df, delta, t) ? 1.0 - NctTailSum(df, delta, t) : NctCdfSum(df, delta, t));
}

double NctTail(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  if (t == INF) return 0.0;
  if (t == -INF) return 1.0;
  if (std::isinf(delta)) return delta > 0.0 ? 1.0 : 0.0;
  if (df == INF) return ZTail(t - delta);
  if (t < 0.0) return NctCdf(df, -delta, -t);
  if (t == 0.0) return ZTail(-delta);  // P(Z + delta >= 0), exactly
  const double p =
      Prob(NearOne(df, delta, t) ? NctTailSum(df, delta, t) : 1.0 - NctCdfSum(df, delta, t));
  // The far side: beyond t > 0 with delta < 0 the mixture's terms cancel
  // (and at delta^2/2 above 1e10 it gives up); the quadrature takes over
  // where that has cost digits.
  if (t > 0.0 && delta < 0.0 && !(p >= detail::kFarTailSwitch)) {
    return Prob(detail::FarTail(df, -delta, t));
  }
  return p;
}

// ---- AS 243 -----------------------------------------------------------------

double AS243(double df, double delta, double t, int& ifault) {
  constexpr double kErrMax = 1e-10;
  constexpr int kItrMax = 1000;
  if (!(df > 0.0)) {
    ifault = -1;
    return 0.0;
  }
  ifault = 0;
  // A NaN t would skip the series (x > 0 fails) and answer as for t = 0.
  if (std::isnan(t) || std::isnan(delta)) return NaN;
  double tt = t, del = delta;
  const bool negdel = t < 0.0;
  if (negdel) tt = -tt, del = -del;
  const Args xa = XArgs(df, tt);
  const double x = xa.x;
  double tnc = 0.0;
  int n = 1;
  if (x > 0.0) {
    const double lambda = del * del;
    double p = 0.5 * std::exp(-0.5 * lambda);
    double q = static_cast<double>(std::sqrt(2.0L / PI) * p * del);
    double s = 0.5 - p;
    double a = 0.5;
    const double b = 0.5 * df;
    const double rxb = std::pow(xa.omx, b);
    const double albeta = static_cast<double>(LOGROOTPI + lnGammaF(b) - lnGammaF(a + b));
    double xodd = IBeta(x, a, b);
    double godd = 2.0 * rxb * std::exp(a * std::log(x) - albeta);
    double xeven = 1.0 - rxb;
    double geven = b * x * rxb;
    tnc = p * xodd + q * xeven;
    for (;;) {
      p = p * lambda / (2 * n);
      s = s - p;
      xodd = xodd - godd;
      a = a + 1.0;
      godd = godd * x * (a + b - 1.0) / a;
      q = q * lambda / (2 * n + 1);
      xeven = xeven - geven;
      tnc = tnc + p * xodd + q * xeven;
      ++n;
      // A NaN bound never settles; the iteration limit ends it.
      if (2.0 * s * (xodd - godd) <= kErrMax || n > kItrMax) break;
      geven = geven * x * (a + b - 0.5) / (a + 0.5);
    }
  }
  if (n > kItrMax) {
    ifault = 1;
    return tnc;
  }
  tnc = tnc + ZTail(del);
  return negdel ? 1.0 - tnc : tnc;
}

// ---- The law of |T| ---------------------------------------------------------

double NctASum(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  t = std::fabs(t);
  if (t == INF) return 1.0;
  if (t == 0.0) return 0.0;
  if (df == INF) return NCX2Cdf(1.0, delta * delta, t * t);
  const Args a = XArgs(df, t);
  if (delta == 0.0) return IBeta(a.x, 0.5, df / 2.0);
  if (std::isinf(delta)) return 0.0;
  return PMixture(df, delta, a, false);
}

double NctAcSum(double df, double delta, double t) {
  if (Invalid(df, delta, t)) return NaN;
  t = std::fabs(t);
  if (t == INF) return 0.0;
  if (t == 0.0) return 1.0;
  if (df == INF) return NCX2Tail(1.0, delta * delta, t * t);
  const Args a = XArgs(df, t);
  if (delta == 0.0) return IBeta(a.omx, df / 2.0, 0.5);
  if (std::isinf(delta)) return 1.0;
  return PMixture(df, delta, a, true);
}

double NctA(double df, double delta, double t) {
  if (Invalid(df, delta, t) || t < 0.0) return NaN;
  if (t == INF) return 1.0;
  if (df == INF) return NctASum(df, delta, t);
  return Prob(NearOne(df, delta, t) ? 1.0 - NctAcSum(df, delta, t) : NctASum(df, delta, t));
}

double NctAc(double df, double delta, double t) {
  if (Invalid(df, delta, t) || t < 0.0) return NaN;
  if (t == INF) return 0.0;
  if (df == INF) return NctAcSum(df, delta, t);
  return Prob(NearOne(df, delta, t) ? NctAcSum(df, delta, t) : 1.0 - NctASum(df, delta, t));
}

}  // namespace numeric
