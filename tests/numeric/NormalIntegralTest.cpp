// The normal integral, erf and erfc, and the normal percentage point.
#include "numeric/NormalIntegral.h"

#include <cfloat>
#include <cmath>

#include <boost/math/special_functions/erf.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

// In long double, so that the division by sqrt(2) does not cost the
// reference z^2 eps of accuracy in the far tail (2e-13 at z = 36).
double BoostTail(double z) {
  return static_cast<double>(0.5L * bm::erfc(static_cast<long double>(z) / std::sqrt(2.0L)));
}

TEST(NormalIntegral, StatedValues) {
  EXPECT_EQ(numeric::ZTail(0), 0.5);
  EXPECT_EQ(numeric::ZCdf(0), 0.5);
  EXPECT_NEAR(numeric::ZTail(10) / 7.6198530241605260e-24, 1.0, 1e-14);
  EXPECT_EQ(numeric::ZTail(40), 0.0);  // the density underflows
  EXPECT_EQ(numeric::ZTail(1e300), 0.0);
  EXPECT_EQ(numeric::ZTail(-1e300), 1.0);
  EXPECT_EQ(numeric::erf(0), 0.0);
  EXPECT_EQ(numeric::ZUprPct(0.5), 0.0);
  EXPECT_NEAR(numeric::ZUprPct(0.025), 1.959963984540054, 1e-14);
  EXPECT_NEAR(numeric::ZUprPct(0.975), -1.959963984540054, 1e-14);
  EXPECT_EQ(numeric::ZUprPct(0), numeric::INF);
  EXPECT_EQ(numeric::ZUprPct(1), -numeric::INF);
  EXPECT_TRUE(std::isnan(numeric::ZUprPct(1.5)));
  EXPECT_TRUE(std::isnan(numeric::ZUprPct(-0.1)));
}

// Limits of the signed argument, tested before the absolute value is taken.
TEST(NormalIntegral, AreaLimits) {
  struct Case {
    double x;
    double upper, lower;
  } cases[] = {{0.0, 0.5, 0.0},
               {numeric::INF, 0.0, 0.5},
               {-numeric::INF, 1.0, -0.5},
               {1e30, 0.0, 0.5},
               {-1e30, 0.0, 0.5}};
  for (const Case& c : cases) {
    EXPECT_EQ(numeric::ZArea(c.x, true), c.upper) << c.x;
    EXPECT_EQ(numeric::ZArea(c.x, false), c.lower) << c.x;
  }
  EXPECT_TRUE(std::isnan(numeric::ZArea(numeric::NaN, true)));
}

// Both tails keep full relative accuracy: the continued fraction serves the
// upper tail beyond 2.32, and below it 0.5 - series magnifies the series'
// rounding (a few eps over some 40 terms) by at most 0.5/Q(2.32) = 50. The lower tail is 0.5 + area
// for z < 0, whose rounding is relative to the result. Results below kSubnormal lose bits to the
// subnormal range and are compared absolutely.
TEST(NormalIntegral, TailAgainstBoost) {
  const double kSubnormal = DBL_MIN / DBL_EPSILON;
  Accuracy upper("ZTail 0..38.5", kSubnormal), lower("ZTail -38.5..0"),
      cdf("ZCdf -38.5..38.5", kSubnormal);
  for (double z = 0.0; z < 38.5; z += 0.0131) {
    upper.Add(numeric::ZTail(z), BoostTail(z), Row("ZTail", z));
    lower.Add(numeric::ZTail(-z), BoostTail(-z), Row("ZTail", -z));
    cdf.Add(numeric::ZCdf(z), BoostTail(-z), Row("ZCdf", z));
    cdf.Add(numeric::ZCdf(-z), BoostTail(z), Row("ZCdf", -z));
  }
  for (double z = 1e-300; z < 1; z *= 3.1)
    upper.Add(numeric::ZTail(z), BoostTail(z), Row("ZTail", z));
  upper.Check(3e-14);
  lower.Check(1e-15);
  cdf.Check(3e-14);
}

TEST(NormalIntegral, ErfAgainstBoost) {
  Accuracy e("erf"), ec("erfc");
  for (double x = -6.0; x < 6.0; x += 0.00731) {
    e.Add(numeric::erf(x), bm::erf(x), Row("erf", x));
    ec.Add(numeric::erfc(x), bm::erfc(x), Row("erfc", x));
  }
  for (double x = 1e-300; x < 27; x *= 2.3) {
    e.Add(numeric::erf(x), bm::erf(x), Row("erf", x));
    ec.Add(numeric::erfc(x), bm::erfc(x), Row("erfc", x));
  }
  // sqrt(2) x is rounded once before the integral; in the tail of erfc that
  // relative error of eps becomes 2 x^2 eps (1.5e-13 at x = 26).
  e.Check(1e-14);
  ec.Check(2e-13);
  for (double x : {0.1, 0.7, 1.3, 2.9, 5.0}) {
    EXPECT_EQ(numeric::erf(-x), -numeric::erf(x));
    EXPECT_NEAR(numeric::erf(x) + numeric::erfc(x), 1.0, 2e-16);
  }
}

// Newton on the convex tail stops where double arithmetic stops making
// progress, so the point carries the tail's relative error divided by
// z * phi(z) / Q(z) >= 1.
TEST(NormalIntegral, UpperPercentagePointAgainstBoost) {
  Accuracy acc("ZUprPct 1e-300..1-1e-16");
  for (double p = 1e-300; p < 0.5; p *= 1.9) {
    acc.Add(numeric::ZUprPct(p), std::sqrt(2.0) * bm::erfc_inv(2 * p), Row("ZUprPct", p));
    if (p > 1e-15) {
      const double q = 1 - p;
      acc.Add(numeric::ZUprPct(q), std::sqrt(2.0) * bm::erfc_inv(2 * q), Row("ZUprPct", q));
    }
  }
  acc.Check(1e-13);
  // Tails near the double underflow: the density factor would overflow.
  const double z = numeric::ZUprPct(1e-320);
  EXPECT_LE(numeric::ZTail(z), 1.0001e-320);
  EXPECT_GT(numeric::ZTail(z - 1e-3), 1e-320);
}

}  // namespace
