#pragma once
// Two classical normal approximations: Peizer-Pratt for the Poisson tail and
// Wilson-Hilferty for chi-square critical values.

namespace numeric {

// The Peizer-Pratt correction g(x) = (1 - x^2 + 2 x ln x)/(1 - x)^2, with
// g(1) = 0 by its series near 1 and g(x) = 1 for x <= 0.
double PeizerPrattG(double x);

// The Peizer-Pratt normal approximation of the Poisson law with mean x at k:
// the upper tail P(X >= k) when upper is true, else the lower area.
double PeizerPrattArea(int k, double x, bool upper);

// The Wilson-Hilferty approximation of the chi-square value with df degrees
// of freedom and upper tail alpha; 0 for df = 0.
double WilHilCrit(double df, double alpha);

}  // namespace numeric
