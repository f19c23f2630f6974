// The continuous distribution classes: their stated values, the laws they
// compute against Boost.Math, their percentage points, their draws and their
// termination on special arguments.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/weibull.hpp>
#include <gtest/gtest.h>

#include "numeric/Beta.h"
#include "numeric/BoundedLaws.h"
#include "numeric/FDist.h"
#include "numeric/GammaLaw.h"
#include "numeric/Gamma.h"
#include "numeric/NormalLaw.h"
#include "numeric/Random.h"
#include "numeric/Student.h"
#include "numeric/Variates.h"
#include "numeric/Weibull.h"
#include "tests/numeric/Accuracy.h"
#include "tests/support/Child.h"

namespace {

using numeric::INF;
using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

struct Case {
  const char* what;
  double got;
  double want;
  double tol;  // relative; 0 asks for equality
};

void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
    } else if (c.tol == 0.0 || std::isinf(c.want)) {
      EXPECT_EQ(c.got, c.want) << c.what;
    } else {
      EXPECT_NEAR(c.got, c.want, c.tol * std::fmax(std::fabs(c.want), 1e-300)) << c.what;
    }
  }
}

// ---------------------------------------------------------------------------
// Stated values and the limits of each member.

TEST(DistributionValues, StatedValues) {
  const double nan = numeric::NaN;
  const numeric::Rectangular rect(0, 1);
  const numeric::Triangular tri(0, 1);
  // BetaF carries lnGammaF's error of about 2e-10 into the closed forms.
  const double betaTol = 1e-9;
  CheckCases({
      {"Rectangular(0,1).UprPct(0.25)", rect.UprPct(0.25), 0.5, 0},
      {"Rectangular(0,1).UprPct(-1)", rect.UprPct(-1), 1, 0},
      {"Rectangular(0,1).UprPct(2)", rect.UprPct(2), -1, 0},
      {"Rectangular(0,1).Cdf(0.5)", rect.Cdf(0.5), 0.75, 0},
      {"Rectangular(0,1).Tail(0.5)", rect.Tail(0.5), 0.25, 0},
      {"Rectangular(0,1).f(1)", rect.f(1), 0, 0},
      {"Rectangular(0,1).f(0.3)", rect.f(0.3), 0.5, 0},
      {"Rectangular(3,0).f(3)", numeric::Rectangular(3, 0).f(3), INF, 0},
      {"Rectangular(3,0).f(-7)", numeric::Rectangular(3, 0).f(-7), INF, 0},
      {"Triangular(0,1).Cdf(0)", tri.Cdf(0), 0.5, 0},
      {"Triangular(0,1).Cdf(-0.5)", tri.Cdf(-0.5), 0.125, 0},
      {"Triangular(0,1).Tail(0.5)", tri.Tail(0.5), 0.125, 0},
      {"Triangular(0,1).UprPct(0.125)", tri.UprPct(0.125), 0.5, 0},
      {"Triangular(0,1).UprPct(0.875)", tri.UprPct(0.875), -0.5, 0},
      {"Triangular(0,1).f(0.5)", tri.f(0.5), 0.5, 0},
      {"Triangular(2,0).f(2)", numeric::Triangular(2, 0).f(2), INF, 0},
      {"Student(2).Var()", numeric::Student(2).Var(), INF, 0},
      {"Student(1).E()", numeric::Student(1).E(), nan, 0},
      {"Student(1).Var()", numeric::Student(1).Var(), nan, 0},
      {"Student(5).Var()", numeric::Student(5).Var(), 5.0 / 3, 1e-15},
      {"FDist(3,2).E()", numeric::FDist(3, 2).E(), INF, 0},
      {"FDist(3,1).E()", numeric::FDist(3, 1).E(), nan, 0},
      {"FDist(3,4).Var()", numeric::FDist(3, 4).Var(), INF, 0},
      {"FDist(3,2).Var()", numeric::FDist(3, 2).Var(), nan, 0},
      {"Beta(2,2).Mode()", numeric::Beta(2, 2).Mode(), 0.5, 0},
      {"Beta(0.5,0.5).Mode()", numeric::Beta(0.5, 0.5).Mode(), 0, 0},
      {"Beta(3,0.5).Mode()", numeric::Beta(3, 0.5).Mode(), 1, 0},
      {"Beta(3,2).Mode()", numeric::Beta(3, 2).Mode(), 2.0 / 3, 1e-15},
      {"Beta(1,1).UprPct(0.3)", numeric::Beta(1, 1).UprPct(0.3), 0.7, 1e-15},
      {"Beta(1,3).UprPct(0.125)", numeric::Beta(1, 3).UprPct(0.125), 0.5, betaTol},
      {"Beta(3,1).UprPct(0.875)", numeric::Beta(3, 1).UprPct(0.875), 0.5, betaTol},
      {"Beta(2,3).UprPct(1)", numeric::Beta(2, 3).UprPct(1), 0, 0},
      {"Beta(2,3).UprPct(0)", numeric::Beta(2, 3).UprPct(0), 1, 0},
      {"Beta(2,3).UprPct(1.5)", numeric::Beta(2, 3).UprPct(1.5), nan, 0},
      {"Beta(2,3).UprPct(-0.1)", numeric::Beta(2, 3).UprPct(-0.1), nan, 0},
      {"Beta(2,3).f(0)", numeric::Beta(2, 3).f(0), 0, 0},
      {"Beta(1,3).f(0)", numeric::Beta(1, 3).f(0), 3, betaTol},
      {"Beta(2,3).f(1.5)", numeric::Beta(2, 3).f(1.5), 0, 0},
      {"Beta::SafePow(0,0)", numeric::Beta::SafePow(0, 0), 1, 0},
      {"Beta::SafePow(0,2)", numeric::Beta::SafePow(0, 2), 0, 0},
      {"Beta::SafePow(0,-1)", numeric::Beta::SafePow(0, -1), 0, 0},
      {"Beta(2,3).Moment(2)", numeric::Beta(2, 3).Moment(2), 0.2, betaTol},
      {"Weibull(1,2).f(0)", numeric::Weibull(1, 2).f(0), 0.5, 0},
      {"Weibull(0.5,1).f(0)", numeric::Weibull(0.5, 1).f(0), INF, 0},
      {"Weibull(2,1).f(0)", numeric::Weibull(2, 1).f(0), 0, 0},
      {"Weibull(2,1).f(-1)", numeric::Weibull(2, 1).f(-1), 0, 0},
      {"Weibull(2,3).UprPct(0)", numeric::Weibull(2, 3).UprPct(0), INF, 0},
      {"Weibull(2,3).UprPct(1)", numeric::Weibull(2, 3).UprPct(1), 0, 0},
      {"Weibull(2,3).UprPct(2)", numeric::Weibull(2, 3).UprPct(2), nan, 0},
      {"Weibull(2,3).Cdf(-1)", numeric::Weibull(2, 3).Cdf(-1), 0, 0},
      {"Weibull(2,3).Tail(-1)", numeric::Weibull(2, 3).Tail(-1), 1, 0},
      {"Weibull(0.5,3).Mode()", numeric::Weibull(0.5, 3).Mode(), 0, 0},
      {"Weibull(2,1).Mode()", numeric::Weibull(2, 1).Mode(), std::sqrt(0.5), 1e-15},
      {"Gamma(2,4).Moment(2)", numeric::Gamma(2, 4).Moment(2), 6.0 / 16, 1e-15},
      {"Gam(2,4).Moment(2)", numeric::Gam(2, 4).Moment(2), 96, 0},
      {"Gamma(2,4).Moment(0)", numeric::Gamma(2, 4).Moment(0), 1, 0},
      {"Gam(2,4).Moment(-3)", numeric::Gam(2, 4).Moment(-3), 1, 0},
      {"Exponential(2).Cdf(0)", numeric::Exponential(2).Cdf(0), 0, 0},
      {"Exponential(2).Tail(-1)", numeric::Exponential(2).Tail(-1), 1, 0},
      {"Exponential(2).f(0)", numeric::Exponential(2).f(0), 2, 0},
      {"Normal(1,0).Cdf(1)", numeric::Normal(1, 0).Cdf(1), 1, 0},
      {"Normal(1,0).Tail(1)", numeric::Normal(1, 0).Tail(1), 1, 0},
      {"Normal(1,0).Cdf(0.5)", numeric::Normal(1, 0).Cdf(0.5), 0, 0},
      {"Normal(1,0).f(1)", numeric::Normal(1, 0).f(1), INF, 0},
      {"Normal(1,2).UprPct(0.5)", numeric::Normal(1, 2).UprPct(0.5), 1, 0},
  });
}

// Moments above the tenth come from logarithms: they must join the exact
// rising products smoothly (lnGammaF's error, a few 1e-10 relative).
TEST(DistributionValues, GammaMomentsJoinAtTheSwitch) {
  for (double shape : {0.5, 2.0, 7.25}) {
    const numeric::Gamma g(shape, 1.5);
    const numeric::Gam gs(shape, 0.75);
    double rising = 1.0;
    for (int k = 1; k <= 14; ++k) {
      rising *= shape + k - 1;
      EXPECT_NEAR(g.Moment(k) / (rising / std::pow(1.5, k)), 1.0, 2e-9) << shape << " " << k;
      EXPECT_NEAR(gs.Moment(k) / (rising * std::pow(0.75, k)), 1.0, 2e-9) << shape << " " << k;
    }
  }
  // The product of the beta moments: E[X^k] = prod (a + i)/(a + b + i).
  const numeric::Beta b(2.5, 4);
  double prod = 1.0;
  for (int k = 1; k <= 12; ++k) {
    prod *= (2.5 + k - 1) / (6.5 + k - 1);
    EXPECT_NEAR(b.Moment(k) / prod, 1.0, 2e-9) << k;
  }
}

// ---------------------------------------------------------------------------
// Against Boost.Math. The laws reduce to IBeta, GammaP/Q and lnGammaF, whose
// prefactors carry lnGammaF's absolute error of about 2e-10 in the
// logarithm, so a few 1e-10 relative is the accuracy the algorithms give;
// tails below 1e-300 are compared absolutely.

template <class Law, class Dist>
void CompareLaw(const std::string& name, const Law& law, const Dist& ref,
                const std::vector<double>& xs, Accuracy& pdf, Accuracy& cdf, Accuracy& tail) {
  const numeric::ProbDist& d = law;
  for (double x : xs) {
    pdf.Add(d.f(x), bm::pdf(ref, x), Row(name.c_str(), x));
    cdf.Add(d.Cdf(x), bm::cdf(ref, x), Row(name.c_str(), x));
    tail.Add(d.Tail(x), bm::cdf(bm::complement(ref, x)), Row(name.c_str(), x));
  }
}

std::vector<double> Spread(double lo, double hi, int n) {
  std::vector<double> v;
  for (int i = 0; i <= n; ++i) v.push_back(lo + (hi - lo) * i / n);
  return v;
}

TEST(DistributionsAgainstBoost, BetaGammaWeibull) {
  Accuracy pdf("pdf", 1e-300), cdf("cdf", 1e-300), tail("tail", 1e-300);
  const double shapes[] = {0.3, 0.5, 1.0, 2.0, 7.5, 40.0, 250.0};
  const std::vector<double> unit = {1e-8, 1e-3, 0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 0.999};
  for (double a : shapes) {
    for (double b : shapes) {
      CompareLaw(Row("Beta", a, b), numeric::Beta(a, b), bm::beta_distribution<>(a, b), unit, pdf,
                 cdf, tail);
    }
  }
  const std::vector<double> pos = {1e-6, 0.01, 0.3, 1.0, 2.5, 8.0, 30.0, 120.0, 600.0};
  for (double shape : shapes) {
    for (double rate : {0.25, 1.0, 3.0}) {
      CompareLaw(Row("Gamma", shape, rate), numeric::Gamma(shape, rate),
                 bm::gamma_distribution<>(shape, 1 / rate), pos, pdf, cdf, tail);
      CompareLaw(Row("Gam", shape, rate), numeric::Gam(shape, rate),
                 bm::gamma_distribution<>(shape, rate), pos, pdf, cdf, tail);
      CompareLaw(Row("Weibull", shape, rate), numeric::Weibull(shape, rate),
                 bm::weibull_distribution<>(shape, rate), Spread(0.01, 4 * rate, 13), pdf, cdf,
                 tail);
    }
    CompareLaw(Row("Exponential", shape), numeric::Exponential(shape),
               bm::gamma_distribution<>(1.0, 1 / shape), pos, pdf, cdf, tail);
  }
  pdf.Check(2e-9);
  cdf.Check(2e-9);
  tail.Check(2e-9);
}

TEST(DistributionsAgainstBoost, NormalStudentF) {
  Accuracy pdf("pdf", 1e-300), cdf("cdf", 1e-300), tail("tail", 1e-300);
  const std::vector<double> xs = {-40, -8, -2.5, -1, -0.1, 0, 0.3, 1, 2, 4.5, 12, 60};
  CompareLaw(Row("Normal", 1.5, 2), numeric::Normal(1.5, 2), bm::normal_distribution<>(1.5, 2), xs,
             pdf, cdf, tail);
  for (double df : {0.5, 1.0, 3.0, 10.0, 75.0, 1e6}) {
    CompareLaw(Row("Student", df), numeric::Student(df), bm::students_t_distribution<>(df), xs, pdf,
               cdf, tail);
  }
  const std::vector<double> pos = {1e-4, 0.05, 0.5, 1.0, 1.7, 4.0, 20.0, 300.0};
  for (double df1 : {1.0, 2.0, 5.5, 30.0}) {
    for (double df2 : {1.0, 4.0, 12.0, 200.0}) {
      CompareLaw(Row("FDist", df1, df2), numeric::FDist(df1, df2),
                 bm::fisher_f_distribution<>(df1, df2), pos, pdf, cdf, tail);
    }
  }
  // At df = 1e6 the lnGammaF values near 6e6 round to 1e-9 absolute, which
  // the t law's beta prefactor takes as its relative error.
  pdf.Check(5e-9);
  cdf.Check(5e-9);
  tail.Check(5e-9);
}

// The moments of every class against Boost's mean and variance.
TEST(DistributionsAgainstBoost, MeansAndVariances) {
  Accuracy acc("mean and variance");
  auto add = [&acc](const char* name, const numeric::ProbDist& d, double mean, double var) {
    acc.Add(d.E(), mean, std::string(name) + " E");
    acc.Add(d.Var(), var, std::string(name) + " Var");
  };
  for (double s : {0.5, 1.0, 3.0, 17.0}) {
    bm::gamma_distribution<> g(s, 2.0);
    add("Gamma", numeric::Gamma(s, 0.5), bm::mean(g), bm::variance(g));
    add("Gam", numeric::Gam(s, 2.0), bm::mean(g), bm::variance(g));
    bm::weibull_distribution<> w(s, 2.0);
    add("Weibull", numeric::Weibull(s, 2.0), bm::mean(w), bm::variance(w));
    bm::beta_distribution<> be(s, 2.5);
    add("Beta", numeric::Beta(s, 2.5), bm::mean(be), bm::variance(be));
    add("Exponential", numeric::Exponential(s), 1 / s, 1 / (s * s));
  }
  add("Student", numeric::Student(7), 0, 7.0 / 5);
  bm::fisher_f_distribution<> f(3, 9);
  add("FDist", numeric::FDist(3, 9), bm::mean(f), bm::variance(f));
  add("Rectangular", numeric::Rectangular(2, 3), 2, 3);
  add("Triangular", numeric::Triangular(-1, 3), -1, 1.5);
  add("Normal", numeric::Normal(4, 3), 4, 9);
  // GammaF reaches the Weibull moments through lnGammaF.
  acc.Check(2e-9);
}

// ---------------------------------------------------------------------------
// Percentage points: the returned point reproduces the target tail.

TEST(DistributionPercentagePoints, BetaReproducesTheTail) {
  // Every search branch: rising to 1 (a > 1 > b), falling from 0 (a < 1 < b),
  // U-shaped, unimodal both ways of the mode, and the closed forms at a or
  // b = 1.
  const double params[][2] = {{3, 0.4}, {0.4, 3}, {0.3, 0.6}, {0.7, 0.2}, {2, 5},    {5, 2},
                              {30, 30}, {1, 4},   {4, 1},     {1, 1},     {250, 40}, {0.05, 0.05}};
  const double alphas[] = {1e-12, 1e-6, 0.001, 0.05, 0.3, 0.5, 0.7, 0.95, 0.999, 1 - 1e-9};
  Accuracy hits("Beta tail at UprPct vs target", 1e-300);
  Accuracy points("Beta UprPct vs Boost quantile", 1e-300);
  for (const auto& ab : params) {
    const numeric::Beta law(ab[0], ab[1]);
    const bm::beta_distribution<> ref(ab[0], ab[1]);
    for (double alpha : alphas) {
      const double x = law.UprPct(alpha);
      ASSERT_GE(x, 0.0) << ab[0] << " " << ab[1] << " " << alpha;
      ASSERT_LE(x, 1.0) << ab[0] << " " << ab[1] << " " << alpha;
      // Where the answer lies closer to an end than a double can resolve,
      // the end itself is the answer.
      const double want = bm::quantile(bm::complement(ref, alpha));
      if (want == 0.0 || want == 1.0) {
        EXPECT_EQ(x, want) << ab[0] << " " << ab[1] << " " << alpha;
        continue;
      }
      // The smaller of the two probabilities at x, by Boost, against its
      // target; a target between the probabilities at the neighbouring
      // doubles is as close as x can come.
      auto smaller = [&](double at) {
        return alpha <= 0.5 ? bm::cdf(bm::complement(ref, at)) : bm::cdf(ref, at);
      };
      const double target = alpha <= 0.5 ? alpha : 1 - alpha;
      const double below = smaller(std::nextafter(x, 0.0)), above = smaller(std::nextafter(x, 1.0));
      const bool bracketed = std::fmin(below, above) <= target && target <= std::fmax(below, above);
      hits.Add(bracketed ? target : smaller(x), target, Row("Beta::UprPct", ab[0], ab[1], alpha));
      if (alpha >= 1e-6 && alpha <= 0.999) {
        points.Add(x, bm::quantile(bm::complement(ref, alpha)),
                   Row("Beta::UprPct", ab[0], ab[1], alpha));
      }
    }
  }
  // The tail is accurate to a few 1e-10 relative, and to 1e-16 absolute
  // near 1, where alpha close to 1 leaves only 1e-16 / (1 - alpha) relative
  // for the lower probability; the Newton loops stop at the first step
  // without monotone progress.
  hits.Check(2e-7);
  // The points carry the tail's error divided by the slope of the tail.
  points.Check(1e-8);
}

TEST(DistributionPercentagePoints, BoundedAndWeibullRoundTrips) {
  for (double alpha : {0.01, 0.2, 0.5, 0.8, 0.99}) {
    const numeric::Triangular tri(3, 2);
    EXPECT_NEAR(tri.Tail(tri.UprPct(alpha)), alpha, 1e-15) << alpha;
    const numeric::Rectangular rect(-1, 4);
    EXPECT_NEAR(rect.Tail(rect.UprPct(alpha)), alpha, 1e-15) << alpha;
    const numeric::Weibull w(1.7, 2.2);
    EXPECT_NEAR(w.Tail(w.UprPct(alpha)), alpha, 1e-15) << alpha;
    const numeric::Normal n(2, 0.5);
    EXPECT_NEAR(n.Tail(n.UprPct(alpha)), alpha, 1e-14) << alpha;
  }
}

// ---------------------------------------------------------------------------
// Draws: each class draws through the free generators in the stated order,
// so the same seed gives the same number as the hand-made composition.

class DistributionDraws : public ::testing::Test {
 protected:
  void SetUp() override {
    numeric::ResetVariates();
    std::srand(20261222);
  }
  void Restart() {
    numeric::ResetVariates();
    std::srand(20261222);
  }
  void TearDown() override { numeric::ResetVariates(); }
};

TEST_F(DistributionDraws, ClassesComposeTheFreeGenerators) {
  struct Draw {
    const char* what;
    std::function<double()> byClass, byHand;
  };
  const std::vector<Draw> draws = {
      {"Rectangular", [] { return numeric::Rectangular(2, 3).Random(); },
       [] { return 2 - 3 + numeric::Random() * 2 * 3; }},
      {"Triangular", [] { return numeric::Triangular(2, 3).Random(); },
       [] { return numeric::RTri(2, 3); }},
      {"Student", [] { return numeric::Student(5).Random(); },
       [] {
         const double s = std::sqrt(numeric::RGam(2.5) / 2.5);
         return numeric::Gauss() / s;
       }},
      {"FDist", [] { return numeric::FDist(3, 8).Random(); },
       [] {
         const double num = numeric::RGam(1.5) / 1.5;
         return num / (numeric::RGam(4) / 4);
       }},
      {"Beta", [] { return numeric::Beta(2, 3).Random(); },
       [] { return numeric::Beta(2, 3).UprPct(1 - numeric::Random()); }},
      {"Gamma", [] { return numeric::Gamma(2.5, 4).Random(); },
       [] { return numeric::RGam(2.5) / 4; }},
      {"Gam", [] { return numeric::Gam(2.5, 4).Random(); }, [] { return numeric::RGam(2.5) * 4; }},
      {"Exponential", [] { return numeric::Exponential(3).Random(); },
       [] { return numeric::RExp(3); }},
      {"Weibull", [] { return numeric::Weibull(1.5, 2).Random(); },
       [] { return numeric::RWei(1.5, 2); }},
  };
  for (const Draw& d : draws) {
    for (int i = 0; i < 5; ++i) {
      Restart();
      for (int skip = 0; skip < i; ++skip) (void)numeric::Random();
      const double a = d.byClass();
      Restart();
      for (int skip = 0; skip < i; ++skip) (void)numeric::Random();
      const double b = d.byHand();
      EXPECT_EQ(a, b) << d.what << " after " << i << " uniforms";
    }
  }
}

int gCalls = 0;
int CountingRand() {
  ++gCalls;
  return std::rand() & 0x7FFF;
}

// The Box-Muller pair of Normal uses two uniforms and keeps its second
// value; it shares nothing with Gauss()'s pair.
TEST_F(DistributionDraws, NormalKeepsTheSecondOfItsPair) {
  const numeric::RandomSourceFn previous = numeric::SetRandomSource(CountingRand);
  const numeric::Normal law(10, 2);
  // Bring the pair to a known state: a call that drew a pair.
  gCalls = 0;
  (void)law.Random();
  if (gCalls != 0) (void)law.Random();
  std::srand(7);
  gCalls = 0;
  (void)numeric::Gauss();  // leaves a saved Gauss value, which Normal must not use
  const int gaussCalls = gCalls;
  gCalls = 0;
  std::srand(99);
  const double u1 = numeric::Random(), u2 = numeric::Random();
  std::srand(99);
  gCalls = 0;
  const double first = law.Random();
  EXPECT_EQ(gCalls, 4);
  const double r = std::sqrt(-2 * std::log(1 - u1));
  const double theta = static_cast<double>(numeric::TWOPI) * u2;
  EXPECT_EQ(first, 10 + 2 * (r * std::cos(theta)));
  gCalls = 0;
  EXPECT_EQ(law.Random(), 10 + 2 * (r * std::sin(theta)));
  EXPECT_EQ(gCalls, 0);
  EXPECT_GT(gaussCalls, 0);
  numeric::SetRandomSource(previous);
}

// ---------------------------------------------------------------------------
// Termination: every member over special arguments, in a child with a time
// limit.

const double kSpecial[] = {NAN,    INFINITY, -INFINITY, 0.0,   -0.0, 5e-324, -5e-324, 1e-300,
                           1e300,  -1e300,   1.0,       -1.0,  0.5,  2.0,    DBL_MAX, DBL_MIN,
                           1e-200, 0.3,      1 - 1e-16, 1e-17, -3.0, 250.0};

TEST(DistributionTermination, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        volatile double sink = 0;
        auto all = [&sink](const numeric::ProbDist& d) {
          sink = sink + d.E() + d.Var();
          for (double x : kSpecial) sink = sink + d.f(x) + d.Cdf(x) + d.Tail(x);
        };
        for (double a : kSpecial) {
          all(numeric::Student(a));
          all(numeric::Exponential(a));
          sink = sink + numeric::Student(a).Random() + numeric::Exponential(a).Random();
          for (double b : kSpecial) {
            const numeric::Rectangular rect(a, b);
            const numeric::Triangular tri(a, b);
            const numeric::Normal normal(a, b);
            const numeric::FDist fd(a, b);
            const numeric::Beta beta(a, b);
            const numeric::Gamma gamma(a, b);
            const numeric::Gam gam(a, b);
            const numeric::Weibull wei(a, b);
            for (const numeric::ProbDist* d : std::initializer_list<const numeric::ProbDist*>{
                     &rect, &tri, &normal, &fd, &beta, &gamma, &gam, &wei}) {
              all(*d);
            }
            for (double alpha : kSpecial) {
              sink = sink + rect.UprPct(alpha) + tri.UprPct(alpha) + normal.UprPct(alpha) +
                     beta.UprPct(alpha) + wei.UprPct(alpha);
            }
            sink = sink + beta.Mode() + wei.Mode() + rect.Random() + tri.Random() +
                   normal.Random() + fd.Random() + gamma.Random() + gam.Random() + wei.Random();
            // Beta's draw inverts the tail and costs a search; a few suffice.
            if (std::isfinite(a) && std::isfinite(b)) sink = sink + beta.Random();
            for (int k : {-3, 0, 1, 2, 11, 40, 1000})
              sink = sink + beta.Moment(k) + gamma.Moment(k) + gam.Moment(k) + wei.Moment(k);
          }
        }
        (void)sink;
      },
      120000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

}  // namespace
