#pragma once
// The F (Fisher-Snedecor) law with df1 and df2 degrees of freedom, over the
// free F functions.
#include "numeric/ProbDist.h"

namespace numeric {

class FDist final : public ProbDist {
 public:
  FDist(double df1, double df2) : df1(df1), df2(df2) {}

  double f(double x) const override;
  // df2/(df2 - 2); INF for df2 = 2, NaN below.
  double E() const override;
  // INF for 2 < df2 <= 4, NaN for df2 <= 2.
  double Var() const override;
  double Cdf(double x) const override;
  double Tail(double x) const override;
  double Random() const override;

  double df1;
  double df2;
};

}  // namespace numeric
