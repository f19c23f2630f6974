/*
 * Passes the stored degrees of freedom to the free F functions for the density and both tails,
 * while moments and draws are computed here.
 */
#include "numeric/FDist.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/FDistribution.h"
#include "numeric/Variates.h"

namespace numeric {

double FDist::f(double x) const {
  return FPdf(df1, df2, x);
}

double FDist::E() const {
  if (df2 == 2.0) return INF;
  if (!(df2 > 2.0)) return NaN;
  return df2 / (df2 - 2.0);
}

double FDist::Var() const {
  // Negated so that a NaN df2 also ends here.
  if (!(df2 > 2.0)) return NaN;
  if (df2 <= 4.0) return INF;
  const double d = df2 - 2.0;
  return 2.0 * df2 * df2 * (df1 + df2 - 2.0) / (df1 * d * d * (df2 - 4.0));
}

double FDist::Cdf(double x) const {
  return FCdf(df1, df2, x);
}

double FDist::Tail(double x) const {
  return FTail(df1, df2, x);
}

// The numerator is drawn first.
double FDist::Random() const {
  const double h1 = df1 / 2.0, h2 = df2 / 2.0;
  // A statement of its own, because C++ leaves the evaluation order of the operands of /
  // unspecified.
  const double num = RGam(h1) / h1;
  return num / (RGam(h2) / h2);
}

}  // namespace numeric
