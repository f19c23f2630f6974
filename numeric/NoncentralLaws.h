#pragma once
// The noncentral t and noncentral chi-square laws as distribution classes,
// over the free functions of NoncentralT.h and NoncentralChiSquare.h.
#include "numeric/ProbDist.h"

namespace numeric {

class NC_Student final : public ProbDist {
 public:
  NC_Student(double df, double delta) : df(df), delta(delta) {}

  double f(double x) const override;
  // delta sqrt(df/2) Gamma((df - 1)/2) / Gamma(df/2) for df > 1, else NaN.
  double E() const override;
  // INF for 1 < df <= 2, NaN for df <= 1; never negative.
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  double df;
  double delta;
};

class NC_ChiSquare final : public ProbDist {
 public:
  NC_ChiSquare(double df, double lambda) : df(df), lambda(lambda) {}

  double f(double x) const override;
  double E() const override;
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  // For df >= 1 a sum of squared normals and a central chi-square; below 1
  // degree of freedom, the inverse of the tail at a uniform draw.
  double Random() const override;

  // The x with Tail(x) = alpha.
  double UprPct(double alpha) const;

  double df;
  double lambda;
};

}  // namespace numeric
