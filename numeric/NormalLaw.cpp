#include "numeric/NormalLaw.h"

#include <cmath>

#include "numeric/Constants.h"
#include "numeric/NormalIntegral.h"
#include "numeric/Random.h"

namespace numeric {

namespace {

// The second value of the last Box-Muller pair, shared by all Normal objects.
struct BoxMullerState {
  bool saved = false;
  double value = 0;
};
BoxMullerState gBoxMuller;

}  // namespace

double Normal::f(double x) const {
  if (sd == 0.0) return x == mean ? INF : (std::isnan(x) ? NaN : 0.0);
  return ZPdf((x - mean) / sd) / sd;
}

double Normal::E() const {
  return mean;
}

double Normal::Var() const {
  return sd * sd;
}

// With sd = 0 the standardised argument at the mean is 0/0; the point mass
// puts the whole probability at the mean, so both P(X <= mean) and
// P(X >= mean) are 1.
double Normal::Cdf(double x) const {
  if (sd == 0.0 && x == mean) return 1.0;
  return ZCdf((x - mean) / sd);
}

double Normal::Tail(double x) const {
  if (sd == 0.0 && x == mean) return 1.0;
  return ZTail((x - mean) / sd);
}

double Normal::Random() const {
  double z;
  if (gBoxMuller.saved) {
    gBoxMuller.saved = false;
    z = gBoxMuller.value;
  } else {
    const double u1 = numeric::Random();
    const double u2 = numeric::Random();
    const double r = std::sqrt(-2.0 * std::log(1.0 - u1));
    const double theta = static_cast<double>(TWOPI) * u2;
    z = r * std::cos(theta);
    gBoxMuller.value = r * std::sin(theta);
    gBoxMuller.saved = true;
  }
  return mean + sd * z;
}

double Normal::UprPct(double alpha) const {
  const double z = ZUprPct(alpha);
  return sd == 0.0 && !std::isnan(z) ? mean : mean + sd * z;
}

}  // namespace numeric
