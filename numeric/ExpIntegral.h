#pragma once
// The exponential integrals Ei(x) and E_n(x) and their inverses.

namespace numeric {

// Ei(x) for x > 0 (power series up to 40, asymptotic series beyond); 0 for
// x <= 0.
double Ei(double x);

// The x > 0 with Ei(x) = y; 0 when y lies below every Ei(x) reached by halving.
double EiInverse(double y);

// E_n(x) = integral from 1 to INF of e^(-x t)/t^n dt, for x >= 0:
// E_n(0) = 1/(n - 1) for n > 1, INF for n <= 1.
double En(double x, unsigned int n);

// E_n(x) by its power series (used for x <= 1).
double EnSeries(double x, unsigned int n);

// E_n(x) by its continued fraction (used for x > 1).
double EnCf(double x, unsigned int n);

// The x with En(x, n) = y; -1 when y exceeds E_n(0), 0 when y is below every
// E_n(x) reached by halving.
double EnInverse(double y, unsigned int n);

}  // namespace numeric
