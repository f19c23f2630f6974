#pragma once
// Student's t law with df degrees of freedom, over the free t functions.
#include "numeric/ProbDist.h"

namespace numeric {

class Student final : public ProbDist {
 public:
  explicit Student(double df) : df(df) {}

  double f(double x) const override;
  // 0 for df > 1, else NaN.
  double E() const override;
  // df/(df - 2); INF for 1 < df <= 2, NaN for df <= 1.
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  double df;
};

}  // namespace numeric
