#pragma once
// The inverse hyperbolic functions; NaN outside their domains, and
// atanh(+-1) = +-INF.

namespace numeric {

double asinh(double x);
double acosh(double x);  // NaN for x < 1
double atanh(double x);  // NaN for |x| > 1

}  // namespace numeric
