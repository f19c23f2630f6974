#pragma once
// The noncentral t law with df degrees of freedom and noncentrality delta:
// density, distribution function and tail; the same for |T|; Applied
// Statistics algorithm AS 243. The series are Poisson mixtures of incomplete
// beta functions, summed outward from the largest Poisson weight, and each
// probability is taken from the series of the smaller of the two, so that
// neither is lost to cancellation.
//
// On the far side of the law (t and delta of opposite signs) the mixture's
// terms alternate in sign; where the smaller probability has fallen below
// 1e-3, or the density below a tenth of its largest term, it is taken
// instead by quadrature over the chi scale of the law, which keeps about
// 1e-11 relative into the far tail.
//
// NaN for df <= 0 and NaN arguments; df = INF is the normal law of mean
// delta. Noncentralities with delta^2/2 above 1e10, whose series would need
// millions of terms, give NaN except on the far side.

namespace numeric {

// The density, summed outward from its largest term.
double NctPdf(double df, double delta, double t);
// The density by the plain forward series, in extended precision.
double Nct_Pdf(double df, double delta, double t);

// P(T <= t) and P(T >= t).
double NctCdf(double df, double delta, double t);
double NctTail(double df, double delta, double t);

// P(T <= t) by algorithm AS 243 (error bound 1e-10, at most 1000 terms).
// ifault: 0 success (NaN for a NaN t or delta), -1 for df <= 0 (result 0),
// 1 when the iteration limit is reached (the partial sum is returned as it
// stands).
double AS243(double df, double delta, double t, int& ifault);

// P(|T| <= t) and P(|T| >= t) for t >= 0 (NaN for t < 0).
double NctA(double df, double delta, double t);
double NctAc(double df, double delta, double t);

// The series behind them: P(T <= t) and P(T >= t) by the mixtures with
// I_x(j + 1/2, df/2), I_x(j + 1, df/2) and with their complements, and
// P(|T| <= t), P(|T| >= t) by the mixture with I_x(j + 1/2, df/2) and with
// its complement.
double NctCdfSum(double df, double delta, double t);
double NctTailSum(double df, double delta, double t);
double NctASum(double df, double delta, double t);
double NctAcSum(double df, double delta, double t);

}  // namespace numeric
