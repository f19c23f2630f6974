#pragma once
// Student's t law with df degrees of freedom: density, distribution function,
// upper tail and upper percentage point, through the incomplete beta
// function, and the normal law where t^2 is lost against df (or df is INF).

namespace numeric {

double TPdf(double df, double t);

// P(T <= t) and P(T >= t); 0.5 at t = 0, NaN for a NaN t or df <= 0.
double TCdf(double df, double t);
double TTail(double df, double t);

// The t with TTail(df, t) = alpha: INF at 0, -INF at 1, NaN outside [0, 1].
double TUprPct(double df, double alpha);

}  // namespace numeric
