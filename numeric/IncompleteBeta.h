#pragma once
// The regularized incomplete beta function I_x(a, b), by a continued fraction
// in extended precision. The t, F and binomial laws reduce to it.

namespace numeric {

// I_x(a, b) for a, b > 0: 0 for x <= 0, 1 for x >= 1; NaN for a NaN argument
// or a or b not positive.
double IBeta(double x, double a, double b);

// The continued fraction for I_x(a, b), which converges fast for
// x < (a + 1)/(a + b + 2); IBeta uses it there and reflects it elsewhere.
long double IBetaCf(double x, double a, double b);

}  // namespace numeric
