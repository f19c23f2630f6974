#pragma once
// Carlson's symmetric elliptic integrals and the Legendre forms built on them.
//
// Each Carlson function answers NaN when an argument is NaN, negative where it
// must not be, too close to zero (a pair of arguments summing to nearly
// nothing, where the integral diverges) or too large for the duplication to
// run without overflow. The Legendre forms take the amplitude phi in radians
// and the modulus k (not the parameter m = k^2) and accept any phi: the
// integrals grow by twice the complete integral per half turn.

namespace numeric {

// R_F(x, y, z) = 1/2 int_0^inf dt / sqrt((t+x)(t+y)(t+z)).
double CarlRf(double x, double y, double z);
// R_D(x, y, z) = 3/2 int_0^inf dt / (sqrt((t+x)(t+y)) (t+z)^(3/2)).
double CarlRd(double x, double y, double z);
// R_C(x, y) = R_F(x, y, y); for y < 0 the Cauchy principal value.
double CarlRc(double x, double y);
// R_J(x, y, z, p) = 3/2 int_0^inf dt / (sqrt((t+x)(t+y)(t+z)) (t+p)); for
// p < 0 the Cauchy principal value.
double CarlRj(double x, double y, double z, double p);

// Incomplete integral of the first kind, F(phi, k).
double EllF(double phi, double k);
// Complete integral of the first kind, K(k) = F(pi/2, k); infinite at |k| = 1.
double EllK(double k);
// Incomplete integral of the second kind, E(phi, k).
double EllE(double phi, double k);
// Complete integral of the second kind, E(k) = E(pi/2, k); 1 at |k| = 1.
double EllE(double k);
// Integral of the third kind with the sign convention
//   Pi(phi, n, k) = int_0^phi dt / ((1 + n sin^2 t) sqrt(1 - k^2 sin^2 t)),
// so n = -1 is the singular characteristic.
double EllPi(double phi, double n, double k);
// Complete integral of the third kind, Pi(pi/2, n, k), same convention.
double EllPi(double n, double k);

}  // namespace numeric
