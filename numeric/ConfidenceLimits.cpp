#include "numeric/ConfidenceLimits.h"

#include "numeric/Constants.h"
#include "numeric/FDistribution.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/IncompleteGamma.h"

namespace numeric {

double BinLCL(double n, double x, double alpha) {
  if (x <= 0.0 || alpha <= 0.0) return 0.0;
  if (alpha >= 1.0) return 1.0;
  const double d1 = 2.0 * (n + 1.0 - x), d2 = 2.0 * x;
  const double F = FUprPct(d1, d2, alpha);
  return 1.0 / (1.0 + F * d1 / d2);
}

double BinUCL(double n, double x, double alpha) {
  if (x >= n || alpha <= 0.0) return 1.0;
  if (alpha >= 1.0) return 0.0;
  const double d1 = 2.0 * (x + 1.0), d2 = 2.0 * (n - x);
  const double F = FUprPct(d1, d2, alpha);
  const double v = F * d1 / d2;
  return v / (1.0 + v);
}

// Half the chi-square points with 2x and 2(x + 1) degrees of freedom.
double PoiLCL(double x, double alpha) {
  if (x <= 0.0 || alpha >= 1.0) return 0.0;
  return 0.5 * GammaUprPct(1.0 - alpha, x, 0.5);
}

double PoiUCL(double x, double alpha) {
  if (alpha <= 0.0) return INF;
  return 0.5 * GammaUprPct(alpha, x + 1.0, 0.5);
}

// Given the total, the second count is binomial with success probability
// rho/(1 + rho) for the ratio rho.
double PoiLCL(double x1, double x2, double alpha) {
  const double p = BinLCL(x1 + x2, x2, alpha);
  return 1.0 - p > 0.0 ? p / (1.0 - p) : INF;
}

double PoiUCL(double x1, double x2, double alpha) {
  const double p = BinUCL(x1 + x2, x2, alpha);
  return 1.0 - p > 0.0 ? p / (1.0 - p) : INF;
}

double P0(long x1, long x2, double r) {
  if (x1 < 0) return 0.0;
  if (x2 <= 0) return 1.0;
  // r/(1 + r) is INF/INF for an infinite ratio, whose probability is 1.
  const double p = r == INF ? 1.0 : r / (1.0 + r);
  return IBeta(p, static_cast<double>(x2), static_cast<double>(x1) + 1.0);
}

double P0(long x1, double t1, long x2, double t2) {
  return P0(x1, x2, t2 / t1);
}

bool IsRatioHigher(long x1, long x2, double r, double alpha) {
  return P0(x2, x1, r) < alpha;
}

bool IsRatioLower(long x1, long x2, double r, double alpha) {
  return P0(x1, x2, 1.0 / r) < alpha;
}

}  // namespace numeric
