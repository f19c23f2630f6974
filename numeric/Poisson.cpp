#include "numeric/Poisson.h"

#include <climits>
#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteGamma.h"
#include "numeric/NormalIntegral.h"
#include "numeric/Variates.h"

namespace numeric {

namespace {

// Up to this mean Critical sums the series; above it starts from the normal
// approximation and walks to the exact count, and above kTrustNormal it
// takes the approximation as it stands.
constexpr double kDirectMean = 20.0;
constexpr double kTrustNormal = 5000.0;

// The count k (an integral double) for a mean lambda > 0 with logarithm lnL.
double Mass(double k, double lambda, double lnL) {
  // An infinite mean leaves no mass on any finite count (INF - INF is NaN).
  if (lambda == INF) return 0.0;
  return std::exp(k * lnL - lambda - lnGammaF(k + 1.0));
}

// A double count as an int, saturating at the ends of the int range.
int SaturatedInt(double v) {
  if (!(v > INT_MIN)) return INT_MIN;
  if (!(v < INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

Poisson::Poisson(double lambda)
    : lambda(lambda),
      expMinusLambda(std::exp(-lambda)),
      logLambda(lambda > 0.0 ? std::log(lambda) : -HUGE_VAL) {}

double Poisson::f(int k) const {
  return f(static_cast<double>(k));
}

double Poisson::Cdf(int k) const {
  return Cdf(static_cast<double>(k));
}

double Poisson::Tail(int k) const {
  return Tail(static_cast<double>(k));
}

int Poisson::iRandom() const {
  return RPoi(lambda);
}

int Poisson::Critical(double alpha) const {
  const double c = 1.0 - alpha;
  if (std::isnan(c)) return 0;  // no count passes a NaN test
  if (c <= 0.0) return 0;
  if (c >= 1.0) return lambda > 0.0 ? INT_MAX : 0;
  if (lambda == INF) return INT_MAX;
  if (!(lambda > kDirectMean)) {
    // Stops when the sum reaches c or no longer grows.
    double term = expMinusLambda, s = term, sPrev = -1.0;
    int k = 1;
    while (s < c && s > sPrev) {
      sPrev = s;
      term = term * lambda / k;
      s += term;
      ++k;
    }
    return k - 1;
  }
  int k = SaturatedInt(std::sqrt(lambda) * ZUprPct(alpha) + lambda + 0.5);
  if (lambda > kTrustNormal) return k;
  double ck = Cdf(k), prev;
  if (ck < c) {
    do {
      prev = ck;
      ++k;
      ck = Cdf(k);
    } while (ck < c && ck > prev);
    return k;
  }
  do {
    prev = ck;
    --k;
    ck = Cdf(k);
  } while (!(ck < c) && ck < prev);
  return k + 1;
}

double Poisson::f(double x) const {
  if (std::isnan(x)) return NaN;
  if (x < 0.0 || x != std::floor(x)) return 0.0;
  if (lambda <= 0.0) return x == 0.0 ? 1.0 : 0.0;
  return Mass(x, lambda, logLambda);
}

double Poisson::E() const {
  return lambda;
}

double Poisson::Var() const {
  return lambda;
}

double Poisson::Cdf(double x) const {
  if (std::isnan(x)) return NaN;
  if (x < 0.0) return 0.0;
  if (lambda <= 0.0) return 1.0;
  return GammaQ(std::floor(x) + 1.0, lambda);
}

double Poisson::Tail(double x) const {
  if (std::isnan(x)) return NaN;
  if (x <= 0.0) return 1.0;
  if (lambda <= 0.0) return 0.0;
  return GammaP(std::ceil(x), lambda);
}

double Poisson::Random() const {
  return iRandom();
}

double PoiPmf(int k, double lambda) {
  if (k < 0) return 0.0;
  if (lambda < 0.0) return NaN;
  if (lambda == 0.0) return k == 0 ? 1.0 : 0.0;
  return Mass(k, lambda, std::log(lambda));
}

double PoiCdf(int k, double lambda) {
  if (k < 0) return 0.0;
  if (lambda < 0.0) return NaN;
  if (lambda == 0.0) return 1.0;
  return GammaQ(k + 1.0, lambda);
}

}  // namespace numeric
