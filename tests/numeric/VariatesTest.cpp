#include "numeric/Variates.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "numeric/Random.h"
#include "tests/support/Child.h"

namespace {

using numeric::Random;

// ---------------------------------------------------------------------------
// A scripted source: replays uniforms given as values of Random() (each one
// two 15-bit draws), and counts the calls. Past the end of the script it
// falls back to a small LCG so that a wrong draw order fails instead of
// hanging.

struct Script {
  std::vector<int> ints;
  size_t next = 0;
  long calls = 0;
  bool overrun = false;
  unsigned lcg = 1;
};
Script g_script;

int ScriptedRand() {
  ++g_script.calls;
  if (g_script.next < g_script.ints.size()) return g_script.ints[g_script.next++];
  g_script.overrun = true;
  g_script.lcg = g_script.lcg * 1103515245u + 12345u;
  return static_cast<int>((g_script.lcg >> 16) & 0x7FFF);
}

class Scripted : public ::testing::Test {
 protected:
  void SetUp() override {
    numeric::ResetVariates();
    previous_ = numeric::SetRandomSource(ScriptedRand);
    g_script = Script();
  }
  void TearDown() override {
    numeric::SetRandomSource(previous_);
    numeric::ResetVariates();
  }
  // Queues uniforms; each must be a multiple of 2^-30 in [0, 1).
  static void Queue(std::initializer_list<double> us) {
    for (double u : us) {
      const double scaled = std::ldexp(u, 30);
      const long v = static_cast<long>(scaled);
      EXPECT_EQ(static_cast<double>(v), scaled) << "not a value of Random(): " << u;
      g_script.ints.push_back(static_cast<int>(v >> 15));
      g_script.ints.push_back(static_cast<int>(v & 0x7FFF));
    }
  }
  // Uniform draws made so far.
  static long Uniforms() { return g_script.calls / 2; }
  static void ExpectScriptUsedUp() {
    EXPECT_FALSE(g_script.overrun);
    EXPECT_EQ(g_script.next, g_script.ints.size());
  }
  numeric::RandomSourceFn previous_ = nullptr;
};

// ---------------------------------------------------------------------------
// lnOneMinus against log1p, on both sides of the series threshold.

TEST(LnOneMinus, MatchesLog1p) {
  const double xs[] = {1e-300, -1e-300, 1e-17,  1e-9, -1e-9, 3e-3,  -3e-3, 0.0099999,
                       0.01,   -0.01,   0.0101, 0.5,  -0.5,  0.999, -30};
  for (double x : xs) {
    EXPECT_NEAR(numeric::lnOneMinus(x), std::log1p(-x), 4e-16 * std::fabs(std::log1p(-x))) << x;
  }
  EXPECT_EQ(numeric::lnOneMinus(0.0), 0.0);
  EXPECT_TRUE(std::signbit(numeric::lnOneMinus(0.0)));  // -sum of +0
  EXPECT_TRUE(std::isnan(numeric::lnOneMinus(NAN)));
  EXPECT_EQ(numeric::lnOneMinus(1.0), -INFINITY);
}

// ---------------------------------------------------------------------------
// Draw order and branch choice.

TEST_F(Scripted, GaussKeepsTheSecondOfOnePair) {
  // A pair outside the disk, a pair at its centre, then (0.5, -0.25).
  Queue({0.0, 0.0, 0.5, 0.5, 0.75, 0.375});
  const double s = 0.3125;
  const double f = std::sqrt(-2 * std::log(s) / s);
  EXPECT_EQ(numeric::Gauss(), 0.5 * f);
  EXPECT_EQ(Uniforms(), 6);
  // The saved value is returned, scaled by the next call's arguments,
  // without a draw.
  EXPECT_EQ(numeric::Gauss(10, 2), 10 + 2 * (-0.25 * f));
  EXPECT_EQ(Uniforms(), 6);
  ExpectScriptUsedUp();
}

TEST_F(Scripted, SmallGammaShapeDrawsTheBoostedShapeFirst) {
  // Gauss pair (x = 0.5 f, saved -0.25 f), then the squeeze uniform.
  const std::initializer_list<double> gamma15 = {0.75, 0.375, 0.5};
  Queue(gamma15);
  const double g = numeric::RGam(1.5);
  const long used = Uniforms();
  EXPECT_EQ(used, 3);

  numeric::ResetVariates();
  g_script = Script();
  Queue(gamma15);
  Queue({0.25});
  // Shape 0.5: the gamma(1.5) variate, then U^(1/0.5).
  EXPECT_DOUBLE_EQ(numeric::RGam(0.5), g * 0.0625);
  EXPECT_EQ(Uniforms(), used + 1);
  ExpectScriptUsedUp();
}

TEST_F(Scripted, PoissonBranchesAndSharedCache) {
  // Multiplication: 0.25 > e^-11.99, then 0 ends the product: k = 1.
  // Rejection: tan(PI/4) = 1 gives the candidate floor(sqrt(24) + 12) = 16,
  // accepted by U = 0. The calls alternate, so each one refreshes the cache.
  struct Case {
    double mean;
    int expected;
  };
  const Case cases[] = {{11.99, 1}, {12, 16}, {11.99, 1}, {12, 16}, {12, 16}};
  for (const Case& c : cases) {
    Queue({0.25, 0.0});
    EXPECT_EQ(numeric::RPoi(c.mean), c.expected) << c.mean;
  }
  ExpectScriptUsedUp();
}

TEST_F(Scripted, PoissonCandidateBeyondIntRangeDoesNotOverflow) {
  // tan(PI * 0.5) is about 1.6e16: the candidate is rejected by U = 0.25,
  // then tan(PI/4) gives floor(100 + sqrt(200)) = 114.
  Queue({0.5, 0.25, 0.25, 0.0});
  EXPECT_EQ(numeric::RPoi(100), 114);
  // Accepted only by U = 0 exactly; the count saturates.
  Queue({0.5, 0.0});
  EXPECT_EQ(numeric::RPoi(100), INT_MAX);
  ExpectScriptUsedUp();
}

TEST_F(Scripted, BinomialBranches) {
  // Direct: one uniform per trial, reflected for p > 1/2.
  for (int i = 0; i < 24; ++i) Queue({0.25});
  EXPECT_EQ(numeric::RBin(24, 0.3), 24);
  EXPECT_EQ(Uniforms(), 24);
  for (int i = 0; i < 24; ++i) Queue({0.25});
  EXPECT_EQ(numeric::RBin(24, 0.7), 0);  // p = 0.3, all succeed, 24 - 24
  EXPECT_EQ(Uniforms(), 48);

  // Waiting time (n = 25, am = 0.25): of the products 0.875 and 0.766 only
  // the first stays above e^-0.25 = 0.7788, so the count is 1.
  Queue({0.875, 0.875});
  EXPECT_EQ(numeric::RBin(25, 0.01), 1);
  EXPECT_EQ(Uniforms(), 50);

  // Rejection (n = 100, p = 0.3 after reflection): tan(PI/4) = 1 gives
  // floor(sqrt(42) + 30) = 36, accepted by U = 0.
  Queue({0.25, 0.0});
  EXPECT_EQ(numeric::RBin(100, 0.3), 36);
  Queue({0.25, 0.0});
  EXPECT_EQ(numeric::RBin(100, 0.7), 64);
  ExpectScriptUsedUp();
}

TEST_F(Scripted, EndsAndMiddlesOfTheBoundedLaws) {
  Queue({0.0, 0.5, 0.5, 0.0, 0.5, 0.0, 0.375, 0.375, 0.375});
  EXPECT_EQ(numeric::RRect(3, 2), 1.0);
  EXPECT_EQ(numeric::RRect(3, 2), 3.0);
  EXPECT_EQ(numeric::RTri(3, 2), 3.0);  // U = 0.5 is the mode
  EXPECT_EQ(numeric::RTri(3, 2), 1.0);
  EXPECT_EQ(numeric::RTrap(3, 2, 1), 3.0);  // rectangular: middle formula
  EXPECT_EQ(numeric::RTrap(3, 2, 1), 1.0);  // U = 0 with no sloping sides
  EXPECT_EQ(numeric::RBer(0.375), 0);       // U = p is not below p
  // Without a flat top the trapezoid is the triangle.
  EXPECT_DOUBLE_EQ(numeric::RTrap(3, 2, 0), 1 + 2 * std::sqrt(0.75));
  EXPECT_DOUBLE_EQ(numeric::RTri(3, 2), 1 + 2 * std::sqrt(0.75));
  ExpectScriptUsedUp();
}

TEST_F(Scripted, ZeroExponentialGivesZeroWeibull) {
  Queue({0.0, 0.0});
  const double e = numeric::RExp();
  EXPECT_EQ(e, 0.0);
  EXPECT_FALSE(std::signbit(e));
  EXPECT_EQ(numeric::RWei(2, 5), 0.0);
  ExpectScriptUsedUp();
}

TEST_F(Scripted, LargestUniformGivesLargestExponential) {
  Queue({1 - std::ldexp(1.0, -30)});
  EXPECT_DOUBLE_EQ(numeric::RExp(), 30 * std::log(2.0));
}

// ---------------------------------------------------------------------------
// Reproducibility: the same seed and a reset give the same mixed sequence.

std::vector<double> MixedSequence(unsigned seed) {
  std::srand(seed);
  numeric::ResetVariates();
  std::vector<double> out;
  for (int i = 0; i < 200; ++i) {
    out.push_back(numeric::Gauss());
    out.push_back(numeric::RGam(0.7 + i % 5));
    out.push_back(numeric::RPoi(i % 2 ? 3.5 : 40));
    out.push_back(numeric::RBin(30 + i % 3, 0.4));
    out.push_back(numeric::RNct(5, 1));
  }
  return out;
}

TEST(VariateSequence, SameSeedSameSequence) {
  const std::vector<double> a = MixedSequence(2024);
  const std::vector<double> b = MixedSequence(2024);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
  EXPECT_NE(a, MixedSequence(2025));
}

// ---------------------------------------------------------------------------
// Moments of 10^5 draws from a fixed seed. The mean must lie within 5
// standard errors; the variance within 5 of its own standard errors,
// estimated from the sample's fourth central moment.

struct Law {
  const char* name;
  std::function<double()> draw;
  double mean;
  double variance;
};

double NctMean(double df, double delta) {
  return delta * std::sqrt(df / 2) * std::tgamma((df - 1) / 2) / std::tgamma(df / 2);
}

TEST(VariateMoments, MeanAndVarianceOfEachLaw) {
  const double kWeiM = 1.5 * std::tgamma(1 + 1 / 2.0);
  const double kWeiV = 1.5 * 1.5 * std::tgamma(1 + 2 / 2.0) - kWeiM * kWeiM;
  const double kNctM = NctMean(10, 1);
  const std::vector<Law> laws = {
      {"Gauss", [] { return numeric::Gauss(); }, 0, 1},
      {"Gauss(2,3)", [] { return numeric::Gauss(2, 3); }, 2, 9},
      {"RExp(2)", [] { return numeric::RExp(2); }, 0.5, 0.25},
      {"RWei(2,1.5)", [] { return numeric::RWei(2, 1.5); }, kWeiM, kWeiV},
      {"RBer(0.3)", [] { return double(numeric::RBer(0.3)); }, 0.3, 0.21},
      {"RGam(0.3)", [] { return numeric::RGam(0.3); }, 0.3, 0.3},
      {"RGam(1)", [] { return numeric::RGam(1); }, 1, 1},
      {"RGam(7.5)", [] { return numeric::RGam(7.5); }, 7.5, 7.5},
      {"RPoi(0.2)", [] { return double(numeric::RPoi(0.2)); }, 0.2, 0.2},
      {"RPoi(11.99)", [] { return double(numeric::RPoi(11.99)); }, 11.99, 11.99},
      {"RPoi(12)", [] { return double(numeric::RPoi(12)); }, 12, 12},
      {"RPoi(500)", [] { return double(numeric::RPoi(500)); }, 500, 500},
      {"RBin(24,0.6)", [] { return double(numeric::RBin(24, 0.6)); }, 14.4, 5.76},
      {"RBin(400,0.001)", [] { return double(numeric::RBin(400, 0.001)); }, 0.4, 0.3996},
      {"RBin(100,0.7)", [] { return double(numeric::RBin(100, 0.7)); }, 70, 21},
      {"RBin(5000,0.02)", [] { return double(numeric::RBin(5000, 0.02)); }, 100, 98},
      {"RRect(1,2)", [] { return numeric::RRect(1, 2); }, 1, 16.0 / 12},
      {"RTri(1,2)", [] { return numeric::RTri(1, 2); }, 1, 4.0 / 6},
      // Sum of uniforms of widths h(1+r) and h(1-r).
      {"RTrap(1,2,0.5)", [] { return numeric::RTrap(1, 2, 0.5); }, 1, (9.0 + 1.0) / 12},
      {"RNct(10,1)", [] { return numeric::RNct(10, 1); }, kNctM, 10.0 * 2 / 8 - kNctM * kNctM},
  };
  const int n = 100000;
  std::srand(4711);
  numeric::ResetVariates();
  for (const Law& law : laws) {
    std::vector<double> xs(n);
    double sum = 0;
    for (double& x : xs) sum += (x = law.draw());
    const double mean = sum / n;
    double m2 = 0, m4 = 0;
    for (double x : xs) {
      const double d = (x - mean) * (x - mean);
      m2 += d;
      m4 += d * d;
    }
    m2 /= n;
    m4 /= n;
    EXPECT_NEAR(mean, law.mean, 5 * std::sqrt(law.variance / n)) << law.name;
    EXPECT_NEAR(m2, law.variance, 5 * std::sqrt((m4 - m2 * m2) / n)) << law.name;
  }
}

// ---------------------------------------------------------------------------
// Every generator ends for every double argument, and answers outside the
// domain with the documented value. Run in a child so that a hang is caught
// by the time limit.

const double kSpecial[] = {NAN,    INFINITY, -INFINITY, 0.0,    -0.0, 5e-324, -5e-324,
                           1e-300, -1e-300,  1e300,     -1e300, 0.5,  -0.5,   1.0,
                           -1.0,   2.0,      12.0,      25.0,   1e9,  -7.0};

TEST(VariateTermination, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        std::srand(99);
        volatile double sink = 0;
        for (double a : kSpecial) {
          sink = sink + numeric::lnOneMinus(a) + numeric::Gauss(a, a) + numeric::RExp(a) +
                 numeric::RBer(a) + numeric::RGam(a) + numeric::RPoi(a);
          for (double b : kSpecial) {
            sink = sink + numeric::RWei(a, b) + numeric::RRect(a, b) + numeric::RTri(a, b) +
                   numeric::RNct(a, b);
            const double n = std::fabs(a) < 1e7 ? a : 1e7;
            if (n == n) sink = sink + numeric::RBin(static_cast<long>(n), b);
            for (double c : kSpecial) sink = sink + numeric::RTrap(a, b, c);
          }
        }
        (void)sink;
      },
      60000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

TEST(VariateTermination, HugeTrialCountsAndMeans) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        std::srand(5);
        volatile long sink = 0;
        for (long n : {LONG_MAX, LONG_MIN, static_cast<long>(INT_MAX), 1000000000L}) {
          for (double p : {0.5, 1e-12, 1 - 1e-12, 0.0, 1.0}) sink = sink + numeric::RBin(n, p);
        }
        for (double m : {2147483647.0, 4294967295.0, 1e15, 1e300, 1e308}) {
          sink = sink + numeric::RPoi(m);
        }
        (void)sink;
      },
      60000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

TEST(VariateDomain, ValuesOutsideTheDomain) {
  std::srand(3);
  EXPECT_TRUE(std::isnan(numeric::RGam(NAN)));
  EXPECT_TRUE(std::isnan(numeric::RGam(-1)));
  EXPECT_TRUE(std::isnan(numeric::RGam(-INFINITY)));
  EXPECT_EQ(numeric::RGam(0.0), 0.0);
  EXPECT_EQ(numeric::RGam(-0.0), 0.0);
  EXPECT_EQ(numeric::RPoi(NAN), 0);
  EXPECT_EQ(numeric::RPoi(-5), 0);
  EXPECT_EQ(numeric::RPoi(-INFINITY), 0);
  EXPECT_EQ(numeric::RPoi(INFINITY), INT_MAX);
  EXPECT_EQ(numeric::RPoi(1e300), INT_MAX);
  EXPECT_EQ(numeric::RBin(0, 0.7), 0);
  EXPECT_EQ(numeric::RBin(-5, 0.7), 0);
  EXPECT_EQ(numeric::RBin(100, NAN), 0);
  EXPECT_EQ(numeric::RBin(100, 1.5), 100);
  EXPECT_EQ(numeric::RBin(100, -0.5), 0);
  EXPECT_EQ(numeric::RBin(10, INFINITY), 10);
  EXPECT_TRUE(std::isnan(numeric::RNct(0, 1)));
  EXPECT_TRUE(std::isnan(numeric::RNct(-3, 1)));
  EXPECT_TRUE(std::isnan(numeric::RNct(NAN, 1)));
  EXPECT_TRUE(std::isinf(numeric::RNct(1e-300, 1)));
  EXPECT_EQ(numeric::RTrap(3, 0, 0.5), 3.0);  // no width
  for (int i = 0; i < 1000; ++i) {
    const int k = numeric::RBin(1000, 0.999);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 1000);
    ASSERT_GE(numeric::RPoi(1e6), 0);
  }
  // Huge trial counts are counted at most INT_MAX.
  EXPECT_EQ(numeric::RBin(LONG_MAX, 1.0), INT_MAX);
}

}  // namespace
