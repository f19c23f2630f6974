#pragma once
// The normal law with mean and standard deviation. A zero sd is a point
// mass at the mean. (The polytope library's Normal is a face normal; the two
// never meet, being in different namespaces.)
#include "numeric/ProbDist.h"

namespace numeric {

class Normal final : public ProbDist {
 public:
  Normal(double mean, double sd) : mean(mean), sd(sd) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  // mean + sd z, with z from a Box-Muller pair whose second value is kept for
  // the next call (of any Normal object); independent of Gauss()'s pair.
  double Random() const override;

  // The x with Tail(x) = alpha.
  double UprPct(double alpha) const;

  double mean;
  double sd;
};

}  // namespace numeric
