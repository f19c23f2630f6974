// The gamma family. Sections: Lanczos series; factorials and binomial
// coefficients; gamma and beta functions; half-integer forms; digamma;
// zeta and Bernoulli numbers.
#include "numeric/Gamma.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace numeric {

namespace {

// Six-term Lanczos series with gamma = 5; its accuracy (about 2e-10 in
// ln Gamma) bounds every result built on lnGammaF.
constexpr double kLanczos[6] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                -1.231739572450155, 0.001208650973866179, -5.395239384953e-06};
constexpr double kLanczosLead = 1.000000000190015;

// Factorials 0!..32!, filled on demand up to kFactTop.
constexpr int kFactMax = 32;
double gFact[kFactMax + 1] = {1, 1, 2, 6, 24, 120, 720, 5040};
int gFactTop = 7;

// ln n! for n = 0..100; 0 marks an entry not yet computed.
constexpr int kFactLnMax = 100;
double gFactLn[kFactLnMax + 1] = {};

// B0, B2, ..., B14.
constexpr double kBernoulli[8] = {1.0,       1.0 / 6,  -1.0 / 30,     1.0 / 42,
                                  -1.0 / 30, 5.0 / 66, -691.0 / 2730, 7.0 / 6};

// zeta(2)..zeta(9).
constexpr double kZeta[8] = {1.6449340668482264, 1.2020569031595942, 1.0823232337111381,
                             1.03692775514337,   1.0173430619844492, 1.008349277381923,
                             1.0040773561979444, 1.0020083928260821};

// Above this the digamma recurrence is replaced by the asymptotic series,
// which is then exact to double precision (its first omitted term is below
// 2e-20) and needs no loop over x, so huge and infinite x end at once.
constexpr double kDigammaAsymptotic = 32.0;

// Series that stop when a term no longer changes the sum converge in well
// under this many terms for every argument that reaches them; the cap only
// guards against a runaway.
constexpr int kSeriesCap = 500;

// Half-integer products longer than this are replaced by the long-double
// log-gamma of the standard library, so that the loop count stays bounded.
constexpr int kProductMax = 20000;

double Asymptotic(double x) {
  // psi(x) = ln x - 1/(2x) - sum B(2k) / (2k x^(2k)).
  const double r = 1.0 / (x * x);
  const double series =
      r *
      (1.0 / 12 -
       r * (1.0 / 120 - r * (1.0 / 252 - r * (1.0 / 240 - r * (1.0 / 132 - r * (691.0 / 32760))))));
  return std::log(x) - 0.5 / x - series;
}

// sin(pi x) with the argument reduced exactly to |f| <= 1/2 first: the
// product of x with the double-valued PI would otherwise be off by x * 1.2e-16,
// which near a pole of GammaF at -142 is a 2 % error in the sine.
long double SinPi(double x) {
  const double n = std::nearbyint(x);
  const long double s = std::sin(PI * (x - n));  // x - n is exact
  return std::fmod(n, 2.0) == 0.0 ? s : -s;
}

// Above this larger argument, lnGammaF(a) + lnGammaF(b) - lnGammaF(a + b)
// subtracts terms as large as a ln a and keeps only a ln a eps of absolute
// accuracy (1e-9 at 1e6, 3e-5 at 1e10, nothing at 1e15), which the t, F and
// binomial laws with many degrees of freedom would inherit; the differences
// are then taken analytically from Stirling's series instead.
constexpr double kLargeBeta = 1e5;
// Stirling's series for ln Gamma is used for arguments from here on, where
// its first omitted term 1/(1188 z^9) is below 1e-15.
constexpr double kStirling = 20.0;

// ln Gamma(z) - (z - 1/2) ln z + z - ln(2 pi)/2, Stirling's correction.
long double StirlingOmega(long double z) {
  const long double r = 1 / (z * z);
  return (1.0L / 12 - r * (1.0L / 360 - r * (1.0L / 1260 - r * (1.0L / 1680)))) / z;
}

// In extended precision: the result is as large as (a + b) ln 2, and its
// callers add it to terms of that size whose difference they need.
long double LargeLnBeta(long double a, long double b) {
  if (a < b) std::swap(a, b);  // a is now the large one
  if (b < kStirling) {
    // ln Gamma(a + b) - ln Gamma(a) =
    //   (a - 1/2) log1p(b/a) + b ln(a + b) - b + omega(a + b) - omega(a).
    const long double rise = (a - 0.5L) * std::log1p(b / a) + b * std::log(a + b) - b +
                             (StirlingOmega(a + b) - StirlingOmega(a));
    return lnGammaF(static_cast<double>(b)) - rise;
  }
  // (a - 1/2) ln(a/(a+b)) + (b - 1/2) ln(b/(a+b)) - ln(a+b)/2 + ln(2 pi)/2
  //   + omega(a) + omega(b) - omega(a + b).
  constexpr long double kHalfLn2Pi = 0.918938533204672741780329736406L;
  return -(a - 0.5L) * std::log1p(b / a) - (b - 0.5L) * std::log1p(a / b) - 0.5L * std::log(a + b) +
         kHalfLn2Pi + (StirlingOmega(a) + StirlingOmega(b) - StirlingOmega(a + b));
}

double BernoulliEven(long long m) {
  if (m < 0) return NaN;
  if (m <= 7) return kBernoulli[m];
  static const double kLn2Pi = std::log(static_cast<double>(TWOPI));
  const double twoM = 2.0 * static_cast<double>(m);
  const bool small = twoM <= INT_MAX;
  const double lnFact = small ? FactLn(static_cast<int>(twoM)) : lnGammaF(twoM + 1.0);
  const double z = small ? zeta(static_cast<int>(twoM)) : 1.0;
  const double v = 2.0 * std::exp(lnFact - twoM * kLn2Pi) * z;
  return (m % 2 == 1) ? v : -v;
}

}  // namespace

// ---- Lanczos series -------------------------------------------------------

double lnGammaF(double x) {
  if (x == INF) return INF;
  double ser = kLanczosLead;
  double y = x;
  for (double c : kLanczos) {
    y += 1.0;
    ser += c / y;
  }
  const double t = x + 5.5;
  // ln(ROOT2PI * ser / x) taken as a difference, so that a tiny x does not
  // overflow the quotient.
  return (std::log(static_cast<double>(ROOT2PI) * ser) - std::log(x)) - t + (x + 0.5) * std::log(t);
}

// ---- Factorials and binomial coefficients ---------------------------------

double Factorial(int n) {
  if (n < 0) return -1.0;
  if (n > kFactMax) return GammaF(static_cast<double>(n) + 1.0);
  while (gFactTop < n) {
    ++gFactTop;
    gFact[gFactTop] = gFactTop * gFact[gFactTop - 1];
  }
  return gFact[n];
}

double FactLn(int n) {
  if (n < 0) return -1.0;
  if (n <= 1) return 0.0;
  if (n <= kFactMax) return std::log(Factorial(n));
  if (n <= kFactLnMax) {
    if (gFactLn[n] == 0.0) gFactLn[n] = lnGammaF(n + 1.0);
    return gFactLn[n];
  }
  return lnGammaF(static_cast<double>(n) + 1.0);
}

double BinCof(int n, int k) {
  if (n < 0) return NaN;
  if (k < 0 || k > n) return 0.0;
  return std::floor(0.5 + std::exp(FactLn(n) - FactLn(k) - FactLn(n - k)));
}

// ---- Gamma and beta functions ---------------------------------------------

double GammaF(double x) {
  if (x == 0.0) return std::signbit(x) ? -INF : INF;
  if (x > 0.0) return std::exp(lnGammaF(x));
  if (!(x < 0.0)) return NaN;
  if (x == std::floor(x)) return NaN;  // a pole
  return static_cast<double>(std::exp(LOGPI - lnGammaF(1.0 - x)) / SinPi(x));
}

double lnBetaF(double a, double b) {
  if (std::fmax(a, b) >= kLargeBeta) return static_cast<double>(lnBetaL(a, b));
  return (lnGammaF(a) + lnGammaF(b)) - lnGammaF(a + b);
}

long double lnBetaL(double a, double b) {
  // An infinite argument beside a finite one would give INF - INF.
  if (a == INF && b > 0.0 && b < INF) return -INF;
  if (b == INF && a > 0.0 && a < INF) return -INF;
  if (std::fmax(a, b) >= kLargeBeta && std::fmin(a, b) > 0.0) return LargeLnBeta(a, b);
  return (static_cast<long double>(lnGammaF(a)) + lnGammaF(b)) - lnGammaF(a + b);
}

double BetaF(double a, double b) {
  return std::exp(lnBetaF(a, b));
}

// ---- Half-integer forms ---------------------------------------------------

long double Gamma2(int n) {
  if (n < 1) return NaN;
  long double r = 1.0L;
  int m = n - 2;
  // Gamma(n/2) overflows even a long double for n above a few thousand.
  while (m > 0 && r < HUGE_VALL) {
    r *= m / 2.0L;
    m -= 2;
  }
  if (r == HUGE_VALL) return r;
  if (m < 0) r *= ROOTPI;
  return r;
}

long double lnGamma2(int n) {
  if (n < 1) return NaN;
  if (n > kProductMax) return std::lgamma(n / 2.0L);
  long double s = 0.0L;
  int m = n - 2;
  while (m > 0) {
    s += std::log(m / 2.0L);
    m -= 2;
  }
  if (m < 0) s += LOGROOTPI;
  return s;
}

long double Beta2(int a, int b) {
  if (a < 1 || b < 1) return NaN;
  if (a > kProductMax || b > kProductMax) {
    const long double x = a / 2.0L, y = b / 2.0L;
    return std::exp(std::lgamma(x) + std::lgamma(y) - std::lgamma(x + y));
  }
  // B(x + 1, y) = B(x, y) x / (x + y), from B(1, y) = 1/y or B(1/2, 1/2) = pi.
  const bool aEven = a % 2 == 0, bEven = b % 2 == 0;
  long double r;
  if (aEven && (!bEven || a <= b)) {
    r = 2.0L / b;
    for (int m = a - 2; m > 0; m -= 2) r = r * m / (b + m);
  } else if (bEven) {
    r = 2.0L / a;
    for (int m = b - 2; m > 0; m -= 2) r = r * m / (a + m);
  } else {
    r = PI;
    for (int m = a - 2; m > 0; m -= 2) r = r * m / (b + m);
    for (int m = b - 2; m > 0; m -= 2) r = r * m / (m + 1);
  }
  return r;
}

// ---- Digamma --------------------------------------------------------------

double digamma(double x) {
  if (std::isnan(x)) return NaN;
  if (x <= 0.0) return 0.0;
  if (x > kDigammaAsymptotic) return Asymptotic(x);
  double s = 0.0;
  while (x > 1.0) {  // psi(x + 1) = psi(x) + 1/x
    x -= 1.0;
    s += 1.0 / x;
  }
  if (x <= 0.5) {
    // psi(1 + x) + gamma = sum over k >= 2 of (-1)^k zeta(k) x^(k-1).
    double sum = 0.0, t = x;
    for (int k = 2; k < kSeriesCap; ++k, t *= -x) {
      const double next = sum + zeta(k) * t;
      if (next == sum) break;
      sum = next;
    }
    s += sum - 1.0 / x;
  } else if (x < 1.0) {
    // psi(1 - y) + gamma = -sum over k >= 2 of zeta(k) y^(k-1).
    const double y = 1.0 - x;
    double sum = 0.0, t = y;
    for (int k = 2; k < kSeriesCap; ++k, t *= y) {
      const double next = sum + zeta(k) * t;
      if (next == sum) break;
      sum = next;
    }
    s -= sum;
  }
  return static_cast<double>(s - EULER);
}

double Di_Gamma(double x) {
  if (!(x > 0.0)) return NaN;  // the Lanczos series holds for x > 0 only
  if (x == INF) return INF;
  double ser = kLanczosLead, dser = 0.0;
  double y = x;
  for (double c : kLanczos) {
    y += 1.0;
    ser += c / y;
    dser += c / (y * y);
  }
  const double t = x + 5.5;
  return std::log(t) + (x + 0.5) / t - 1.0 - 1.0 / x - dser / ser;
}

double psi(unsigned int n) {
  if (n == 0) return NaN;
  if (n > kDigammaAsymptotic) return Asymptotic(n);
  double s = 0.0;
  for (unsigned int k = n - 1; k >= 1; --k) s += 1.0 / k;
  return static_cast<double>(s - EULER);
}

// ---- Zeta and Bernoulli numbers -------------------------------------------

double zeta(int n) {
  if (n >= 10) {
    double sum = 0.0;
    for (int j = 1; j < kSeriesCap; ++j) {
      const double next = sum + std::pow(static_cast<double>(j), -n);
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  if (n >= 2) return kZeta[n - 2];
  if (n == 1) return INF;
  if (n == 0) return -0.5;
  if (n % 2 == 0) return 0.0;
  const long long m = (1 - static_cast<long long>(n)) / 2;
  return BernoulliEven(m) / (static_cast<double>(n) - 1.0);
}

double Bernoulli(int n) {
  if (n < 0) return NaN;
  if (n == 1) return -0.5;
  if (n % 2 == 1) return 0.0;
  return BernoulliEven(n / 2);
}

}  // namespace numeric
