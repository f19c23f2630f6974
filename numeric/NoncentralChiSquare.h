#pragma once
// The noncentral chi-square law with df degrees of freedom and noncentrality
// lambda, as the Poisson mixture P(X <= x) = sum_j Pois(j; lambda/2)
// P(df/2 + j, x/2); normal approximations to it; and normal areas of
// intervals through its one-degree case.
//
// NaN for a NaN argument, a negative df and other arguments outside a
// function's domain. A negative lambda acts as 0 (the central law). The
// series are summed outward from their largest term; above a noncentrality
// of 1e11, where the logarithms of the terms no longer keep their digits, and
// above df = 2^54, where df/2 + j no longer changes with j, the distribution
// function and tail use the normal approximation (its error, of order
// 0.07 / sqrt(df + lambda), is below 3e-7 there), and the functions that
// have no such fallback answer NaN.

namespace numeric {

// P(X <= x), P(X >= x) and the density; each of the first two sums the series
// of the smaller probability.
double NCX2Cdf(double df, double lambda, double x);
double NCX2Tail(double df, double lambda, double x);
double NCX2Pdf(double df, double lambda, double x);

// The series from j = 0 for P(X <= x) and the density, term by term. They
// need about lambda/2 terms and answer NaN beyond their limit: 20000 terms
// for the distribution function (each an incomplete gamma function), a
// million for the density.
double NCX2__Cdf(double df, double lambda, double x);
double NCX2__Pdf(double df, double lambda, double x);

// The x with NCX2Tail(df, lambda, x) = alpha: INF at alpha = 0, 0 at
// alpha = 1, NaN outside [0, 1].
double NCX2UprPct(double df, double lambda, double alpha);

// The lambda with NCX2Cdf(df, lambda, x) = beta; 0 when the central law
// already gives at most beta, INF for beta <= 0, NaN for x <= 0.
double NCX2_Lambda_nxb(double df, double x, double beta);
// The same for x the central upper alpha point of df degrees of freedom.
double NCX2_Lambda_nab(double df, double alpha, double beta);

// Wilson-Hilferty type normal approximations of the distribution function,
// tail and upper percentage point.
double NCX2_App_Cdf(double df, double lambda, double x);
double NCX2_App_Tail(double df, double lambda, double x);
double NCX2_App_UprPct(double df, double lambda, double alpha);

// Derivatives of NCX2Cdf: with respect to lambda (two forms of the first
// derivative: from the largest term outward, and forward from j = 0), the
// second with respect to lambda (two forms), and the second with respect to
// x, which is the slope of the density.
double d_NCX2_dl(double df, double lambda, double x);
double dNCX2dl(double df, double lambda, double x);
double d2_NCX2_dl2(double df, double lambda, double x);
double xxd2_NCX2_dl2(double df, double lambda, double x);
double d2_NCX2_dx2(double df, double lambda, double x);

// P(a <= Z <= b) for a standard normal Z, and its complement. An interval
// given as (b, a) with b < a means the same interval.
double NormalArea(double a, double b);
double NormalAreaC(double a, double b);

}  // namespace numeric
