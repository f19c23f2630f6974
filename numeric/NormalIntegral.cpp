// The normal integral and the functions built on it.
#include "numeric/NormalIntegral.h"

#include <cfloat>
#include <cmath>

#include "numeric/Constants.h"

namespace numeric {

namespace {

// Beyond this an argument counts as infinite (the double just below 1e30).
constexpr double kZInfinite = 9.999999999999999e+29;

// The series and the continued fraction meet here: the fraction keeps full
// relative accuracy in the small upper tail, the series needs few terms near 0.
constexpr double kUpperSwitch = 2.32;
constexpr double kLowerSwitch = 3.5;

// Both expansions settle in under 200 terms for every x that reaches them;
// the cap only guards against a cycle of rounding.
constexpr int kMaxTerms = 5000;

// Rescaling keeps the convergents of the fraction inside the double range.
constexpr double kRescale = 1e100;

// The density. Far out the rounding of x^2 would cost x^2 eps of relative
// accuracy (2e-13 at 38), so there x^2 is carried as hi + lo, hi = x^2 rounded
// and lo its exact error (by Dekker's split of x into halves whose products
// are exact), and e^(-lo/2) = 1 - lo/2 to double precision: the density is
// then as good as its one exponential.
constexpr double kExtendedDensity = 4.0;
constexpr double kSplit = 134217729.0;  // 2^27 + 1
constexpr double kRoot2Pi = static_cast<double>(ROOT2PI);

double Phi(double x) {
  if (std::fabs(x) <= kExtendedDensity)
    return static_cast<double>(std::exp(-0.5 * x * x) / ROOT2PI);
  const double hi = x * x;
  if (hi == INF) return 0.0;
  const double big = x * kSplit;
  const double xh = big - (big - x), xl = x - xh;
  const double lo = ((xh * xh - hi) + 2.0 * xh * xl) + xl * xl;
  return std::exp(-0.5 * hi) * (1.0 - 0.5 * lo) / kRoot2Pi;
}

// The upper normal point for 0 < p <= 0.5 to about 1e-15, by Wichura's
// rational approximations (Applied Statistics algorithm AS 241) in the
// central region and in the two tail ranges of sqrt(-ln p).
double NormalPointStart(double p) {
  const double q = 0.5 - p;
  if (q <= 0.425) {
    const double r = 0.180625 - q * q;
    return q *
           (((((((2509.0809287301226727 * r + 33430.575583588128105) * r + 67265.770927008700853) *
                    r +
                45921.953931549871457) *
                   r +
               13731.693765509461125) *
                  r +
              1971.5909503065514427) *
                 r +
             133.14166789178437745) *
                r +
            3.387132872796366608) /
           (((((((5226.495278852545925 * r + 28729.085735721942674) * r + 39307.89580009271061) *
                    r +
                21213.794301586595867) *
                   r +
               5394.1960214247511077) *
                  r +
              687.1870074920579083) *
                 r +
             42.313330701600911252) *
                r +
            1.0);
  }
  double r = std::sqrt(-std::log(p));
  if (r <= 5.0) {
    r -= 1.6;
    return (((((((7.7454501427834140764e-4 * r + 0.0227238449892691845833) * r +
                 0.24178072517745061177) *
                    r +
                1.27045825245236838258) *
                   r +
               3.64784832476320460504) *
                  r +
              5.7694972214606914055) *
                 r +
             4.6303378461565452959) *
                r +
            1.42343711074968357734) /
           (((((((1.05075007164441684324e-9 * r + 5.475938084995344946e-4) * r +
                 0.0151986665636164571966) *
                    r +
                0.14810397642748007459) *
                   r +
               0.68976733498510000455) *
                  r +
              1.6763848301838038494) *
                 r +
             2.05319162663775882187) *
                r +
            1.0);
  }
  r -= 5.0;
  return (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r +
               0.0012426609473880784386) *
                  r +
              0.026532189526576123093) *
                 r +
             0.29656057182850489123) *
                r +
            1.7848265399172913358) *
               r +
           5.4637849111641143699) *
              r +
          6.6579046435011037772) /
         (((((((2.04426310338993978564e-15 * r + 1.4215117583164458887e-7) * r +
               1.8463183175100546818e-5) *
                  r +
              7.868691311456132591e-4) *
                 r +
             0.0148753612908506148525) *
                r +
            0.13692988092273580531) *
               r +
           0.59983220655588793769) *
              r +
          1.0);
}

// The density as the Newton step divides by it. Its rounding only scales a
// step that is already small, so double serves, except for tails near the
// double underflow, where exp(z^2/2) would overflow.
double PhiForStep(double z) {
  const double h = 0.5 * z * z;
  if (h < 700.0) return std::exp(-h) / static_cast<double>(ROOT2PI);
  return static_cast<double>(std::exp(-0.5L * static_cast<long double>(z) * z) / ROOT2PI);
}

constexpr int kMaxNewton = 100;
// Below this the density is taken again for the Newton step (z > 37.5).
constexpr double kPhiFloor = 1e-300;
// Newton's error after a step dz is about z/2 dz^2; below this square it is
// under half an ulp of z.
constexpr double kQuadraticStop = DBL_EPSILON / 2;

}  // namespace

namespace {

// ZArea, also handing back the density at x when it computes it (else
// leaving *density alone), for the Newton steps of ZUprPct.
double Area(double x, bool upper, double* density) {
  if (x == 0.0) return upper ? 0.5 : 0.0;
  if (x == INF) return upper ? 0.0 : 0.5;
  if (x == -INF) return upper ? 1.0 : -0.5;
  if (std::isnan(x)) return NaN;
  x = std::fabs(x);
  if (x >= kZInfinite) return upper ? 0.0 : 0.5;

  const double q = x * x;
  const double phi = Phi(x);
  if (density) *density = phi;
  const double r = phi / x;
  if (!upper && 1.0 - r == 1.0) return 0.5;
  if (upper && r == 0.0) return 0.0;

  if (x > (upper ? kUpperSwitch : kLowerSwitch)) {
    // Q(x) = phi / (x + 1/(x + 2/(x + 3/(x + ...)))) by its convergents N/D.
    double n2 = phi, n1 = phi * x;
    double d2 = x, d1 = q + 1.0;
    auto value = [upper](double v) { return upper ? v : 0.5 - v; };
    double v2 = value(phi / x), v1 = value(n1 / d1), v = v1;
    for (int k = 2; k < kMaxTerms; ++k) {
      const double n = x * n1 + k * n2;
      const double d = x * d1 + k * d2;
      n2 = n1, n1 = n, d2 = d1, d1 = d;
      if (std::fabs(d1) > kRescale) {
        n2 /= d1, n1 /= d1, d2 /= d1, d1 = 1.0;
      }
      v = value(n1 / d1);
      if (v == v1 || v == v2) break;
      v2 = v1, v1 = v;
    }
    return v;
  }

  // P(0 <= Z <= x) = phi (x + x^3/3 + x^5/(3 5) + ...).
  double s = phi * x, term = phi * x;
  for (int j = 3; j < 2 * kMaxTerms; j += 2) {
    term = term * q / j;
    const double next = s + term;
    if (next == s) break;
    s = next;
  }
  return upper ? 0.5 - s : s;
}

}  // namespace

double ZArea(double x, bool upper) {
  return Area(x, upper, nullptr);
}

double ZPdf(double z) {
  return Phi(z);
}

double ZTail(double z) {
  return z < 0 ? 0.5 + ZArea(-z, false) : ZArea(z, true);
}

double ZCdf(double z) {
  return ZTail(-z);
}

double erf(double x) {
  const double y = static_cast<double>(ROOT2 * x);
  return x < 0 ? -2.0 * ZArea(-y, false) : 2.0 * ZArea(y, false);
}

double erfc(double x) {
  const double y = static_cast<double>(ROOT2 * x);
  return x < 0 ? 1.0 + 2.0 * ZArea(-y, false) : 2.0 * ZArea(y, true);
}

double ZUprPct(double alpha) {
  if (std::isnan(alpha)) return NaN;
  if (alpha <= 0.0) return alpha == 0.0 ? INF : NaN;
  if (alpha >= 1.0) return alpha == 1.0 ? -INF : NaN;
  const double s = alpha <= 0.5 ? 1.0 : -1.0;
  const double p = alpha <= 0.5 ? alpha : 1.0 - alpha;

  // Newton steps on the tail. The start is within a few eps of the root, so
  // the first step is usually the last: it only moves the point onto the root
  // of this tail, with its own rounding. The tail is convex on z >= 0; a start
  // just right of the root is carried just left of it, and the steps rise from
  // there. Once a step is below 1e-8 the next would be about z/2 step^2, under
  // the rounding of z, so the loop ends without another tail; it also ends
  // when the steps stop shrinking, where the tail's rounding has taken over.
  double z = NormalPointStart(p), lastStep = INF;
  for (int i = 0; i < kMaxNewton; ++i) {
    // For z >= 0 the tail hands back the density it used; near the double
    // underflow that density has lost its bits and is recomputed.
    double phi = 0.0;
    const double t = z > 0.0 ? Area(z, true, &phi) : ZTail(z);
    if (!(phi > kPhiFloor)) phi = PhiForStep(z);
    const double step = (t - p) / phi;
    if (!(std::fabs(step) < std::fabs(lastStep))) break;
    const double next = z + step;
    if (!std::isfinite(next)) break;
    z = next;
    if (step * step <= kQuadraticStop || std::fabs(step) <= 2 * DBL_EPSILON * std::fabs(z)) break;
    lastStep = step;
  }
  return s * z;
}

}  // namespace numeric
