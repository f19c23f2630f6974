#pragma once
// The binomial law: successes in n trials of probability p.
#include "numeric/ProbDist.h"

namespace numeric {

class Binomial final : public ProbDist {
 public:
  // Stores n and p and sets q = 1 - p.
  Binomial(int n, double p) : n(n), p(p), q(1.0 - p) {}

  // P(X = k), P(X <= k) and P(X >= k).
  double f(int k) const;
  double Cdf(int k) const;
  double Tail(int k) const;
  int iRandom() const;
  // The smallest count whose cumulative probability reaches 1 - alpha: for
  // alpha >= 0.5 the first k with P(X <= k) > 1 - alpha (n + 1 if none), for
  // alpha < 0.5 the last k with P(X >= k) > alpha (-1 if none).
  int Critical(double alpha) const;

  // The slots: the mass is 0 off the integers, Cdf(x) = Cdf(floor(x)) and
  // Tail(x) = Tail(ceil(x)).
  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  int n;
  double p;
  double q;
};

}  // namespace numeric
