/*
 * Answers density and tail queries through the free t functions, moments in closed form, and draws
 * by combining gamma and normal variates.
 */
#include "numeric/Student.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/StudentT.h"
#include "numeric/Variates.h"

namespace numeric {

double Student::f(double x) const {
  return TPdf(df, x);
}

double Student::E() const {
  return df > 1.0 ? 0.0 : NaN;
}

double Student::Var() const {
  // Negated so that a NaN df also returns NaN.
  if (!(df > 1.0)) return NaN;
  if (df <= 2.0) return INF;
  return df / (df - 2.0);
}

double Student::Cdf(double x) const {
  return TCdf(df, x);
}

double Student::Tail(double x) const {
  return TTail(df, x);
}

// The chi-square part is drawn before the normal one.
double Student::Random() const {
  const double h = df / 2.0;
  // 2 * RGam(h) is chi-square with df degrees, so this ratio is chi-square over df.
  const double s = std::sqrt(RGam(h) / h);
  return Gauss() / s;
}

}  // namespace numeric
