// The far side of the noncentral t law by quadrature over the chi scale.
//
// For t > 0 and delta = -d < 0 the mixture series of P(T >= t) and of the
// density alternate in sign, and for |delta| beyond a few units they keep
// only about 1e-13 absolute. Written over S = sqrt(V/df), V chi-square,
//   P(T >= t) = E[Q(t S + d)],   f(t) = E[S phi(t S + d)],
// with positive integrands. In u = ln s both log-integrands are concave, so
// each has one peak; the integral is taken by Gauss-Legendre panels one
// standard width wide, outward from the peak until they add nothing.
#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/detail/NoncentralTSeries.h"
#include "numeric/NormalIntegral.h"

namespace numeric {
namespace detail {

namespace {

// Above this z the upper normal tail comes from its asymptotic series,
// whose omitted term is below 1e-12 relative there (ZTail underflows near 38).
constexpr double kAsymptoticZ = 30.0;
constexpr int kMaxPanels = 400;
constexpr int kMaxModeSteps = 200;

// 8-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                              0.9602898564975363};
constexpr double kWeights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                0.1012285362903763};

// ln Q(z) and the inverse Mills ratio phi(z)/Q(z), for z >= 0.
double LnQ(double z) {
  if (z < kAsymptoticZ) return std::log(ZTail(z));
  const double r = 1.0 / (z * z);
  const double series = 1.0 - r * (1.0 - r * (3.0 - r * (15.0 - r * 105.0)));
  return -0.5 * z * z - std::log(z) - static_cast<double>(std::log(ROOT2PI)) + std::log(series);
}
double Mills(double z) {
  if (z < kAsymptoticZ) return ZPdf(z) / ZTail(z);
  const double r = 1.0 / (z * z);
  return z / (1.0 - r * (1.0 - r * (3.0 - r * (15.0 - r * 105.0))));
}

// ln of the density of S = sqrt(V/df) times ds/du = s, without its
// constant: df u - df e^(2u)/2.
struct ScaleLaw {
  double df;
  double c;  // ln 2 + h ln(df/2) - lnGamma(h)
  explicit ScaleLaw(double df)
      : df(df), c(std::log(2.0) + df / 2.0 * std::log(df / 2.0) - lnGammaF(df / 2.0)) {}
};

// Integrates exp(H(u)) over the real line, given H and its first two
// derivatives as functions of u, H concave. NaN when the peak cannot be
// found.
template <class H, class H1, class H2>
double IntegrateConcave(H h, H1 h1, H2 h2) {
  // Bracket the root of the decreasing H'.
  double lo = -1.0, hi = 1.0;
  for (int i = 0; i < kMaxModeSteps && !(h1(lo) > 0.0); ++i) lo = 2.0 * lo - 1.0;
  for (int i = 0; i < kMaxModeSteps && !(h1(hi) < 0.0); ++i) hi = 2.0 * hi + 1.0;
  if (!(h1(lo) > 0.0) || !(h1(hi) < 0.0)) return NaN;
  // Newton steps kept inside the bracket, bisection where they leave it.
  double u = 0.5 * (lo + hi);
  for (int i = 0; i < kMaxModeSteps; ++i) {
    const double g = h1(u);
    if (g > 0.0)
      lo = u;
    else
      hi = u;
    double next = u - g / h2(u);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (next == u || hi - lo < 1e-15 * (1.0 + std::fabs(u))) break;
    u = next;
  }
  const double peak = h(u);
  const double curv = -h2(u);
  if (!std::isfinite(peak) || !(curv > 0.0)) return NaN;
  const double width = 1.0 / std::sqrt(curv);
  auto panel = [&](double a) {
    double s = 0.0;
    for (int k = 0; k < 4; ++k) {
      s += kWeights[k] * (std::exp(h(a + width * (0.5 + 0.5 * kNodes[k])) - peak) +
                          std::exp(h(a + width * (0.5 - 0.5 * kNodes[k])) - peak));
    }
    return 0.5 * width * s;
  };
  double sum = 0.0;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < kMaxPanels; ++i) {
      const double a = side == 0 ? u + i * width : u - (i + 1) * width;
      const double add = panel(a);
      const double next = sum + add;
      if (std::isnan(next)) return NaN;
      sum = next;
      if (add <= 1e-18 * sum) break;
    }
  }
  return std::exp(peak + std::log(sum));
}

}  // namespace

double FarTail(double df, double d, double t) {
  const ScaleLaw s(df);
  auto z = [&](double u) { return t * std::exp(u) + d; };
  auto h = [&](double u) { return LnQ(z(u)) + df * u - 0.5 * df * std::exp(2 * u) + s.c; };
  auto h1 = [&](double u) { return -Mills(z(u)) * t * std::exp(u) + df - df * std::exp(2 * u); };
  auto h2 = [&](double u) {
    const double te = t * std::exp(u), zz = z(u), m = Mills(zz);
    return -te * (m * (m - zz) * te + m) - 2.0 * df * std::exp(2 * u);
  };
  return IntegrateConcave(h, h1, h2);
}

double FarPdf(double df, double d, double t) {
  const ScaleLaw s(df);
  const double lnRoot2Pi = static_cast<double>(std::log(ROOT2PI));
  auto z = [&](double u) { return t * std::exp(u) + d; };
  auto h = [&](double u) {
    const double zz = z(u);
    return -0.5 * zz * zz - lnRoot2Pi + u + df * u - 0.5 * df * std::exp(2 * u) + s.c;
  };
  auto h1 = [&](double u) { return -z(u) * t * std::exp(u) + df + 1.0 - df * std::exp(2 * u); };
  auto h2 = [&](double u) {
    const double te = t * std::exp(u);
    return -te * te - z(u) * te - 2.0 * df * std::exp(2 * u);
  };
  return IntegrateConcave(h, h1, h2);
}

}  // namespace detail
}  // namespace numeric
