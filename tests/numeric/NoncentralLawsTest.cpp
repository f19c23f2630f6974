// The noncentral t and chi-square classes: their moments against Boost.Math,
// their forwarding to the free functions, their draws and their termination
// on special arguments.
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include <boost/math/distributions/non_central_chi_squared.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "numeric/NoncentralChiSquare.h"
#include "numeric/NoncentralLaws.h"
#include "numeric/NoncentralT.h"
#include "numeric/Random.h"
#include "numeric/Variates.h"
#include "tests/numeric/Accuracy.h"
#include "tests/support/Child.h"

namespace {

using numeric::INF;
using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(NoncentralLaws, StatedValuesAndLimits) {
  EXPECT_NEAR(numeric::NC_Student(3, 0).Var(), 3.0, 1e-12);
  EXPECT_EQ(numeric::NC_Student(3, 0).E(), 0.0);
  EXPECT_TRUE(std::isnan(numeric::NC_Student(1, 2).E()));
  EXPECT_TRUE(std::isnan(numeric::NC_Student(1, 2).Var()));
  EXPECT_EQ(numeric::NC_Student(2, 2).Var(), INF);
  EXPECT_EQ(numeric::NC_ChiSquare(3, 2).E(), 5.0);
  EXPECT_EQ(numeric::NC_ChiSquare(3, 2).Var(), 14.0);
}

// The gamma ratio in the mean; above df = 343 GammaF overflows and the
// variance still has its value.
TEST(NoncentralLaws, MomentsAgainstBoost) {
  Accuracy acc("NC_Student E and Var", 1e-12);
  for (double df : {2.5, 3.0, 7.0, 40.0, 343.0, 500.0, 1e4, 1e9}) {
    for (double delta : {-3.0, 0.5, 2.0, 10.0}) {
      const bm::non_central_t_distribution<> ref(df, delta);
      const numeric::NC_Student law(df, delta);
      acc.Add(law.E(), bm::mean(ref), Row("E", df, delta));
      acc.Add(law.Var(), bm::variance(ref), Row("Var", df, delta));
    }
  }
  // lnGammaF's error, and at df = 1e4 the cancellation of the two parts of
  // the variance (both near 1 + delta^2) multiplies it.
  acc.Check(1e-7);
  // With df near 1e300 the log-gammas of the mean are equal to the last
  // digit, yet the mean is delta to the rounding of exp(ln sqrt(df/2)),
  // about 350 eps.
  EXPECT_NEAR(numeric::NC_Student(1e300, 2.0).E(), 2.0, 1e-13);
  EXPECT_NEAR(numeric::NC_Student(1e300, 2.0).Var(), 1.0, 1e-12);
}

// The slots are the free functions; the percentage point inverts the tail.
TEST(NoncentralLaws, SlotsForwardToTheFreeFunctions) {
  const numeric::NC_Student t(6, 1.5);
  const numeric::ProbDist& dt = t;
  const numeric::NC_ChiSquare x(4, 7);
  const numeric::ProbDist& dx = x;
  for (double v : {-2.0, 0.3, 1.0, 4.0, 12.0}) {
    EXPECT_EQ(dt.f(v), numeric::NctPdf(6, 1.5, v));
    EXPECT_EQ(dt.Cdf(v), numeric::NctCdf(6, 1.5, v));
    EXPECT_EQ(dt.Tail(v), numeric::NctTail(6, 1.5, v));
    EXPECT_EQ(dx.f(v), numeric::NCX2Pdf(4, 7, v));
    EXPECT_EQ(dx.Cdf(v), numeric::NCX2Cdf(4, 7, v));
    EXPECT_EQ(dx.Tail(v), numeric::NCX2Tail(4, 7, v));
  }
  for (double alpha : {0.01, 0.3, 0.9}) {
    const double p = x.UprPct(alpha);
    EXPECT_EQ(p, numeric::NCX2UprPct(4, 7, alpha));
    EXPECT_NEAR(x.Tail(p), alpha, 1e-9);
    EXPECT_NEAR(
        p, bm::quantile(bm::complement(bm::non_central_chi_squared_distribution<>(4, 7), alpha)),
        1e-7 * p);
  }
}

// Each draw composes the free generators in the stated order.
TEST(NoncentralLaws, DrawsComposeTheFreeGenerators) {
  auto restart = [] {
    numeric::ResetVariates();
    std::srand(4242);
  };
  for (int i = 0; i < 4; ++i) {
    restart();
    const double a = numeric::NC_Student(5, 1.5).Random();
    restart();
    EXPECT_EQ(a, numeric::RNct(5, 1.5));

    restart();
    const double b = numeric::NC_ChiSquare(1, 4).Random();
    restart();
    const double z1 = numeric::Gauss(2, 1);
    EXPECT_EQ(b, z1 * z1);

    restart();
    const double c = numeric::NC_ChiSquare(3.5, 4).Random();
    restart();
    const double w = 2 * numeric::RGam(1.25);
    const double z2 = numeric::Gauss(2, 1);
    EXPECT_EQ(c, z2 * z2 + w);

    restart();
    const double d = numeric::NC_ChiSquare(0.5, 4).Random();
    restart();
    EXPECT_EQ(d, numeric::NC_ChiSquare(0.5, 4).UprPct(numeric::Random()));
    for (int skip = 0; skip <= i; ++skip) (void)numeric::Random();
  }
  numeric::ResetVariates();
}

// A uniform of exactly 0 is drawn again rather than inverted to INF.
int gZeros = 0;
int ZeroThenSeven() {
  return gZeros-- > 0 ? 0 : 7;
}
TEST(NoncentralLaws, InversionDrawSkipsAZeroUniform) {
  const numeric::RandomSourceFn previous = numeric::SetRandomSource(ZeroThenSeven);
  gZeros = 2;  // one uniform of exactly 0
  const double v = numeric::NC_ChiSquare(0.5, 1).Random();
  numeric::SetRandomSource(previous);
  EXPECT_TRUE(std::isfinite(v)) << v;
  EXPECT_GT(v, 0.0);
}

const double kSpecial[] = {NAN,    INFINITY, -INFINITY, 0.0, -0.0, 5e-324,  1e-300, 1e300,
                           -1e300, 1.0,      -1.0,      0.5, 2.0,  DBL_MAX, 40.0,   -3.0};

TEST(NoncentralLaws, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        volatile double sink = 0;
        for (double a : kSpecial) {
          for (double b : kSpecial) {
            const numeric::NC_Student t(a, b);
            const numeric::NC_ChiSquare x(a, b);
            sink = sink + t.E() + t.Var() + t.Random() + x.E() + x.Var();
            if (!(a < 1.0) || std::isfinite(b)) sink = sink + x.Random();
            for (double v : kSpecial) {
              sink = sink + t.f(v) + t.Cdf(v) + t.Tail(v) + x.f(v) + x.Cdf(v) + x.Tail(v);
            }
          }
        }
        // The percentage point searches the free tail function, whose own
        // sweep covers the extreme parameters; here, ordinary laws at every
        // probability.
        for (double a : {0.5, 1.0, 2.0, 40.0}) {
          for (double b : {0.0, 0.5, 2.0, 40.0}) {
            const numeric::NC_ChiSquare x(a, b);
            for (double v : kSpecial) sink = sink + x.UprPct(v);
          }
        }
        (void)sink;
      },
      120000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

}  // namespace
