#pragma once
// Noncentralities of the noncentral t law that give a required probability
// (sample-size and power work), their normal approximations, the
// approximations of the distribution function and tail, and two small
// functions of the same family.

namespace numeric {

// The delta with NctCdf(df, delta, t) = beta; INF for beta = 0, -INF for
// beta = 1, NaN outside [0, 1].
double Nct_Delta_ntb(double df, double t, double beta);
// The same at t = TUprPct(df, alpha), the one-sided critical value.
double Nct_Delta_nab(double df, double alpha, double beta);
// The delta >= 0 with NctA(df, delta, t) = beta, 0 when even delta = 0 gives
// less than beta; NaN when the slope vanishes.
double Nct_Delta_A_ntb(double df, double t, double beta);
// The same at t = TUprPct(df, alpha/2), the two-sided critical value.
double Nct_Delta_A_nab(double df, double alpha, double beta);

// Normal approximations of Nct_Delta_ntb and Nct_Delta_nab.
double Nct_App_Delta_ntb(double df, double t, double beta);
double Nct_App_Delta_nab(double df, double alpha, double beta);
// Normal approximations of NctCdf and NctTail.
double Nct_App_Cdf(double df, double delta, double t);
double Nct_App_Tail(double df, double delta, double t);

// sqrt(2/df) Gamma((df + 1)/2) / Gamma(df/2), the bias factor of a sample
// standard deviation with df degrees of freedom.
double c4(double df);
// a sinh(ab) - b cosh(ab) by a series free of cancellation.
double MixHyp(double a, double b);

}  // namespace numeric
