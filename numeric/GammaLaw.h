#pragma once
// The gamma law in its rate form (Gamma) and its scale form (Gam), and the
// exponential law, which is the gamma law of shape 1 and keeps its layout.
// (The gamma function itself is GammaF, in Gamma.h.)
#include "numeric/ProbDist.h"

namespace numeric {

class Gamma final : public ProbDist {
 public:
  Gamma(double shape, double rate) : shape(shape), rate(rate) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  // E[X^k]; 1 for k <= 0.
  double Moment(int k) const;

  double shape;
  double rate;
};

class Gam final : public ProbDist {
 public:
  Gam(double shape, double scale) : shape(shape), scale(scale) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  // E[X^k]; 1 for k <= 0.
  double Moment(int k) const;

  double shape;
  double scale;
};

class Exponential final : public ProbDist {
 public:
  explicit Exponential(double rate) : rate(rate) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  // The shape of the gamma law it is; no member reads it.
  double shape = 1.0;
  double rate;
};

}  // namespace numeric
