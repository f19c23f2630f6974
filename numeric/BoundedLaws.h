#pragma once
// The two laws on a bounded interval [center - halfWidth, center + halfWidth]:
// the uniform (rectangular) law and the symmetric triangular law with its mode
// at the center. A zero half-width is a point mass: its density is INF.
#include "numeric/ProbDist.h"

namespace numeric {

class Rectangular final : public ProbDist {
 public:
  Rectangular(double center, double halfWidth) : center(center), halfWidth(halfWidth) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  // The x with Tail(x) = alpha; alpha outside [0, 1] gives the nearer end.
  double UprPct(double alpha) const;

  double center;
  double halfWidth;
};

class Triangular final : public ProbDist {
 public:
  Triangular(double center, double halfWidth) : center(center), halfWidth(halfWidth) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  // The x with Tail(x) = alpha; alpha outside [0, 1] gives the nearer end.
  double UprPct(double alpha) const;

  double center;
  double halfWidth;
};

}  // namespace numeric
