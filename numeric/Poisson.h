#pragma once
// The Poisson law with mean lambda, and the free Poisson probabilities.
#include "numeric/ProbDist.h"

namespace numeric {

class Poisson final : public ProbDist {
 public:
  // Stores lambda, e^-lambda and ln lambda (-HUGE_VAL for lambda <= 0).
  explicit Poisson(double lambda);

  // P(X = k), P(X <= k) and P(X >= k).
  double f(int k) const;
  double Cdf(int k) const;
  double Tail(int k) const;
  int iRandom() const;
  // The smallest k with P(X <= k) >= 1 - alpha: 0 for alpha >= 1, the
  // largest int for alpha <= 0; above a mean of 5000 the normal
  // approximation's count.
  int Critical(double alpha) const;

  // The slots: the mass is 0 off the integers, Cdf(x) = Cdf(floor(x)) and
  // Tail(x) = Tail(ceil(x)), for counts beyond the int range too.
  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  double lambda;
  double expMinusLambda;
  double logLambda;
};

// P(X = k) and P(X <= k) for X Poisson with mean lambda; NaN for lambda < 0.
double PoiPmf(int k, double lambda);
double PoiCdf(int k, double lambda);

}  // namespace numeric
