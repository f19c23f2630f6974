/*
 * Evaluates two symmetric laws on the interval from center - halfWidth to center + halfWidth, one
 * with a flat density and one with a peak at the center. The distribution functions and tails work
 * on the offset from the center and settle the ends of the interval before any division. UprPct
 * inverts Tail in closed form, so a change to one must be matched in the other.
 */
#include "numeric/BoundedLaws.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Random.h"
#include "numeric/Variates.h"

namespace numeric {

// ---- Rectangular ------------------------------------------------------------

double Rectangular::f(double x) const {
  const double h = halfWidth;
  // A zero width gives INF for every x, even NaN, because this test comes first.
  if (h == 0.0) return INF;
  if (std::isnan(x)) return NaN;
  if (std::fabs(x - center) >= h) return 0.0;
  return 0.5 / h;
}

double Rectangular::E() const {
  return center;
}

double Rectangular::Var() const {
  return halfWidth * halfWidth / 3.0;
}

double Rectangular::Cdf(double x) const {
  const double h = halfWidth, y = x - center;
  if (std::isnan(y)) return NaN;
  if (y < -h) return 0.0;
  // With h = 0 one of these two tests catches every y, so the division below never sees a zero
  // width.
  if (y >= h) return 1.0;
  return (h + y) / (2.0 * h);
}

double Rectangular::Tail(double x) const {
  const double h = halfWidth, y = x - center;
  if (std::isnan(y)) return NaN;
  if (y < -h) return 1.0;
  if (y >= h) return 0.0;
  // Formed directly rather than as 1 - Cdf, which keeps digits near the upper end. With center 0,
  // h = 2 and x = 1 it gives 1 / 4 = 0.25, and UprPct(0.25) returns 1.
  return (h - y) / (2.0 * h);
}

double Rectangular::Random() const {
  return center - halfWidth + numeric::Random() * 2.0 * halfWidth;
}

double Rectangular::UprPct(double alpha) const {
  if (alpha <= 0.0) return center + halfWidth;
  if (alpha >= 1.0) return center - halfWidth;
  return center + (1.0 - 2.0 * alpha) * halfWidth;
}

// ---- Triangular -------------------------------------------------------------

double Triangular::f(double x) const {
  const double h = halfWidth;
  if (h == 0.0) return INF;
  const double d = std::fabs(x - center);
  if (std::isnan(d)) return NaN;
  if (d >= h) return 0.0;
  return (1.0 - d / h) / h;
}

double Triangular::E() const {
  return center;
}

double Triangular::Var() const {
  return halfWidth * halfWidth / 6.0;
}

double Triangular::Cdf(double x) const {
  const double h = halfWidth, y = x - center;
  if (std::isnan(y)) return NaN;
  if (y < -h) return 0.0;
  if (y >= h) return 1.0;
  // The area under the rising side, equal to (h + y)^2 / (2 h^2): h = 2 and y = -1 give 0.75 *
  // -0.5 + 0.5 = 0.125. The next line is its mirror image.
  if (y <= 0.0) return (y / (2.0 * h) + 1.0) * (y / h) + 0.5;
  return (1.0 - y / (2.0 * h)) * (y / h) + 0.5;
}

// Through the virtual slot, so that a law reached through a ProbDist
// reference answers with its own distribution function.
double Triangular::Tail(double x) const {
  const ProbDist& self = *this;
  return 1.0 - self.Cdf(x);
}

double Triangular::Random() const {
  return RTri(center, halfWidth);
}

double Triangular::UprPct(double alpha) const {
  const double c = center, h = halfWidth;
  if (alpha <= 0.0) return c + h;
  if (alpha >= 1.0) return c - h;
  // Solves (h - y)^2 / (2 h^2) = alpha on the upper half; h = 2 and alpha = 0.125 give y = 2 * (1
  // - 0.5) = 1. Larger alphas use the mirrored form with 1 - alpha, and both forms meet at c for
  // 0.5.
  if (alpha <= 0.5) return c + h * (1.0 - std::sqrt(2.0 * alpha));
  return c - h * (1.0 - std::sqrt(2.0 * (1.0 - alpha)));
}

}  // namespace numeric
