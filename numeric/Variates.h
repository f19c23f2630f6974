#pragma once
// Random variates of the common laws, all drawn from Random().
//
// The draws happen in a fixed order, so a seed of std::rand gives the same
// sequence of variates on every run. The little state these generators keep
// (the second normal variate of the polar method, the set-up values of the
// Poisson and binomial generators) is process-wide and unguarded: the library
// is single-threaded.

namespace numeric {

// ln(1 - x), accurate for small |x| where 1 - x would round.
double lnOneMinus(double x);

// Standard normal variate (polar method; the second variate of each accepted
// pair is kept for the next call, whatever that call's arguments).
double Gauss();
// Normal variate of mean m and standard deviation s: m + s * Gauss().
double Gauss(double m, double s);

// Exponential variate of mean 1; finite, at most 30 ln 2.
double RExp();
// Exponential variate of the given rate: RExp() / rate.
double RExp(double rate);

// Weibull variate: scale * E^(1/shape) for a standard exponential E.
double RWei(double shape, double scale);

// 1 with probability p, else 0.
int RBer(double p);

// Gamma variate of shape a and unit scale. NaN for a negative or NaN shape.
double RGam(double a);

// Poisson variate of the given mean; 0 for a mean <= 0 or NaN, INT_MAX where
// the count would not fit an int.
int RPoi(double mean);

// Binomial variate: successes in n trials of probability p. Probabilities
// beyond [0, 1] act as the nearer end; 0 for n <= 0 or a NaN probability.
// Trial counts beyond INT_MAX (the most the result can count) act as
// INT_MAX.
int RBin(long n, double p);

// Uniform variate on [m - h, m + h).
double RRect(double m, double h);

// Symmetric triangular variate on [m - h, m + h] with its mode at m.
double RTri(double m, double h);

// Symmetric trapezoidal variate on [m - h, m + h] whose flat top has
// half-width h * r (r = 0 is triangular, r = 1 rectangular).
double RTrap(double m, double h, double r);

// Noncentral t variate with df degrees of freedom and noncentrality delta.
// NaN for df <= 0 or NaN.
double RNct(double df, double delta);

// Returns the generators to their start-up state: no saved normal variate and
// empty Poisson and binomial caches. Together with std::srand this restarts a
// sequence exactly.
void ResetVariates();

}  // namespace numeric
