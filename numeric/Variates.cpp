#include "numeric/Variates.h"

#include <climits>
#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/Random.h"

// Sections: shared state; logarithm helper; continuous laws (normal,
// exponential, Weibull, gamma); discrete laws (Bernoulli, Poisson,
// binomial); bounded laws (rectangular, triangular, trapezoidal);
// noncentral t.

namespace numeric {

namespace {

// The second variate of the last accepted polar pair.
struct GaussState {
  bool saved = false;
  double value = 0;
};

// Set-up values of RPoi, refreshed when the mean changes. Both branches share
// the one cached mean, so switching branches always recomputes.
struct PoissonCache {
  double mean = -1.0;
  double sq = 0, lm = 0, g = 0;
};

// Set-up values of RBin, one set per trial count and one per (reduced)
// probability.
struct BinomialCache {
  long n = -1;
  double en1 = 0, lg = 0;
  double p = -1.0;
  double pc = 0, lp = 0, lq = 0;
};

GaussState g_gauss;
PoissonCache g_poisson;
BinomialCache g_binomial;

// A Cauchy step: tangent of a uniform angle in [0, PI), from the long-double
// PI.
inline double CauchyDraw() {
  return static_cast<double>(std::tan(PI * Random()));
}

// A count held as a double, as an int; counts beyond the int range saturate.
inline int CountToInt(double k) {
  return k >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(k);
}

// Means above this draw counts beyond INT_MAX with certainty (INT_MAX lies
// more than 30000 standard deviations below the mean). Below it the
// rejection test stays accurate: mean * ln(mean) - lnGamma(mean + 1) keeps
// its units digit.
constexpr double kPoissonSaturatingMean = 4294967296.0;

// For a noncentral t of very small df the gamma draw underflows to 0 most of
// the time (and always when df/2 is below the smallest double); after this
// many zero draws the statistic is taken at its limit, +-infinity.
constexpr int kMaxZeroChiDraws = 1000;

}  // namespace

void ResetVariates() {
  g_gauss = GaussState();
  g_poisson = PoissonCache();
  g_binomial = BinomialCache();
}

double lnOneMinus(double x) {
  if (std::fabs(x) > 0.01) return std::log(1 - x);
  // A NaN would never settle the series below.
  if (std::isnan(x)) return x;
  // -sum of x^k / k, until a term no longer changes the double sum.
  double sum = x;
  double term = x;
  double k = 2;
  double previous;
  do {
    previous = sum;
    term *= x;
    sum += term / k;
    k += 1;
  } while (sum != previous);
  return -sum;
}

double Gauss() {
  if (g_gauss.saved) {
    g_gauss.saved = false;
    return g_gauss.value;
  }
  double v1, v2, s;
  do {
    v1 = 2 * Random() - 1;
    v2 = 2 * Random() - 1;
    s = v1 * v1 + v2 * v2;
  } while (s >= 1 || s == 0);
  const double f = std::sqrt(-2 * std::log(s) / s);
  g_gauss.value = v2 * f;
  g_gauss.saved = true;
  return v1 * f;
}

double Gauss(double m, double s) {
  return m + s * Gauss();
}

double RExp() {
  return -lnOneMinus(Random());
}

double RExp(double rate) {
  return RExp() / rate;
}

double RWei(double shape, double scale) {
  const double e = RExp();
  if (e == 0) return 0;
  return std::exp(std::log(scale) + std::log(e) / shape);
}

double RGam(double a) {
  // Negative shapes have no law, and a NaN or -infinity would recurse
  // forever below.
  if (!(a >= 0)) return NaN;
  if (a < 1) {
    // Boost the shape by one and scale back with U^(1/a). A shape of -0
    // would make 1/a = -infinity.
    if (a == 0) a = 0;
    const double g = RGam(a + 1);
    return g * std::pow(Random(), 1 / a);
  }
  const double d = a - 0.3333333333333333;
  const double c = 1 / std::sqrt(9 * d);
  for (;;) {
    double x, v;
    do {
      x = Gauss();
      v = 1 + c * x;
    } while (v <= 0);
    v = v * v * v;
    const double u = Random();
    const double x2 = x * x;
    if (1 - 0.0331 * x2 * x2 > u) return d * v;
    if (0.5 * x2 + d * (1 - v + std::log(v)) > std::log(u)) return d * v;
  }
}

int RBer(double p) {
  return Random() < p ? 1 : 0;
}

int RPoi(double mean) {
  if (std::isnan(mean)) return 0;
  PoissonCache& cache = g_poisson;
  if (mean < 12) {
    // Multiply uniforms until the product falls to e^-mean.
    if (mean != cache.mean) {
      cache.mean = mean;
      cache.g = std::exp(-mean);
    }
    int k = -1;
    double t = 1;
    do {
      ++k;
      t *= Random();
    } while (t > cache.g);
    return k;
  }
  if (mean >= kPoissonSaturatingMean) return INT_MAX;
  if (mean != cache.mean) {
    cache.mean = mean;
    cache.sq = std::sqrt(2 * mean);
    cache.lm = std::log(mean);
    cache.g = mean * cache.lm - lnGammaF(mean + 1);
  }
  // The candidate stays a double: a Cauchy step near PI/2 lands far beyond
  // the int range, and such candidates are then rejected by the test.
  double k, t;
  do {
    double y, em;
    do {
      y = CauchyDraw();
      em = cache.sq * y + mean;
    } while (em < 0);
    k = std::floor(em);
    t = 0.9 * (1 + y * y) * std::exp(k * cache.lm - lnGammaF(k + 1) - cache.g);
  } while (Random() > t);
  return CountToInt(k);
}

int RBin(long trials, double pp) {
  if (trials <= 0 || std::isnan(pp)) return 0;
  // The result counts at most INT_MAX successes; where long is 32 bits this
  // never applies.
  long n = trials;
  if constexpr (sizeof(long) > sizeof(int)) {
    if (n > INT_MAX) n = INT_MAX;
  }
  const double p = pp < 1 - pp ? pp : 1 - pp;
  const double am = n * p;
  long count;
  if (n < 25) {
    count = 0;
    for (long j = 0; j < n; ++j) {
      if (Random() < p) ++count;
    }
  } else if (am < 1) {
    // Waiting times: the number of unit-rate exponential gaps that fit in am.
    const double g = std::exp(-am);
    double t = 1;
    long j = 0;
    while (j <= n) {
      t *= Random();
      if (t < g) break;
      ++j;
    }
    count = j <= n ? j : n;
  } else {
    BinomialCache& cache = g_binomial;
    if (n != cache.n) {
      cache.n = n;
      cache.en1 = n + 1.0;
      cache.lg = lnGammaF(cache.en1);
    }
    if (p != cache.p) {
      cache.p = p;
      cache.pc = 1 - p;
      cache.lp = std::log(p);
      cache.lq = std::log(cache.pc);
    }
    const double en1 = cache.en1;
    const double sq = std::sqrt(2 * am * cache.pc);
    double em, t;
    do {
      double y;
      do {
        y = CauchyDraw();
        em = sq * y + am;
      } while (em < 0 || em >= en1);
      em = std::floor(em);
      t = 1.2 * sq * (1 + y * y) *
          std::exp(cache.lg - lnGammaF(em + 1) - lnGammaF(en1 - em) + em * cache.lp +
                   (en1 - (em + 1)) * cache.lq);
    } while (Random() > t);
    count = static_cast<long>(em);
  }
  return static_cast<int>(p != pp ? n - count : count);
}

double RRect(double m, double h) {
  return (m - h) + Random() * (2 * h);
}

double RTri(double m, double h) {
  const double u = Random();
  if (u <= 0.5) return (m - h) + h * std::sqrt(2 * u);
  return (m + h) - h * std::sqrt(2 * (1 - u));
}

double RTrap(double m, double h, double r) {
  const double a = h * (1 - r);
  const double b = h * (1 + r);
  // The probability of each sloping side. Without sides (r = 1) or without
  // width (h = 0, where a / (2b) is 0/0) every draw takes the middle formula.
  double c = a / (2 * b);
  if (!(c > 0)) c = 0;
  const double u = Random();
  if (c > 0 && u <= c) return (m - h) + a * std::sqrt(u / c);
  if (c > 0 && 1 - u <= c) return (m + h) - a * std::sqrt((1 - u) / c);
  return (m - h * r) + (u - c) * b;
}

double RNct(double df, double delta) {
  if (!(df > 0)) return NaN;
  const double z = Gauss(delta, 1);
  // With infinitely many degrees of freedom the denominator is exactly 1.
  if (df == INF) return z;
  double w;
  int draws = 0;
  do {
    w = 2 * RGam(df / 2);
  } while (w == 0 && ++draws < kMaxZeroChiDraws);
  return z / std::sqrt(w / df);
}

}  // namespace numeric
