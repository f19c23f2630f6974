// Peizer-Pratt and Wilson-Hilferty normal approximations.
#include "numeric/NormalApproximations.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/NormalIntegral.h"

namespace numeric {

double PeizerPrattG(double x) {
  if (std::isnan(x)) return NaN;
  if (x <= 0.0) return 1.0;
  if (x == INF) return -1.0;  // the limit of (2 x ln x - x^2)/x^2
  const double d = 1.0 - x;
  if (d * d > 0.01) return (1.0 - x * x + 2.0 * x * std::log(x)) / (d * d);
  // Near 1: d/3 + d^2/6 + sum over k >= 4 of 2 d^(k-1)/(k (k + 1)), |d| <= 0.1.
  const long double c1 = 1.0 / 3, c2 = 1.0 / 12;
  const long double D = d;
  long double sum = c1 * D + c2 * (2 * D * D);
  long double prev1 = c1 * D, prev2 = 0;
  long double p = D * D;
  for (int k = 4; k < 100; ++k) {
    p *= D;
    const long double next = sum + 2 * p / (k * (k + 1.0L));
    if (next == sum || next == prev1 || next == prev2) {
      sum = next;
      break;
    }
    prev2 = prev1, prev1 = sum, sum = next;
  }
  return static_cast<double>(sum);
}

double PeizerPrattArea(int k, double x, bool upper) {
  // The formula needs a positive mean and divides by k.
  if (!(x > 0.0) || k < 1) return NaN;
  const double kk = k;
  const double g = PeizerPrattG((kk - 1.0) / x);
  const double z = (x - kk + 0.6666666666666666 - 0.08 / kk) * std::sqrt((1.0 + g) / (2.0 * x));
  return upper ? ZTail(z) : ZCdf(z);
}

double WilHilCrit(double df, double alpha) {
  if (df == 0.0) return 0.0;
  if (std::isnan(df) || df < 0.0) return NaN;
  const double h = 0.2222222222222222 / df;  // 2/(9 df)
  const double w = 1.0 - h + ZUprPct(alpha) * std::sqrt(h);
  if (std::isnan(w)) return NaN;  // alpha outside [0, 1]
  return w > 0.0 ? df * w * w * w : 0.0;
}

}  // namespace numeric
