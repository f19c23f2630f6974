#include "numeric/Geometry.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Elliptic.h"
#include "numeric/InverseHyperbolic.h"

namespace numeric {

namespace {

constexpr double kTwoPi = static_cast<double>(TWOPI);

inline void Swap(double& a, double& b) {
  const double t = a;
  a = b;
  b = t;
}

}  // namespace

double EllSurf(double a, double b, double c) {
  if (!(a >= 0 && b >= 0 && c >= 0)) return NaN;
  // Order the axes as A >= B >= C.
  if (a < b) Swap(a, b);
  if (b < c) Swap(b, c);
  if (a < b) Swap(a, b);
  const double A = a, B = b, C = c;
  // A point (all axes zero) would make e = 0/0 below.
  if (A == 0) return 0;
  const double l = std::sqrt(A * A - C * C);
  const double e = l / A;
  if (e == 0) return 2 * kTwoPi * A * A;  // a sphere
  if (A == B) {
    // Oblate. A flat disk (C = 0, e = 1) is its two faces; the general term
    // would be 0 * atanh(1) = 0 * infinity.
    if (C == 0) return kTwoPi * A * A;
    return kTwoPi * (A * A + C * C * atanh(e) / e);
  }
  if (B == C) return kTwoPi * (C * C + A * C * std::asin(e) / e);  // prolate
  const double phi = std::asin(e);
  const double k = std::sqrt(A * A * (B * B - C * C) / (B * B * (A * A - C * C)));
  return kTwoPi * (C * C + B * l * EllE(phi, k) + C * C * B * EllF(phi, k) / l);
}

double EllOmega(double a, double b, double h) {
  const double A = a > b ? a : b;
  const double B = a > b ? b : a;
  if (a == b) return kTwoPi * (1 - h / std::sqrt(h * h + a * a));
  // A segment subtends nothing; the formula below would meet the pole of Pi
  // at n = -1 and multiply it by B = 0.
  if (B == 0) return 0;
  const double h2 = h * h, r = std::sqrt(h2 + A * A);
  // The complete Pi(n, k) with n = B^2/A^2 - 1 and k^2 = (A^2 - B^2)/(h^2 + A^2),
  // written out so that 1 + n and 1 - k^2 enter exactly rather than after a
  // cancelling subtraction: for a thin ellipse 1 + n is tiny and Pi grows
  // like its inverse square root.
  const double p = (B * B) / (A * A);
  const double q = (h2 + B * B) / (h2 + A * A);
  const double pi = CarlRf(0, q, 1) + (1 - p) / 3 * CarlRj(0, q, 1, p);
  return kTwoPi - 4 * h * B * pi / (A * r);
}

double DiskOmega(double r, double h, double d) {
  const double u = std::fabs(d / h);
  const double e = r / h;
  if (u == 0) return kTwoPi * (1 - 1 / std::sqrt(e * e + 1));
  const double a1 = std::atan(u - e);
  const double a2 = std::atan(u + e);
  const double alpha = (a1 + a2) / 2;
  const double beta = (a2 - a1) / 2;
  const double m1 = std::sqrt((u - e) * (u - e) + 1);
  const double m2 = std::sqrt((u + e) * (u + e) + 1);
  const double g = std::sin(alpha) / std::cos(beta);
  // The complete Pi(-g^2, k), with 1 + n = 1 - g^2 formed without cancelling.
  // A disk so small and far that g rounds to 1 subtends less than the
  // rounding of the 2 pi below; like a negative result, that is 0.
  const double p = (1 - g) * (1 + g);
  if (p <= 0) return 0;
  const double k = g * std::sin(beta) / std::cos(alpha);
  const double q = 1 - k * k;
  const double pi = CarlRf(0, q, 1) + g * g / 3 * CarlRj(0, q, 1, p);
  const double omega = kTwoPi - 8 * pi / (m2 + m1);
  return omega < 0 ? 0 : omega;
}

double PolyArea(int n, const double* x, const double* y) {
  double sum = 0;
  for (int i = 1; i <= n; ++i) {
    const int j = i % n;
    sum += (x[i - 1] - x[j]) * (y[i - 1] + y[j]);
  }
  return 0.5 * std::fabs(sum);
}

}  // namespace numeric
