/*
 * Closed forms of the Weibull law in shape and scale: moments go through GammaF, UprPct inverts
 * Tail, and random draws are left to RWei.
 */
#include "numeric/Weibull.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/Variates.h"

namespace numeric {

double Weibull::f(double x) const {
  const double c = shape, s = scale;
  if (std::isnan(x)) return NaN;
  if (x < 0.0) return 0.0;
  if (x == 0.0) {
    if (c < 1.0) return INF;
    if (c == 1.0) return 1.0 / s;
    return c > 1.0 ? 0.0 : NaN;
  }
  // Summing logarithms lets a huge power and a tiny exponential offset each other before exp;
  // multiplied directly they could give INF times 0.
  return std::exp(std::log(c) + (c - 1.0) * std::log(x) - c * std::log(s) - std::pow(x / s, c));
}

double Weibull::E() const {
  return scale * GammaF(1.0 + 1.0 / shape);
}

double Weibull::Var() const {
  const double g1 = GammaF(1.0 + 1.0 / shape);
  return scale * scale * (GammaF(1.0 + 2.0 / shape) - g1 * g1);
}

// expm1 keeps the small lower tail near 0 that 1 - exp(-u) would lose.
double Weibull::Cdf(double x) const {
  if (std::isnan(x)) return NaN;
  if (x < 0.0) return 0.0;
  return -std::expm1(-std::pow(x / scale, shape));
}

double Weibull::Tail(double x) const {
  if (std::isnan(x)) return NaN;
  if (x < 0.0) return 1.0;
  return std::exp(-std::pow(x / scale, shape));
}

double Weibull::Random() const {
  return RWei(shape, scale);
}

double Weibull::UprPct(double alpha) const {
  // The negated range test also rejects a NaN alpha.
  if (!(alpha >= 0.0 && alpha <= 1.0)) return NaN;
  if (alpha == 0.0) return INF;
  if (alpha == 1.0) return 0.0;
  // Solves (x/scale)^shape = -ln(alpha): shape 2, scale 3 and alpha e^-4 give 3 * sqrt(4) = 6.
  return scale * std::pow(-std::log(alpha), 1.0 / shape);
}

double Weibull::Mode() const {
  const double c = shape;
  // For shape at most 1 the density only falls from x = 0.
  return c > 1.0 ? scale * std::pow(1.0 - 1.0 / c, 1.0 / c) : 0.0;
}

double Weibull::Moment(int k) const {
  return std::pow(scale, k) * GammaF(1.0 + k / shape);
}

}  // namespace numeric
