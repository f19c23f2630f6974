#pragma once
// The Weibull law, P(X <= x) = 1 - exp(-(x/scale)^shape) for x >= 0.
#include "numeric/ProbDist.h"

namespace numeric {

class Weibull final : public ProbDist {
 public:
  Weibull(double shape, double scale) : shape(shape), scale(scale) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  // 0 (and the tail 1) for negative x.
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  // The x with Tail(x) = alpha: INF at 0, 0 at 1, NaN outside [0, 1].
  double UprPct(double alpha) const;
  double Mode() const;
  // E[X^k] = scale^k Gamma(1 + k/shape).
  double Moment(int k) const;

  double shape;
  double scale;
};

}  // namespace numeric
