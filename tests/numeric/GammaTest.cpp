// The gamma family against its stated values and against Boost.Math.
#include "numeric/Gamma.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include <boost/math/special_functions/bernoulli.hpp>
#include <boost/math/special_functions/binomial.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/factorials.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/zeta.hpp>
#include <gtest/gtest.h>

#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

const double kSqrtPi = std::sqrt(M_PI);
const double kEuler = 0.5772156649015329;

// Values the library states for itself.
TEST(Gamma, StatedValues) {
  EXPECT_EQ(numeric::Factorial(7), 5040.0);
  EXPECT_EQ(numeric::Factorial(8), 40320.0);
  EXPECT_NEAR(numeric::Factorial(33) / 8.68331761881188649551819e36, 1.0, 1e-9);
  EXPECT_EQ(numeric::FactLn(0), 0.0);
  EXPECT_EQ(numeric::FactLn(1), 0.0);
  EXPECT_EQ(numeric::BinCof(5, 2), 10.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(numeric::Gamma2(1)), kSqrtPi);
  EXPECT_EQ(numeric::Gamma2(2), 1.0L);
  EXPECT_DOUBLE_EQ(static_cast<double>(numeric::Gamma2(5)), 0.75 * kSqrtPi);
  EXPECT_DOUBLE_EQ(static_cast<double>(numeric::Beta2(1, 1)), M_PI);
  EXPECT_DOUBLE_EQ(static_cast<double>(numeric::Beta2(2, 2)), 1.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(numeric::Beta2(4, 6)), 1.0 / 12);
  // The reflection formula, with lnGammaF's accuracy.
  EXPECT_NEAR(numeric::GammaF(-0.5) / (-2 * kSqrtPi), 1.0, 1e-9);
  EXPECT_EQ(numeric::digamma(1), -kEuler);
  EXPECT_EQ(numeric::psi(1), -kEuler);
  EXPECT_DOUBLE_EQ(numeric::psi(2), 1 - kEuler);
  EXPECT_DOUBLE_EQ(numeric::zeta(-1), -1.0 / 12);
  EXPECT_EQ(numeric::zeta(-2), 0.0);
  EXPECT_EQ(numeric::zeta(2), 1.6449340668482264);
  EXPECT_EQ(numeric::zeta(1), numeric::INF);
  EXPECT_EQ(numeric::zeta(0), -0.5);
  EXPECT_EQ(numeric::Bernoulli(1), -0.5);
  EXPECT_EQ(numeric::Bernoulli(3), 0.0);
  EXPECT_NEAR(numeric::Bernoulli(16) / (-3617.0 / 510), 1.0, 1e-14);
  EXPECT_TRUE(std::isnan(numeric::psi(0)));
}

TEST(Gamma, Constants) {
  EXPECT_EQ(static_cast<double>(numeric::PI), M_PI);
  EXPECT_EQ(numeric::TWOPI, 2 * numeric::PI);
  EXPECT_NEAR(static_cast<double>(numeric::LOGPI), std::log(M_PI), 1e-16);
  EXPECT_EQ(static_cast<double>(numeric::ROOT2PI), 2.5066282746310007);  // correctly rounded
  EXPECT_TRUE(std::isnan(numeric::NaN));
  EXPECT_FALSE(std::signbit(numeric::NaN));
  EXPECT_EQ(numeric::INF, HUGE_VAL);
}

// Up to 22! the table's products are exact, up to 32! they round once per
// factor; beyond, GammaF carries lnGammaF's error (about 2e-10 in the
// logarithm, so relative in n!).
TEST(Gamma, FactorialAgainstBoost) {
  for (int n = 0; n <= 22; ++n)
    EXPECT_EQ(numeric::Factorial(n), bm::factorial<double>(n)) << "n = " << n;
  for (int n = 23; n <= 32; ++n)
    EXPECT_NEAR(numeric::Factorial(n) / bm::factorial<double>(n), 1.0, 1e-15) << "n = " << n;
  Accuracy acc("Factorial 33..170");
  for (int n = 33; n <= 170; ++n)
    acc.Add(numeric::Factorial(n), bm::factorial<double>(n), Row("Factorial", n));
  acc.Check(1e-9);
  EXPECT_EQ(numeric::Factorial(171), numeric::INF);
  EXPECT_EQ(numeric::Factorial(INT_MAX), numeric::INF);
  EXPECT_EQ(numeric::Factorial(-1), -1.0);
  EXPECT_EQ(numeric::Factorial(INT_MIN), -1.0);
}

TEST(Gamma, FactLnIsCachedAndAccurate) {
  const double first = numeric::FactLn(50);
  EXPECT_EQ(numeric::FactLn(50), first);
  // Absolute error: up to 32 the log of an exact product, beyond lnGammaF.
  Accuracy acc("FactLn 0..2000 (absolute)", 1.0);
  for (int n = 0; n <= 2000; ++n)
    acc.Add(numeric::FactLn(n), bm::lgamma(n + 1.0), Row("FactLn", n));
  acc.Check(3e-10);
  EXPECT_EQ(numeric::FactLn(-5), -1.0);
  EXPECT_TRUE(std::isfinite(numeric::FactLn(INT_MAX)));
}

TEST(Gamma, BinCof) {
  // Exact wherever the three log-factorials come from the table.
  for (int n = 0; n <= 32; ++n)
    for (int k = 0; k <= n; ++k)
      EXPECT_EQ(numeric::BinCof(n, k), bm::binomial_coefficient<double>(n, k)) << n << " " << k;
  Accuracy acc("BinCof n <= 1000");
  for (int n = 33; n <= 1000; n += 7)
    for (int k = 0; k <= n; k += 5)
      acc.Add(numeric::BinCof(n, k), bm::binomial_coefficient<double>(n, k), Row("BinCof", n, k));
  // Relative error exp(error of three lnGammaF values) - 1, plus the
  // rounding of differences of log-factorials up to ln 1000! ~ 5900.
  acc.Check(2e-9);
  // Outside 0 <= k <= n: no table read out of bounds, a sound value.
  EXPECT_EQ(numeric::BinCof(5, 6), 0.0);
  EXPECT_EQ(numeric::BinCof(5, -1), 0.0);
  EXPECT_EQ(numeric::BinCof(INT_MAX, INT_MIN), 0.0);
  EXPECT_TRUE(std::isnan(numeric::BinCof(-3, 2)));
}

// The six-term Lanczos series is good to about 2e-10 absolute in ln Gamma
// for x >= 1 (and better below, where -ln x dominates); far out, the
// rounding of (x + 0.5) ln t adds |lnGamma| * eps.
TEST(Gamma, LnGammaAgainstBoost) {
  Accuracy acc("lnGammaF (absolute below |lnG| = 1)", 1.0);
  for (double x = 1e-300; x < 1e300; x *= 1.7)
    acc.Add(numeric::lnGammaF(x), bm::lgamma(x), Row("lnGammaF", x));
  for (double x = 0.05; x < 40; x += 0.05)
    acc.Add(numeric::lnGammaF(x), bm::lgamma(x), Row("lnGammaF", x));
  acc.Check(3e-10);
  EXPECT_EQ(numeric::lnGammaF(0.0), numeric::INF);
  EXPECT_EQ(numeric::lnGammaF(numeric::INF), numeric::INF);
  EXPECT_NEAR(numeric::lnGammaF(4.9406564584124654e-324), 744.44007192138126, 1e-10);
}

TEST(Gamma, GammaFAgainstBoost) {
  Accuracy acc("GammaF -170..171");
  for (double x = -169.75; x < 171.6; x += 0.37) {
    if (x == std::floor(x)) continue;
    acc.Add(numeric::GammaF(x), bm::tgamma(x), Row("GammaF", x));
  }
  // exp of lnGammaF: its absolute error becomes relative, and near x = 171
  // the rounding of lnGamma ~ 700 adds 700 eps.
  acc.Check(5e-10);
  EXPECT_TRUE(std::isnan(numeric::GammaF(-3.0)));  // a pole
  EXPECT_TRUE(std::isnan(numeric::GammaF(-1e300)));
  EXPECT_EQ(numeric::GammaF(0.0), numeric::INF);
  EXPECT_EQ(numeric::GammaF(-0.0), -numeric::INF);
  EXPECT_EQ(numeric::GammaF(200.0), numeric::INF);
}

TEST(Gamma, HalfIntegerFormsAgainstBoost) {
  Accuracy g2("Gamma2 1..3000"), lg2("lnGamma2 1..100000 (absolute)", 1.0),
      b2("Beta2 1..400 squared");
  for (int n = 1; n <= 3000; ++n) {
    const long double want = bm::tgamma(n / 2.0L);
    if (std::isfinite(want))
      g2.Add(static_cast<double>(numeric::Gamma2(n) / want), 1.0, Row("Gamma2", n));
  }
  for (int n = 1; n <= 100000; n += (n < 200 ? 1 : 997))
    lg2.Add(static_cast<double>(numeric::lnGamma2(n)), static_cast<double>(bm::lgamma(n / 2.0L)),
            Row("lnGamma2", n));
  for (int a = 1; a <= 400; a += 3)
    for (int b = 1; b <= 400; b += 7)
      b2.Add(static_cast<double>(numeric::Beta2(a, b) / bm::beta(a / 2.0L, b / 2.0L)), 1.0,
             Row("Beta2", a, b));
  // Exact products in extended precision: a few long-double ulps per factor.
  g2.Check(1e-15);
  lg2.Check(1e-14);
  b2.Check(1e-15);
  // Long arguments take the standard log-gamma: bounded time, sound values.
  EXPECT_GT(numeric::lnGamma2(INT_MAX), 2e10L);
  EXPECT_EQ(numeric::Gamma2(INT_MAX), HUGE_VALL);
  EXPECT_GT(numeric::Beta2(INT_MAX, 1), 0.0L);
  EXPECT_TRUE(std::isnan(static_cast<double>(numeric::Gamma2(0))));
  EXPECT_TRUE(std::isnan(static_cast<double>(numeric::Beta2(-2, 3))));
}

TEST(Gamma, BetaAgainstBoost) {
  Accuracy acc("BetaF (relative)"), lacc("lnBetaF (absolute)", 1.0);
  for (double a = 0.01; a < 200; a *= 1.6)
    for (double b = 0.01; b < 200; b *= 1.45) {
      acc.Add(numeric::BetaF(a, b), bm::beta(a, b), Row("BetaF", a, b));
      lacc.Add(numeric::lnBetaF(a, b), std::log(bm::beta(a, b)), Row("lnBetaF", a, b));
    }
  // Three lnGammaF errors of 2e-10 each.
  acc.Check(7e-10);
  lacc.Check(7e-10);
  EXPECT_EQ(numeric::lnBetaF(numeric::INF, 2.0), -numeric::INF);
  EXPECT_EQ(numeric::BetaF(3.0, numeric::INF), 0.0);
}

TEST(Gamma, DigammaAgainstBoost) {
  // The zeta series runs to double precision; only near the root x0 = 1.4616
  // is the error absolute. Above 32 the asymptotic series takes over.
  Accuracy acc("digamma 1e-300..1e300", 1e-3);
  for (double x = 1e-300; x < 1e300; x *= 1.9)
    acc.Add(numeric::digamma(x), bm::digamma(x), Row("digamma", x));
  for (double x = 0.01; x < 80; x += 0.0173)
    acc.Add(numeric::digamma(x), bm::digamma(x), Row("digamma", x));
  acc.Check(1e-13);
  // The Lanczos derivative: about 1e-10 absolute like lnGammaF itself.
  Accuracy di("Di_Gamma 0.01..1e6 (absolute)", 1.0);
  for (double x = 0.01; x < 1e6; x *= 1.13)
    di.Add(numeric::Di_Gamma(x), bm::digamma(x), Row("Di_Gamma", x));
  di.Check(1e-9);
  Accuracy ps("psi 1..100000");
  for (unsigned n = 1; n < 100000; n = n < 100 ? n + 1 : n * 3)
    ps.Add(numeric::psi(n), bm::digamma(static_cast<double>(n)), Row("psi", n));
  ps.Check(1e-14);
  // The recurrence x -> x - 1 never ends for INF nor, in practice, for huge x.
  EXPECT_EQ(numeric::digamma(numeric::INF), numeric::INF);
  EXPECT_DOUBLE_EQ(numeric::digamma(1e300), std::log(1e300));
  EXPECT_EQ(numeric::digamma(-2.5), 0.0);  // the library's fixed answer
  EXPECT_TRUE(std::isnan(numeric::digamma(numeric::NaN)));
  EXPECT_EQ(numeric::Di_Gamma(numeric::INF), numeric::INF);
  EXPECT_TRUE(std::isnan(numeric::Di_Gamma(0.0)));
  EXPECT_DOUBLE_EQ(numeric::psi(UINT_MAX), bm::digamma(static_cast<double>(UINT_MAX)));
}

TEST(Gamma, ZetaAndBernoulliAgainstBoost) {
  Accuracy z("zeta -150..80");
  for (int n = -150; n <= 80; ++n) {
    if (n == 1) continue;
    z.Add(numeric::zeta(n), bm::zeta(static_cast<double>(n)), Row("zeta", n));
  }
  // Negative odd n go through (2m)!/(2 pi)^2m with lnGammaF beyond 32!.
  z.Check(1e-9);
  Accuracy b("Bernoulli 0..258");
  for (int n = 0; n <= 258; n += 2)
    b.Add(numeric::Bernoulli(n), bm::bernoulli_b2n<double>(n / 2), Row("Bernoulli", n));
  b.Check(1e-9);
  EXPECT_EQ(numeric::Bernoulli(260), -numeric::INF);  // beyond the double range
  EXPECT_EQ(numeric::Bernoulli(261), 0.0);
  EXPECT_TRUE(std::isnan(numeric::Bernoulli(-2)));
  EXPECT_TRUE(std::isnan(numeric::Bernoulli(INT_MIN)));
  EXPECT_TRUE(std::isinf(numeric::zeta(INT_MIN + 1)));
  EXPECT_EQ(numeric::zeta(INT_MAX), 1.0);
}

}  // namespace
