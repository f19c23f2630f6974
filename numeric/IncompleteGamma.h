#pragma once
// The regularized incomplete gamma functions P(a, x) and Q(a, x), the gamma
// density in rate and scale form and its upper percentage points.
//
// Accuracy is bounded by lnGammaF (about 1e-10 relative in the prefactor
// e^-x x^a / Gamma(a)); the series and fraction themselves run to double
// precision.

namespace numeric {

// P(a, x) and Q(a, x) = 1 - P(a, x) for a >= 0, x >= 0: P(0, x) = 1 and
// P(a, 0) = 0. NaN for a negative a or x, or a NaN argument.
double GammaP(double a, double x);
double GammaQ(double a, double x);

// P(a, x) by its power series (used for x <= a + 1).
double GammaSer(double a, double x);

// Q(a, x) by its continued fraction (used for x > a + 1).
double GammaCf(double a, double x);

// The gamma density with shape a: rate form rate^a x^(a-1) e^(-rate x) / Gamma(a)
// (0 at x <= 0) and scale form (at x = 0: INF for a < 1, 1/scale for a = 1,
// 0 for a > 1).
double GammaPdf(double x, double a, double rate);
double GamPdf(double x, double a, double scale);

// The x whose upper tail Q is alpha, in rate form (x / rate) and scale form
// (x * scale): INF at alpha = 0, 0 at alpha = 1, NaN outside [0, 1].
double GammaUprPct(double alpha, double a, double rate);
double GamUprPct(double alpha, double a, double scale);

}  // namespace numeric
