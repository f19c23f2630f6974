#pragma once
// The gamma family: factorials and their logarithms, binomial coefficients,
// the gamma and beta functions for real and half-integer arguments, the
// digamma function in three forms, the Riemann zeta function at integers and
// the Bernoulli numbers.
//
// Arguments outside a function's domain give a fixed value, NaN or INF as
// stated below; no argument reads a table outside its bounds and every loop
// ends after a bounded number of steps.
#include "numeric/Constants.h"

namespace numeric {

// n! as a double; -1.0 for n < 0. Up to 32! from a table that grows on
// demand, beyond through GammaF (so INF above 170!).
double Factorial(int n);

// ln n!; -1.0 for n < 0. Values up to n = 100 are computed once and cached.
double FactLn(int n);

// The binomial coefficient C(n, k), rounded to the nearest integer; 0 when
// k < 0 or k > n, NaN when n < 0.
double BinCof(int n, int k);

// ln Gamma(x) for x > 0 by the six-term Lanczos series (about 2e-10 absolute
// accuracy); +INF at 0 and at +INF.
double lnGammaF(double x);

// Gamma(x); the reflection formula below zero, NaN at the poles (zero and
// negative integers give +-INF at +-0 and NaN elsewhere).
double GammaF(double x);

// Gamma(n/2) and ln Gamma(n/2) in extended precision, exactly by products for
// n >= 1; NaN for n < 1.
long double Gamma2(int n);
long double lnGamma2(int n);

// The beta function B(a/2, b/2) in extended precision, exactly by products
// for a, b >= 1; NaN when a or b is below 1.
long double Beta2(int a, int b);

// B(a, b) and ln B(a, b) through lnGammaF. When an argument reaches 1e5 the
// differences of log-gammas are taken from Stirling's series instead, since
// the three log-gammas would cancel to a ln a eps of absolute accuracy.
double BetaF(double a, double b);
double lnBetaF(double a, double b);

// ln B(a, b) as lnBetaF, carried in extended precision, for callers that add
// it to terms of its own size (the incomplete beta prefactor).
long double lnBetaL(double a, double b);

// psi(x) by the recurrence and zeta series, with the asymptotic series for
// large x; 0 for x <= 0 (the library's fixed answer), NaN for NaN.
double digamma(double x);

// psi(x) from the derivative of the Lanczos series; NaN for x <= 0.
double Di_Gamma(double x);

// psi(n) for a positive integer n; NaN for n = 0.
double psi(unsigned int n);

// The Riemann zeta function at an integer: INF at 1, -0.5 at 0, 0 at the
// negative even integers.
double zeta(int n);

// The Bernoulli number B(n) (B(1) = -1/2); NaN for n < 0.
double Bernoulli(int n);

}  // namespace numeric
