// The exponential integrals and their inverses.
#include "numeric/ExpIntegral.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(ExpIntegral, StatedValues) {
  EXPECT_NEAR(numeric::Ei(1), 1.8951178163559368, 1e-15);
  EXPECT_EQ(numeric::Ei(0), 0.0);
  EXPECT_EQ(numeric::Ei(-3), 0.0);  // the library's fixed answer below 0
  EXPECT_NEAR(numeric::Ei(50) / 1.0585636897131690963e20, 1.0, 1e-15);  // asymptotic series
  EXPECT_EQ(numeric::En(0, 1), numeric::INF);
  EXPECT_EQ(numeric::En(0, 0), numeric::INF);
  EXPECT_EQ(numeric::En(0, 3), 0.5);
  EXPECT_NEAR(numeric::En(1, 1), 0.21938393439552062, 2e-15);   // series
  EXPECT_NEAR(numeric::En(2, 1), 0.048900510708061020, 1e-16);  // continued fraction
  EXPECT_EQ(numeric::EnInverse(1.5, 2), -1.0);                  // E_2 never exceeds E_2(0) = 1
  EXPECT_TRUE(std::isnan(numeric::En(-1, 2)));
  EXPECT_EQ(numeric::Ei(800), numeric::INF);
}

// The power series of Ei up to 40 sums positive terms and is exact to
// rounding, except near the root x0 = 0.3725 where ln x + gamma cancels the
// sum (an absolute error of about eps there, hence the floor); the asymptotic series beyond
// 40 is cut at its smallest term, below e^-40.
TEST(ExpIntegral, EiAgainstBoost) {
  Accuracy acc("Ei 1e-300..709", 1e-2);
  for (double x = 1e-300; x < 709; x *= 1.37) acc.Add(numeric::Ei(x), bm::expint(x), Row("Ei", x));
  for (double x = 0.01; x < 80; x += 0.0371) acc.Add(numeric::Ei(x), bm::expint(x), Row("Ei", x));
  acc.Check(1e-14);
}

// E_n by the series up to x = 1 (psi(n) exact) and the continued fraction
// beyond; near x = 1 and for large n the series' alternating terms lose a
// few digits to cancellation.
TEST(ExpIntegral, EnAgainstBoost) {
  Accuracy acc("En n 0..80, x 1e-10..700", DBL_MIN / DBL_EPSILON);
  for (unsigned n : {0u, 1u, 2u, 3u, 5u, 10u, 30u, 49u, 50u, 80u})
    for (double x = 1e-10; x < 700; x *= 1.29)
      acc.Add(numeric::En(x, n), bm::expint(n, x), Row("En", x, n));
  acc.Check(1e-13);
}

// The root is as good as the function near it: x inherits the function's
// relative error times the condition number k = f(x)/(x |f'(x)|), which is
// large where the function is flat (E_n for n >= 2 near 0, Ei near its
// root). The figures are errors in units of k eps.
TEST(ExpIntegral, InversesRoundTrip) {
  double worstEi = 0, worstEn = 0;
  for (double x = 1e-6; x < 700; x *= 1.41) {
    const double y = bm::expint(x), k = std::fabs(y / std::exp(x));  // Ei' = e^x/x
    worstEi = std::fmax(worstEi, std::fabs(numeric::EiInverse(y) / x - 1) / (k * DBL_EPSILON));
  }
  for (unsigned n : {0u, 1u, 2u, 4u, 20u})
    for (double x = 1e-6; x < 600; x *= 1.53) {
      const double y = bm::expint(n, x);
      if (y < DBL_MIN) continue;
      const double slope = n == 0 ? std::exp(-x) * (x + 1) / (x * x) : bm::expint(n - 1, x);
      const double k = y / (x * slope);
      worstEn = std::fmax(worstEn, std::fabs(numeric::EnInverse(y, n) / x - 1) / (k * DBL_EPSILON));
    }
  std::printf("[ accuracy ] EiInverse worst %.1f k eps, EnInverse worst %.1f k eps\n", worstEi,
              worstEn);
  EXPECT_LE(worstEi, 50.0);
  EXPECT_LE(worstEn, 50.0);
  EXPECT_EQ(numeric::EiInverse(-1e300), 0.0);
  EXPECT_EQ(numeric::EnInverse(0.0, 3), numeric::INF);
  EXPECT_TRUE(std::isnan(numeric::EnInverse(-1.0, 3)));
  EXPECT_GT(numeric::EiInverse(1e308), 700.0);
}

}  // namespace
