#pragma once
// Derivatives of the noncentral t probabilities: of P(|T| <= t) (NctA) with
// respect to t, to delta and to lambda = delta^2, and of P(T <= t) (NctCdf)
// with respect to delta. Each sums the term-by-term derivative of the
// mixture behind the probability, from its largest term outward; the forms
// prefixed x_ and xx_ sum forward from index 0 instead, by a simpler route
// to the same quantity.

namespace numeric {

// dNctA/dt, twice the even terms of the density; and d2NctA/dt2.
double d_NctA_dt(double df, double delta, double t);
double d2_NctA_dt2(double df, double delta, double t);

// dNctA/d delta.
double d_NctA_dd(double df, double delta, double t);
// dNctA/d lambda and d2NctA/d lambda2, lambda = delta^2.
double _d_NctA_dl(double df, double lambda, double t);
double d2_NctA_dl2(double df, double lambda, double t);
// d2NctA/d delta2.
double d2_NctA_dd2(double df, double delta, double t);

// Forward forms of d2_NctA_dl2 and d2_NctA_dd2.
double x_d2_NctA_dl2(double df, double lambda, double t);
double x_d2_NctA_dd2(double df, double delta, double t);
// dNctA/d delta from differences of incomplete beta values, forward.
double xxd_NctA_dd(double df, double delta, double t);

// dNctCdf/d delta, forward.
double d_NctCdf_dd(double df, double delta, double t);

}  // namespace numeric
