#pragma once
// The regularized incomplete beta function I_x(a, b), by a continued fraction
// in extended precision. The t, F and binomial laws reduce to it.

namespace numeric {

// I_x(a, b) for a, b > 0: 0 for x <= 0, 1 for x >= 1; NaN for a NaN argument
// or a or b not positive.
double IBeta(double x, double a, double b);

// I_x(a, b) given x and y = 1 - x separately, for callers that know 1 - x
// more accurately than the subtraction would give it (t^2/(df + t^2) beside
// df/(df + t^2) in the t law): with many degrees of freedom a relative error
// of eps in 1 - x would become one of df eps in the result.
double IBeta2(double x, double y, double a, double b);

// The continued fraction for I_x(a, b), which converges fast for
// x < (a + 1)/(a + b + 2); IBeta uses it there and reflects it elsewhere.
// The second form takes y = 1 - x for the prefactor's (1 - x)^b.
long double IBetaCf(double x, double a, double b);
long double IBetaCf(long double x, long double y, double a, double b);

}  // namespace numeric
