#include "numeric/Binomial.h"

#include <cfloat>
#include <cmath>

#include "numeric/Constants.h"
#include "numeric/Gamma.h"
#include "numeric/IncompleteBeta.h"
#include "numeric/Variates.h"

namespace numeric {

namespace {

// Above this many trials n! overflows a double and the mass is formed from
// logarithms.
constexpr int kDirectTrials = 170;

// Up to this many trials Critical sums the mass function term by term; for
// more it would cost up to n exponentials a call, so it searches the
// distribution function by bisection instead, which finds the same count.
constexpr int kSummedCritical = 100000;

}  // namespace

double Binomial::f(int k) const {
  if (k < 0 || k > n) return 0.0;
  if (p <= 0.0) return k == 0 ? 1.0 : 0.0;
  if (q <= 0.0) return k == n ? 1.0 : 0.0;
  if (n <= kDirectTrials) {
    // A power that falls below the normal range (while the mass may still be
    // a normal double) loses digits; then the logarithms below keep them.
    const double pk = std::pow(p, k), qk = std::pow(q, n - k);
    if (pk >= DBL_MIN && qk >= DBL_MIN) return pk * BinCof(n, k) * qk;
  }
  return std::exp(k * std::log(p) + FactLn(n) - FactLn(k) - FactLn(n - k) + (n - k) * std::log(q));
}

double Binomial::Cdf(int k) const {
  if (k < 0) return 0.0;
  if (k >= n) return 1.0;
  return IBeta(q, n - k, k + 1.0);
}

double Binomial::Tail(int k) const {
  if (k <= 0) return 1.0;
  if (k > n) return 0.0;
  return IBeta(p, k, n - k + 1.0);
}

int Binomial::iRandom() const {
  return RBin(n, p);
}

int Binomial::Critical(double alpha) const {
  if (std::isnan(alpha)) return -1;  // no count passes a NaN test
  if (n > kSummedCritical) {
    if (alpha >= 0.5) {
      // First k in [0, n] with Cdf(k) > 1 - alpha; Cdf(n) = 1 passes.
      int lo = -1, hi = n;
      while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (Cdf(mid) > 1.0 - alpha ? hi : lo) = mid;
      }
      return hi;
    }
    // Last k in [0, n] with Tail(k) > alpha; Tail(0) = 1 passes.
    if (!(Tail(n) <= alpha)) return n;
    int lo = 0, hi = n;
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      (Tail(mid) > alpha ? lo : hi) = mid;
    }
    return lo;
  }
  double s = 0.0;
  if (alpha >= 0.5) {
    for (int i = 0; i <= n; ++i) {
      s += f(i);
      if (s > 1.0 - alpha) return i;
    }
    return n + 1;
  }
  for (int i = 0; i <= n; ++i) {
    s += f(n - i);
    if (s > alpha) return n - i;
  }
  return -1;
}

double Binomial::f(double x) const {
  if (std::isnan(x)) return NaN;
  if (x < 0.0 || x > n || x != std::floor(x)) return 0.0;
  return f(static_cast<int>(x));
}

double Binomial::E() const {
  return n * p;
}

double Binomial::Var() const {
  return n * p * q;
}

double Binomial::Cdf(double x) const {
  if (std::isnan(x)) return NaN;
  if (x < 0.0) return 0.0;
  if (x >= n) return 1.0;
  return Cdf(static_cast<int>(std::floor(x)));
}

double Binomial::Tail(double x) const {
  if (std::isnan(x)) return NaN;
  if (x <= 0.0) return 1.0;
  if (x > n) return 0.0;
  return Tail(static_cast<int>(std::ceil(x)));
}

double Binomial::Random() const {
  return iRandom();
}

}  // namespace numeric
