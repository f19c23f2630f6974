#include "numeric/NoncentralLaws.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/NoncentralChiSquare.h"
#include "numeric/NoncentralT.h"
#include "numeric/detail/NoncentralTSeries.h"
#include "numeric/Random.h"
#include "numeric/Variates.h"

namespace numeric {

// ---- NC_Student -------------------------------------------------------------

double NC_Student::f(double x) const {
  return NctPdf(df, delta, x);
}

namespace {

// Gamma((df - 1)/2) / Gamma(df/2). For large df the difference of the two
// log-gammas keeps only the digits their size leaves (none at all near
// 1e300); Stirling's form of the ratio keeps them all.
double MeanRatio(double df) {
  const double z = df / 2.0;
  if (z < 16.5) return std::exp(lnGammaF(z - 0.5) - lnGammaF(z));
  return detail::HalfStepRatio(z - 1.5);
}

}  // namespace

double NC_Student::E() const {
  if (!(df > 1.0)) return NaN;
  return delta * std::sqrt(df / 2.0) * MeanRatio(df);
}

double NC_Student::Var() const {
  if (!(df > 1.0)) return NaN;
  if (df <= 2.0) return INF;
  // The gamma ratio of the mean; GammaF overflows above df = 343, where the
  // ratio of the mean takes over.
  const double g1 = GammaF((df - 1.0) / 2.0), g2 = GammaF(df / 2.0);
  const double ratio = std::isfinite(g1) && std::isfinite(g2) ? g1 / g2 : MeanRatio(df);
  const double m = delta * std::sqrt(df / 2.0) * ratio;
  const double v = df * (1.0 + delta * delta) / (df - 2.0) - m * m;
  return v > 0.0 ? v : (std::isnan(v) ? NaN : 0.0);
}

double NC_Student::Cdf(double x) const {
  return NctCdf(df, delta, x);
}

double NC_Student::Tail(double x) const {
  return NctTail(df, delta, x);
}

double NC_Student::Random() const {
  return RNct(df, delta);
}

// ---- NC_ChiSquare -----------------------------------------------------------

double NC_ChiSquare::f(double x) const {
  return NCX2Pdf(df, lambda, x);
}

double NC_ChiSquare::E() const {
  return df + lambda;
}

double NC_ChiSquare::Var() const {
  return 2.0 * (df + 2.0 * lambda);
}

double NC_ChiSquare::Cdf(double x) const {
  return NCX2Cdf(df, lambda, x);
}

double NC_ChiSquare::Tail(double x) const {
  return NCX2Tail(df, lambda, x);
}

double NC_ChiSquare::UprPct(double alpha) const {
  return NCX2UprPct(df, lambda, alpha);
}

double NC_ChiSquare::Random() const {
  if (df == 1.0) {
    const double z = Gauss(std::sqrt(lambda), 1.0);
    return z * z;
  }
  if (df > 1.0) {
    const double w = 2.0 * RGam((df - 1.0) / 2.0);
    const double z = Gauss(std::sqrt(lambda), 1.0);
    return z * z + w;
  }
  // Inversion. A uniform of exactly 0 would be the upper point INF, so it is
  // drawn again (Random() never reaches 1).
  double u;
  do {
    u = numeric::Random();
  } while (u == 0.0);
  return UprPct(u);
}

}  // namespace numeric
