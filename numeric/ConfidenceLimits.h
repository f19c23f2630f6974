#pragma once
// Exact (Clopper-Pearson type) confidence limits for a binomial proportion,
// a Poisson mean and a ratio of Poisson rates, and a conditional test that
// compares two Poisson counts. alpha is the one-sided error probability.

namespace numeric {

// Limits of a proportion from x successes in n trials. The counts need not
// be integral.
double BinLCL(double n, double x, double alpha);
double BinUCL(double n, double x, double alpha);

// Limits of a Poisson mean from a count x; PoiUCL(x, 0) is INF.
double PoiLCL(double x, double alpha);
double PoiUCL(double x, double alpha);

// Limits of the rate ratio (second to first) from counts x1 and x2.
double PoiLCL(double x1, double x2, double alpha);
double PoiUCL(double x1, double x2, double alpha);

// P(Y >= x2) for Y binomial with x1 + x2 trials and success probability
// r/(1 + r): the conditional tail of two Poisson counts whose expected
// values are in the ratio r (second to first). The second form takes
// exposures t1 and t2 and uses r = t2/t1.
double P0(long x1, long x2, double r);
double P0(long x1, double t1, long x2, double t2);

// Whether the counts show, at level alpha, that the ratio is higher (lower)
// than r.
bool IsRatioHigher(long x1, long x2, double r, double alpha);
bool IsRatioLower(long x1, long x2, double r, double alpha);

}  // namespace numeric
