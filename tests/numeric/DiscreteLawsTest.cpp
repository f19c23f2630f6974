// The binomial and Poisson laws, their critical counts, the confidence limits
// and the rate comparison: stated values, Boost.Math as the reference, and
// termination on special arguments.
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <gtest/gtest.h>

#include "numeric/Binomial.h"
#include "numeric/ConfidenceLimits.h"
#include "numeric/Constants.h"
#include "numeric/Poisson.h"
#include "tests/numeric/Accuracy.h"
#include "tests/support/Child.h"

namespace {

using numeric::INF;
using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(DiscreteValues, StatedValues) {
  const numeric::Binomial b(10, 0.5);
  const numeric::ProbDist& slots = b;
  EXPECT_DOUBLE_EQ(b.f(5), 252.0 / 1024);
  EXPECT_EQ(b.f(11), 0.0);
  EXPECT_EQ(b.f(-1), 0.0);
  EXPECT_EQ(numeric::Binomial(10, 0).f(0), 1.0);
  EXPECT_EQ(numeric::Binomial(10, 0).f(1), 0.0);
  EXPECT_EQ(numeric::Binomial(10, 1).f(10), 1.0);
  EXPECT_EQ(numeric::Binomial(10, 1).f(9), 0.0);
  EXPECT_EQ(b.Cdf(10), 1.0);
  EXPECT_EQ(b.Cdf(-1), 0.0);
  EXPECT_EQ(b.Tail(0), 1.0);
  EXPECT_EQ(b.Tail(11), 0.0);
  EXPECT_EQ(slots.Cdf(2.7), b.Cdf(2));
  EXPECT_EQ(slots.Tail(2.3), b.Tail(3));
  EXPECT_EQ(slots.f(2.5), 0.0);
  EXPECT_EQ(slots.f(5.0), b.f(5));
  EXPECT_EQ(slots.E(), 5.0);
  EXPECT_EQ(slots.Var(), 2.5);
  EXPECT_EQ(numeric::Binomial(10, 0.9).Critical(0.05), 10);
  EXPECT_EQ(b.Critical(0.5), 5);

  const numeric::Poisson z(0);
  EXPECT_EQ(z.Cdf(3), 1.0);
  EXPECT_EQ(z.f(0), 1.0);
  EXPECT_EQ(z.f(2), 0.0);
  EXPECT_EQ(z.Tail(1), 0.0);
  EXPECT_EQ(z.logLambda, -HUGE_VAL);
  const numeric::Poisson two(2);
  EXPECT_EQ(two.Critical(0.05), 5);
  EXPECT_EQ(two.Critical(1), 0);
  EXPECT_EQ(numeric::Poisson(300).Critical(1), 0);
  EXPECT_EQ(two.Critical(0), INT_MAX);
  EXPECT_EQ(z.Critical(0), 0);
  EXPECT_EQ(static_cast<const numeric::ProbDist&>(two).E(), 2.0);
  EXPECT_EQ(static_cast<const numeric::ProbDist&>(two).Var(), 2.0);

  EXPECT_EQ(numeric::PoiPmf(0, 0), 1.0);
  EXPECT_TRUE(std::isnan(numeric::PoiPmf(3, -1)));
  EXPECT_EQ(numeric::PoiCdf(-1, 2), 0.0);
  EXPECT_TRUE(std::isnan(numeric::PoiCdf(3, -1)));
  EXPECT_EQ(numeric::PoiCdf(3, 0), 1.0);
  EXPECT_EQ(numeric::PoiPmf(3, INF), 0.0);

  EXPECT_EQ(numeric::BinLCL(10, 0, 0.05), 0.0);
  EXPECT_EQ(numeric::BinUCL(10, 10, 0.05), 1.0);
  EXPECT_EQ(numeric::BinLCL(10, 3, 1), 1.0);
  EXPECT_EQ(numeric::BinUCL(10, 3, 1), 0.0);
  EXPECT_NEAR(numeric::PoiUCL(0, 0.05), -std::log(0.05), 1e-9);
  EXPECT_EQ(numeric::PoiUCL(4, 0), INF);
  EXPECT_EQ(numeric::PoiLCL(0, 0.05), 0.0);
  EXPECT_EQ(numeric::PoiLCL(4, 1), 0.0);

  EXPECT_EQ(numeric::P0(3, 0, 0.7), 1.0);
  EXPECT_EQ(numeric::P0(-1, 2, 0.7), 0.0);
  EXPECT_EQ(numeric::P0(3, 2, INF), 1.0);
  EXPECT_EQ(numeric::P0(3, 2, 0), 0.0);
  EXPECT_EQ(numeric::P0(3, 2.0, 4, 5.0), numeric::P0(3, 4, 2.5));
}

// ---------------------------------------------------------------------------
// Against Boost.Math. Mass, distribution and tail go through lnGammaF,
// FactLn, IBeta and GammaP/Q, accurate to a few 1e-10 relative; n = 5000
// and lambda = 1e4 put lnGammaF near 4e4, whose rounding adds 1e-11.

TEST(DiscreteAgainstBoost, BinomialMassDistributionTail) {
  Accuracy mass("Binomial f", 1e-300), cdf("Binomial Cdf", 1e-300), tail("Binomial Tail", 1e-300);
  for (int n : {1, 7, 30, 170, 171, 1000, 5000}) {
    for (double p : {1e-4, 0.03, 0.3, 0.5, 0.77, 0.999}) {
      const numeric::Binomial law(n, p);
      const bm::binomial_distribution<> ref(n, p);
      for (int k = 0; k <= n; k += 1 + n / 40) {
        mass.Add(law.f(k), bm::pdf(ref, k), Row("Binomial", n, p, k));
        cdf.Add(law.Cdf(k), bm::cdf(ref, k), Row("Binomial", n, p, k));
        // Boost's complement is P(X > k).
        tail.Add(law.Tail(k), k == 0 ? 1.0 : bm::cdf(bm::complement(ref, k - 1)),
                 Row("Binomial", n, p, k));
      }
    }
  }
  mass.Check(2e-9);
  cdf.Check(2e-9);
  tail.Check(2e-9);
}

TEST(DiscreteAgainstBoost, PoissonMassDistributionTail) {
  Accuracy mass("Poisson f and PoiPmf", 1e-300), cdf("Poisson Cdf and PoiCdf", 1e-300),
      tail("Poisson Tail", 1e-300);
  for (double lambda : {1e-3, 0.5, 3.0, 19.5, 20.5, 250.0, 4999.0, 1e4}) {
    const numeric::Poisson law(lambda);
    const bm::poisson_distribution<> ref(lambda);
    const int top = static_cast<int>(3 * lambda + 40);
    for (int k = 0; k <= top; k += 1 + top / 60) {
      mass.Add(law.f(k), bm::pdf(ref, k), Row("Poisson", lambda, k));
      mass.Add(numeric::PoiPmf(k, lambda), bm::pdf(ref, k), Row("PoiPmf", lambda, k));
      cdf.Add(law.Cdf(k), bm::cdf(ref, k), Row("Poisson", lambda, k));
      cdf.Add(numeric::PoiCdf(k, lambda), bm::cdf(ref, k), Row("PoiCdf", lambda, k));
      tail.Add(law.Tail(k), k == 0 ? 1.0 : bm::cdf(bm::complement(ref, k - 1)),
               Row("Poisson", lambda, k));
    }
  }
  mass.Check(2e-9);
  cdf.Check(2e-9);
  tail.Check(2e-9);
}

// Counts beyond the int range reach the double slots unclipped.
TEST(DiscreteAgainstBoost, PoissonSlotsBeyondTheIntRange) {
  const numeric::Poisson law(5e9);
  const numeric::ProbDist& d = law;
  const bm::poisson_distribution<> ref(5e9);
  EXPECT_NEAR(d.Cdf(5e9 + 1e5) / bm::cdf(ref, 5e9 + 1e5), 1.0, 1e-6);
  EXPECT_NEAR(d.f(5e9) / bm::pdf(ref, 5e9), 1.0, 1e-4);  // lnGammaF near 1e11
  EXPECT_EQ(d.f(5e9 + 0.5), 0.0);
}

// ---------------------------------------------------------------------------
// Critical counts against their definitions, evaluated by Boost.

TEST(DiscreteCritical, BinomialMeetsItsDefinition) {
  const double alphas[] = {1e-9, 0.001, 0.05, 0.3, 0.5, 0.7, 0.95, 0.999};
  // n = 200000 takes the bisection route; the smaller ones sum the masses.
  for (int n : {1, 10, 60, 400, 200000}) {
    for (double p : {0.01, 0.3, 0.5, 0.9}) {
      const numeric::Binomial law(n, p);
      const bm::binomial_distribution<> ref(n, p);
      auto cdf = [&](int k) { return k < 0 ? 0.0 : (k >= n ? 1.0 : bm::cdf(ref, k)); };
      auto upper = [&](int k) { return k <= 0 ? 1.0 : (k > n ? 0.0 : 1.0 - cdf(k - 1)); };
      for (double alpha : alphas) {
        const int k = law.Critical(alpha);
        // The summed probabilities round differently from Boost's; a count
        // whose probability lies within 1e-9 of the threshold passes either
        // way.
        const double slack = 1e-9;
        if (alpha >= 0.5) {
          EXPECT_GT(cdf(k), 1 - alpha - slack) << n << " " << p << " " << alpha << " k " << k;
          EXPECT_LE(cdf(k - 1), 1 - alpha + slack) << n << " " << p << " " << alpha << " k " << k;
        } else {
          EXPECT_GT(upper(k), alpha - slack * alpha) << n << " " << p << " " << alpha;
          EXPECT_LE(upper(k + 1), alpha + slack * alpha) << n << " " << p << " " << alpha;
        }
      }
    }
  }
}

TEST(DiscreteCritical, PoissonMeetsItsDefinition) {
  const double alphas[] = {1e-12, 1e-6, 0.001, 0.05, 0.3, 0.5, 0.7, 0.95, 0.999};
  for (double lambda : {0.01, 1.0, 2.0, 7.3, 20.0, 20.01, 55.0, 900.0, 5000.0}) {
    const numeric::Poisson law(lambda);
    const bm::poisson_distribution<> ref(lambda);
    auto cdf = [&](int k) { return k < 0 ? 0.0 : bm::cdf(ref, k); };
    for (double alpha : alphas) {
      const int k = law.Critical(alpha);
      const double c = 1 - alpha;
      // The direct sum stops where it no longer grows, within rounding of c.
      EXPECT_GE(cdf(k), c - 1e-12) << lambda << " " << alpha << " k " << k;
      EXPECT_LT(cdf(k - 1), c + 1e-12) << lambda << " " << alpha << " k " << k;
    }
  }
  // Above a mean of 5000 the normal approximation stands; it misses by the
  // skewness term, a count or two.
  for (double lambda : {5001.0, 1e5, 1e7}) {
    for (double alpha : {1e-6, 0.05, 0.5, 0.95}) {
      const int exact =
          static_cast<int>(bm::quantile(bm::poisson_distribution<>(lambda), 1 - alpha));
      EXPECT_NEAR(numeric::Poisson(lambda).Critical(alpha), exact, 4) << lambda << " " << alpha;
    }
  }
  EXPECT_EQ(numeric::Poisson(1e300).Critical(0.5), INT_MAX);
  EXPECT_EQ(numeric::Poisson(INF).Critical(0.5), INT_MAX);
}

// ---------------------------------------------------------------------------
// Confidence limits against Boost's exact limits, and the limits' meaning:
// at the lower limit of a proportion, P(X >= x) = alpha.

TEST(DiscreteLimits, AgainstBoost) {
  // FUprPct and GammaUprPct solve by Newton steps on tails accurate to a
  // few 1e-10; the points carry that error over the slope.
  Accuracy bin("BinLCL, BinUCL", 1e-300), poi("PoiLCL, PoiUCL", 1e-300),
      ratio("ratio limits", 1e-300);
  for (double n : {1.0, 5.0, 20.0, 100.0, 2500.0}) {
    for (double x : {1.0, 2.0, 0.5 * n, n - 1}) {
      if (x < 1 || x >= n) continue;
      for (double alpha : {0.001, 0.025, 0.05, 0.2}) {
        bin.Add(numeric::BinLCL(n, x, alpha),
                bm::binomial_distribution<>::find_lower_bound_on_p(n, x, alpha),
                Row("BinLCL", n, x, alpha));
        bin.Add(numeric::BinUCL(n, x, alpha),
                bm::binomial_distribution<>::find_upper_bound_on_p(n, x, alpha),
                Row("BinUCL", n, x, alpha));
      }
    }
  }
  for (double x : {0.0, 1.0, 3.0, 17.0, 400.0}) {
    for (double alpha : {0.001, 0.025, 0.05, 0.2}) {
      if (x > 0)
        poi.Add(numeric::PoiLCL(x, alpha), bm::gamma_p_inv(x, alpha), Row("PoiLCL", x, alpha));
      poi.Add(numeric::PoiUCL(x, alpha), bm::gamma_q_inv(x + 1, alpha), Row("PoiUCL", x, alpha));
    }
  }
  for (double x1 : {3.0, 10.0, 80.0}) {
    for (double x2 : {1.0, 6.0, 50.0}) {
      const double alpha = 0.05;
      const double pl = bm::binomial_distribution<>::find_lower_bound_on_p(x1 + x2, x2, alpha);
      const double pu = bm::binomial_distribution<>::find_upper_bound_on_p(x1 + x2, x2, alpha);
      ratio.Add(numeric::PoiLCL(x1, x2, alpha), pl / (1 - pl), Row("PoiLCL", x1, x2));
      ratio.Add(numeric::PoiUCL(x1, x2, alpha), pu / (1 - pu), Row("PoiUCL", x1, x2));
    }
  }
  bin.Check(1e-8);
  poi.Check(1e-8);
  ratio.Check(1e-8);
  // All successes: the upper ratio limit is infinite.
  EXPECT_EQ(numeric::PoiUCL(0, 5, 0.05), INF);
}

// P0 is the binomial upper tail, and the two tests read it on the stated
// sides.
TEST(DiscreteLimits, RateComparison) {
  Accuracy acc("P0", 1e-300);
  for (long x1 : {0L, 1L, 4L, 30L, 500L}) {
    for (long x2 : {1L, 3L, 25L, 600L}) {
      for (double r : {0.1, 1.0, 2.5, 40.0}) {
        const bm::binomial_distribution<> ref(static_cast<double>(x1 + x2), r / (1 + r));
        acc.Add(numeric::P0(x1, x2, r), bm::cdf(bm::complement(ref, x2 - 1)), Row("P0", x1, x2, r));
      }
    }
  }
  acc.Check(2e-9);
  // 30 events against 10 at equal exposure: the first count's rate is
  // clearly higher than the second's, and not lower; 10 against 30 the
  // reverse; 10 against 12 shows nothing.
  EXPECT_TRUE(numeric::IsRatioHigher(30, 10, 1.0, 0.05));
  EXPECT_FALSE(numeric::IsRatioLower(30, 10, 1.0, 0.05));
  EXPECT_FALSE(numeric::IsRatioHigher(10, 30, 1.0, 0.05));
  EXPECT_TRUE(numeric::IsRatioLower(10, 30, 1.0, 0.05));
  EXPECT_FALSE(numeric::IsRatioLower(10, 12, 1.0, 0.05));
  EXPECT_FALSE(numeric::IsRatioHigher(10, 12, 1.0, 0.05));
  EXPECT_EQ(numeric::IsRatioHigher(30, 10, 1.0, 0.05), numeric::P0(10, 30, 1.0) < 0.05);
  EXPECT_EQ(numeric::IsRatioLower(30, 10, 2.0, 0.05), numeric::P0(30, 10, 0.5) < 0.05);
}

// ---------------------------------------------------------------------------
// Termination over special arguments, in a child with a time limit.

const double kSpecial[] = {NAN,   INFINITY, -INFINITY, 0.0,  -0.0,  5e-324, 1e-300,
                           1e300, -1e300,   1.0,       -1.0, 0.5,   2.0,    DBL_MAX,
                           1e-17, 25.0,     5000.5,    1e7,  2.5e9, -3.0};
const int kInts[] = {INT_MIN, -5, -1, 0, 1, 2, 7, 170, 171, 1000, 300000, INT_MAX};
const long kLongs[] = {LONG_MIN, -5, -1, 0, 1, 2, 40, 100000, 3000000000L, LONG_MAX};

TEST(DiscreteTermination, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        volatile double sink = 0;
        auto slots = [&sink](const numeric::ProbDist& d) {
          sink = sink + d.E() + d.Var() + d.Random();
          for (double x : kSpecial) sink = sink + d.f(x) + d.Cdf(x) + d.Tail(x);
        };
        for (double a : kSpecial) {
          const numeric::Poisson poi(a);
          slots(poi);
          for (int k : kInts) sink = sink + poi.f(k) + poi.Cdf(k) + poi.Tail(k);
          for (double alpha : kSpecial) sink = sink + poi.Critical(alpha);
          for (int k : kInts) sink = sink + numeric::PoiPmf(k, a) + numeric::PoiCdf(k, a);
          // n = INT_MAX would make each Critical call cost seconds of
          // bisection steps only; the smaller counts cover every branch.
          for (int n : {-5, 0, 1, 7, 171, 300000}) {
            const numeric::Binomial bin(n, a);
            slots(bin);
            for (int k : kInts) sink = sink + bin.f(k) + bin.Cdf(k) + bin.Tail(k);
            for (double alpha : kSpecial) sink = sink + bin.Critical(alpha);
          }
          for (double b : kSpecial) {
            sink = sink + numeric::PoiLCL(a, b) + numeric::PoiUCL(a, b);
            for (double c : kSpecial) {
              sink = sink + numeric::BinLCL(a, b, c) + numeric::BinUCL(a, b, c) +
                     numeric::PoiLCL(a, b, c) + numeric::PoiUCL(a, b, c);
            }
          }
          for (long x1 : kLongs) {
            for (long x2 : kLongs) {
              sink = sink + numeric::P0(x1, x2, a) + numeric::P0(x1, 2.0, x2, a) +
                     numeric::IsRatioHigher(x1, x2, a, 0.05) +
                     numeric::IsRatioLower(x1, x2, a, 0.05);
            }
          }
        }
        (void)sink;
      },
      120000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

}  // namespace
