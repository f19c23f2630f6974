#include "numeric/Elliptic.h"

#include <cfloat>
#include <cmath>

#include "numeric/Constants.h"

// Sections: the Carlson integrals by duplication (R_F, R_D, R_C, R_J); the
// Legendre forms with their reduction of the amplitude.
//
// Every duplication step moves the arguments a quarter of the way towards
// their common limit, so the loops end once the relative spread is below
// ERRTOL; the fifth-order series that follows is then exact to double
// precision. The argument checks are written so that a NaN fails them: a NaN
// never satisfies the loop condition and would spin forever.

namespace numeric {

namespace {

constexpr double kThird = 0.3333333333333333;
constexpr double kFifth = 0.2;

// The upper limit of R_F and R_C is a fifth of the largest double, so that
// the sums of the first duplication step cannot overflow. (A fifth of an
// infinite HUGE_VAL would let infinities in, and they never converge.)
constexpr double kBigRfRc = DBL_MAX / 5;

inline void Swap(double& a, double& b) {
  const double t = a;
  a = b;
  b = t;
}

inline double Max3(double a, double b, double c) {
  const double m = a > b ? a : b;
  return m > c ? m : c;
}

}  // namespace

double CarlRf(double x, double y, double z) {
  constexpr double ERRTOL = 0.0012;
  constexpr double TINY = 5 * DBL_MIN;
  constexpr double BIG = kBigRfRc;
  constexpr double C1 = 1.0 / 24, C2 = 0.1, C3 = 3.0 / 44, C4 = 1.0 / 14;
  if (!(x >= 0 && y >= 0 && z >= 0 && x + y >= TINY && x + z >= TINY && y + z >= TINY && x <= BIG &&
        y <= BIG && z <= BIG)) {
    return NaN;
  }
  double a, dx, dy, dz;
  do {
    const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    const double lambda = sx * (sy + sz) + sy * sz;
    x = 0.25 * (x + lambda);
    y = 0.25 * (y + lambda);
    z = 0.25 * (z + lambda);
    a = kThird * (x + y + z);
    dx = (a - x) / a;
    dy = (a - y) / a;
    dz = (a - z) / a;
  } while (Max3(std::fabs(dx), std::fabs(dy), std::fabs(dz)) > ERRTOL);
  const double e2 = dx * dy - dz * dz;
  const double e3 = dx * dy * dz;
  return (1 + (C1 * e2 - C2 - C3 * e3) * e2 + C4 * e3) / std::sqrt(a);
}

double CarlRd(double x, double y, double z) {
  constexpr double ERRTOL = 0.0007;
  constexpr double TINY = 2e-200;
  static const double BIG = 0.1 * ERRTOL * 1e200;
  constexpr double C1 = 3.0 / 14, C2 = 1.0 / 6, C3 = 9.0 / 22, C4 = 3.0 / 26;
  static const double C5 = 0.25 * C3, C6 = 1.5 * C4;
  if (!(x >= 0 && y >= 0 && x <= BIG && y <= BIG && z <= BIG && x + y >= TINY && z >= TINY)) {
    return NaN;
  }
  double sum = 0, fac = 1;
  double a, dx, dy, dz;
  do {
    const double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    const double lambda = sx * (sy + sz) + sy * sz;
    sum += fac / (sz * (z + lambda));
    fac *= 0.25;
    x = 0.25 * (x + lambda);
    y = 0.25 * (y + lambda);
    z = 0.25 * (z + lambda);
    a = kFifth * (x + y + 3 * z);
    dx = (a - x) / a;
    dy = (a - y) / a;
    dz = (a - z) / a;
  } while (Max3(std::fabs(dx), std::fabs(dy), std::fabs(dz)) > ERRTOL);
  const double ea = dx * dy;
  const double eb = dz * dz;
  const double ec = ea - eb;
  const double ed = ea - 6 * eb;
  const double ee = ed + ec + ec;
  return 3 * sum + fac *
                       (1 + ed * (-C1 + C5 * ed - C6 * dz * ee) +
                        dz * (C2 * ee + dz * (-C3 * ec + dz * C4 * ea))) /
                       (a * std::sqrt(a));
}

double CarlRc(double x, double y) {
  constexpr double ERRTOL = 0.0005;
  constexpr double TINY = 5 * DBL_MIN;
  static const double BIG = kBigRfRc;
  static const double SQRTNY = std::sqrt(TINY);
  static const double TNBG = TINY * BIG;
  static const double COMP1 = 2.236 / SQRTNY;
  static const double COMP2 = TNBG * TNBG * 0.04;
  constexpr double C1 = 0.3, C2 = 1.0 / 7, C3 = 0.375, C4 = 9.0 / 22;
  const double span = x + std::fabs(y);
  if (!(x >= 0 && y != 0 && span >= TINY && span <= BIG) || (y < -COMP1 && x > 0 && x < COMP2)) {
    return NaN;
  }
  double xt, yt, w;
  if (y > 0) {
    xt = x;
    yt = y;
    w = 1;
  } else {
    xt = x - y;
    yt = -y;
    w = std::sqrt(x) / std::sqrt(xt);
  }
  double a, s;
  do {
    const double lambda = 2 * std::sqrt(xt) * std::sqrt(yt) + yt;
    xt = 0.25 * (xt + lambda);
    yt = 0.25 * (yt + lambda);
    a = kThird * (xt + yt + yt);
    s = (yt - a) / a;
  } while (std::fabs(s) > ERRTOL);
  return w * (1 + s * s * (C1 + s * (C2 + s * (C3 + s * C4)))) / std::sqrt(a);
}

double CarlRj(double x, double y, double z, double p) {
  constexpr double ERRTOL = 0.0007;
  constexpr double TINY = 2e-100;
  constexpr double BIG = 2e99;
  constexpr double C1 = 3.0 / 14, C2 = 1.0 / 3, C3 = 3.0 / 22, C4 = 3.0 / 26;
  static const double C5 = 0.75 * C3, C6 = 1.5 * C4, C7 = 0.5 * C2, C8 = C3 + C3;
  const double ap = std::fabs(p);
  if (!(x >= 0 && y >= 0 && z >= 0 && x + y >= TINY && x + z >= TINY && y + z >= TINY &&
        ap >= TINY && x <= BIG && y <= BIG && z <= BIG && ap <= BIG)) {
    return NaN;
  }
  double xt, yt, zt, pt;
  double a = 0, b = 0, rcx = 0;
  if (p > 0) {
    xt = x;
    yt = y;
    zt = z;
    pt = p;
  } else {
    // A negative p: R_J is rewritten through a positive pt on the sorted
    // arguments, with R_C and R_F carrying the principal value.
    // The median is picked, not computed as x + y + z - min - max, which
    // cancels when the maximum dwarfs it.
    xt = x;
    yt = y;
    zt = z;
    if (xt > yt) Swap(xt, yt);
    if (yt > zt) Swap(yt, zt);
    if (xt > yt) Swap(xt, yt);
    a = 1 / (yt - p);
    b = a * (zt - yt) * (yt - xt);
    pt = yt + b;
    const double rho = xt * zt / yt;
    const double tau = p * pt / yt;
    rcx = CarlRc(rho, tau);
  }
  double sum = 0, fac = 1;
  double ave, dx, dy, dz, dp;
  do {
    const double sx = std::sqrt(xt), sy = std::sqrt(yt), sz = std::sqrt(zt);
    const double lambda = sx * (sy + sz) + sy * sz;
    const double root = pt * (sx + sy + sz) + sx * sy * sz;
    const double alpha = root * root;
    const double beta = pt * (pt + lambda) * (pt + lambda);
    sum += fac * CarlRc(alpha, beta);
    fac *= 0.25;
    xt = 0.25 * (xt + lambda);
    yt = 0.25 * (yt + lambda);
    zt = 0.25 * (zt + lambda);
    pt = 0.25 * (pt + lambda);
    ave = kFifth * (xt + yt + zt + pt + pt);
    dx = (ave - xt) / ave;
    dy = (ave - yt) / ave;
    dz = (ave - zt) / ave;
    dp = (ave - pt) / ave;
  } while (Max3(std::fabs(dx), std::fabs(dy), std::fabs(dz)) > ERRTOL || std::fabs(dp) > ERRTOL);
  const double ea = dx * (dy + dz) + dy * dz;
  const double eb = dx * dy * dz;
  const double ec = dp * dp;
  const double ed = ea - 3 * ec;
  const double ee = eb + 2 * dp * (ea - ec);
  double r = 3 * sum + fac *
                           (1 + ed * (-C1 + C5 * ed - C6 * ee) + eb * (C7 + dp * (-C8 + dp * C4)) +
                            dp * ea * (C2 - dp * C3) - C2 * dp * ec) /
                           (ave * std::sqrt(ave));
  if (p <= 0) r = a * (b * r + 3 * (rcx - CarlRf(xt, yt, zt)));
  return r;
}

namespace {

constexpr double kPi = static_cast<double>(PI);

// Splits phi into turns * pi + rest with |rest| <= pi/2, so that an integral
// over phi is turns times twice the complete integral plus the integral over
// rest. turns is 0 for the usual amplitudes, which then take the direct
// formula alone.
inline double HalfTurns(double phi, double* rest) {
  const double turns = std::nearbyint(phi / kPi);
  *rest = turns == 0 ? phi : phi - turns * kPi;
  return turns;
}

double EllFReduced(double phi, double k) {
  const double s = std::sin(phi), c = std::cos(phi);
  const double ks = k * s;
  return s * CarlRf(c * c, 1 - ks * ks, 1);
}

double EllEReduced(double phi, double k) {
  const double s = std::sin(phi), c = std::cos(phi);
  const double cc = c * c;
  const double ks = k * s;
  const double q = 1 - ks * ks;
  return s * CarlRf(cc, q, 1) - kThird * k * k * s * s * s * CarlRd(cc, q, 1);
}

double EllPiReduced(double phi, double n, double k) {
  const double s = std::sin(phi), c = std::cos(phi);
  const double cc = c * c;
  const double ns2 = n * s * s;
  const double q = (1 - s * k) * (1 + s * k);
  return s * (CarlRf(cc, q, 1) - ns2 * kThird * CarlRj(cc, q, 1, 1 + ns2));
}

}  // namespace

double EllF(double phi, double k) {
  double rest;
  const double turns = HalfTurns(phi, &rest);
  const double f = EllFReduced(rest, k);
  return turns == 0 ? f : 2 * turns * EllK(k) + f;
}

double EllK(double k) {
  // R_F(0, 0, 1) diverges: K has a logarithmic pole at |k| = 1.
  if (std::fabs(k) == 1) return INF;
  return CarlRf(0, 1 - k * k, 1);
}

double EllE(double phi, double k) {
  double rest;
  const double turns = HalfTurns(phi, &rest);
  const double e = EllEReduced(rest, k);
  return turns == 0 ? e : 2 * turns * EllE(k) + e;
}

double EllE(double k) {
  // Both Carlson terms diverge at |k| = 1, their difference does not.
  if (std::fabs(k) == 1) return 1;
  const double q = 1 - k * k;
  return CarlRf(0, q, 1) - kThird * k * k * CarlRd(0, q, 1);
}

double EllPi(double phi, double n, double k) {
  double rest;
  const double turns = HalfTurns(phi, &rest);
  const double pi = EllPiReduced(rest, n, k);
  return turns == 0 ? pi : 2 * turns * EllPi(n, k) + pi;
}

double EllPi(double n, double k) {
  const double q = 1 - k * k;
  return CarlRf(0, q, 1) - n * kThird * CarlRj(0, q, 1, 1 + n);
}

}  // namespace numeric
