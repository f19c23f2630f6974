#pragma once
// The standard normal law: density, distribution function, upper tail, upper
// percentage point, and erf and erfc built on the same normal integral.
//
// Small upper tails keep full relative accuracy (ZTail(10) is about 7.6e-24,
// not 0); ZTail is 0 only where the density itself underflows (z > ~38.5).

namespace numeric {

// The density phi(z).
double ZPdf(double z);

// Phi(z) = P(Z <= z).
double ZCdf(double z);

// Q(z) = P(Z >= z).
double ZTail(double z);

// The z with ZTail(z) = alpha: INF at 0, -INF at 1, NaN outside [0, 1].
double ZUprPct(double alpha);

// The error function and its complement.
double erf(double x);
double erfc(double x);

// The normal integral for x >= 0: P(0 <= Z <= x) when upper is false, P(Z >= x)
// when upper is true, by a power series near 0 and a continued fraction
// beyond. Signed zeros and infinities give the limits of the signed x.
double ZArea(double x, bool upper);

}  // namespace numeric
