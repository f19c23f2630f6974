/*
 * Evaluates the gamma law in rate and scale form and the exponential law. Both gamma forms reduce
 * x to a unit-rate argument, rate * x or x / scale, and share two helpers for the lower and upper
 * probabilities. Densities and draws are delegated, while the exponential law uses closed forms
 * apart from its draws. The methods keep no state beyond the parameters, which they do not check
 * for sign.
 */
#include "numeric/GammaLaw.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteGamma.h"
#include "numeric/Variates.h"

namespace numeric {

namespace {

// Up to this order the moment is the exact rising product; beyond it the
// logarithms avoid overflowing the intermediate products.
constexpr int kProductMoments = 10;

// P(X <= x) and P(X >= x) for a unit-rate gamma variable at y = rate x.
double LowerUnit(double shape, double y) {
  // NaN fails y <= 0.0, so without this test it would reach GammaP.
  if (std::isnan(y)) return NaN;
  return y <= 0.0 ? 0.0 : GammaP(shape, y);
}
double UpperUnit(double shape, double y) {
  if (std::isnan(y)) return NaN;
  // The upper tail is computed directly, since 1 - P would lose a tiny one to rounding.
  return y <= 0.0 ? 1.0 : GammaQ(shape, y);
}

}  // namespace

// ---- Gamma (rate) -----------------------------------------------------------

double Gamma::f(double x) const {
  return GammaPdf(x, shape, rate);
}
double Gamma::E() const {
  return shape / rate;
}
double Gamma::Var() const {
  return shape / (rate * rate);
}
double Gamma::Cdf(double x) const {
  return LowerUnit(shape, rate * x);
}
double Gamma::Tail(double x) const {
  return UpperUnit(shape, rate * x);
}
double Gamma::Random() const {
  return RGam(shape) / rate;
}

double Gamma::Moment(int k) const {
  if (k > kProductMoments) {
    return std::exp(lnGammaF(k + shape) - lnGammaF(shape) - k * std::log(rate));
  }
  double m = 1.0, s = shape;
  // With shape 2, rate 0.5 and k = 2 the factors are 4 and 6, giving 24.
  for (int i = 0; i < k; ++i, s += 1.0) m *= s / rate;
  return m;
}

// ---- Gam (scale) ------------------------------------------------------------

double Gam::f(double x) const {
  return GamPdf(x, shape, scale);
}
double Gam::E() const {
  return shape * scale;
}
double Gam::Var() const {
  return shape * scale * scale;
}
double Gam::Cdf(double x) const {
  return LowerUnit(shape, x / scale);
}
double Gam::Tail(double x) const {
  return UpperUnit(shape, x / scale);
}
double Gam::Random() const {
  return RGam(shape) * scale;
}

double Gam::Moment(int k) const {
  if (k > kProductMoments) {
    // Scale multiplies each factor, so its logarithm is added here where the rate form subtracts.
    return std::exp(lnGammaF(k + shape) - lnGammaF(shape) + k * std::log(scale));
  }
  double m = 1.0, s = shape;
  for (int i = 0; i < k; ++i, s += 1.0) m *= s * scale;
  return m;
}

// ---- Exponential ------------------------------------------------------------

double Exponential::f(double x) const {
  // A NaN rate would otherwise go unnoticed for negative x, which returns 0.
  if (std::isnan(x) || std::isnan(rate)) return NaN;
  return x < 0.0 ? 0.0 : rate * std::exp(-rate * x);
}
double Exponential::E() const {
  return 1.0 / rate;
}
double Exponential::Var() const {
  return 1.0 / (rate * rate);
}
double Exponential::Cdf(double x) const {
  if (std::isnan(x) || std::isnan(rate)) return NaN;
  // For rate * x = 1e-20 this keeps 1e-20, where 1 - exp would give 0.
  return x <= 0.0 ? 0.0 : -std::expm1(-rate * x);
}
double Exponential::Tail(double x) const {
  if (std::isnan(x) || std::isnan(rate)) return NaN;
  return x <= 0.0 ? 1.0 : std::exp(-rate * x);
}
double Exponential::Random() const {
  return RExp(rate);
}

}  // namespace numeric
