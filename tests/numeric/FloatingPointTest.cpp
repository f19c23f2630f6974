// Floating-point classification, the integer power and the inverse
// hyperbolic functions, and the small helpers Ddc, dDdc and the two normal
// approximations.
#include "numeric/FloatingPoint.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/special_functions/acosh.hpp>
#include <boost/math/special_functions/asinh.hpp>
#include <boost/math/special_functions/atanh.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "numeric/Ddc.h"
#include "numeric/InverseHyperbolic.h"
#include "numeric/NormalApproximations.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

double FromBits(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// Every class of bit pattern, the NaNs with either sign and payload
// included, which comparisons could not tell apart.
TEST(FloatingPoint, ClassifiesBitPatterns) {
  struct Case {
    double x;
    bool zero, pos, neg, inf, nan;
  } cases[] = {
      {0.0, true, false, false, false, false},
      {-0.0, true, false, false, false, false},
      {1.5, false, true, false, false, false},
      {-1.5, false, false, true, false, false},
      {4.9406564584124654e-324, false, true, false, false, false},
      {-4.9406564584124654e-324, false, false, true, false, false},
      {DBL_MAX, false, true, false, false, false},
      {numeric::INF, false, true, false, true, false},
      {-numeric::INF, false, false, true, true, false},
      {numeric::NaN, false, true, false, false, true},
      {FromBits(0xFFF8000000000000ull), false, false, true, false, true},  // negative NaN
      {FromBits(0x7FF0000000000001ull), false, true, false, false, true},  // signalling payload
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numeric::IsZero(c.x), c.zero) << c.x;
    EXPECT_EQ(numeric::IsPos(c.x), c.pos) << c.x;
    EXPECT_EQ(numeric::IsNeg(c.x), c.neg) << c.x;
    EXPECT_EQ(numeric::IsINF(c.x), c.inf) << c.x;
    EXPECT_EQ(numeric::IsNaN(c.x), c.nan) << c.x;
  }
  std::uint64_t bits;
  const double nan = numeric::NaN;
  std::memcpy(&bits, &nan, sizeof bits);
  EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
  EXPECT_EQ(numeric::GetDblMin(), 2.2250738585072014e-308);
  EXPECT_EQ(numeric::GetDblMax(), DBL_MAX);
}

TEST(FloatingPoint, Bpow) {
  EXPECT_EQ(numeric::bpow(2, 10), 1024.0);
  EXPECT_EQ(numeric::bpow(2, -2), 0.25);
  EXPECT_TRUE(std::isnan(numeric::bpow(0, -1)));
  EXPECT_TRUE(std::isnan(numeric::bpow(1e-200, -2)));  // the power underflows
  for (double x : {-3.0, 0.0, 0.5, 7.0, numeric::INF}) EXPECT_EQ(numeric::bpow(x, 0), 1.0);
  EXPECT_EQ(numeric::bpow(-2, 3), -8.0);
  EXPECT_EQ(numeric::bpow(1.0, INT_MIN), 1.0);
  EXPECT_EQ(numeric::bpow(2.0, INT_MIN), 0.0);  // 1 / INF
  // Each squaring doubles the relative error, so x^n carries about n eps.
  Accuracy acc("bpow against pow");
  for (double x : {0.3, 1.0001, 1.7, 9.1})
    for (int n = -300; n <= 300; n += 7)
      acc.Add(numeric::bpow(x, n), std::pow(x, n), Row("bpow", x, n));
  acc.Check(5e-14);
}

TEST(FloatingPoint, InverseHyperbolic) {
  EXPECT_EQ(numeric::atanh(1), numeric::INF);
  EXPECT_EQ(numeric::atanh(-1), -numeric::INF);
  EXPECT_TRUE(std::isnan(numeric::atanh(1.5)));
  EXPECT_TRUE(std::isnan(numeric::acosh(0.5)));
  EXPECT_TRUE(std::signbit(numeric::asinh(-0.0)));
  // The whole range, tiny and huge arguments included, where the textbook
  // logarithms lose everything or overflow.
  Accuracy as("asinh"), ac("acosh"), at("atanh");
  for (double x = 1e-300; x < 1e300; x *= 3.7) {
    as.Add(numeric::asinh(x), bm::asinh(x), Row("asinh", x));
    as.Add(numeric::asinh(-x), bm::asinh(-x), Row("asinh", -x));
    ac.Add(numeric::acosh(1 + x), bm::acosh(1 + x), Row("acosh", 1 + x));
  }
  for (double x = 1e-300; x < 1; x *= 1.9) {
    if (x < 1e-15) {
      at.Add(numeric::atanh(x), bm::atanh(x), Row("atanh", x));
      continue;
    }
    at.Add(numeric::atanh(x), bm::atanh(x), Row("atanh", x));
    at.Add(numeric::atanh(1 - x), bm::atanh(1 - x), Row("atanh", 1 - x));
  }
  as.Check(4e-16);
  ac.Check(4e-16);
  at.Check(4e-16);
}

TEST(Ddc, ValuesAndContinuity) {
  EXPECT_EQ(numeric::Ddc(0), 1.0);
  EXPECT_EQ(numeric::dDdc(0), -0.5);
  Accuracy d("Ddc"), dd("dDdc");
  for (double x = -700; x < 700; x += 0.0173) {
    const double em = std::expm1(-x);  // e^-x - 1, exact near 0
    d.Add(numeric::Ddc(x), x == 0 ? 1.0 : -em / x, Row("Ddc", x));
    if (std::fabs(x) > 1e-3)
      dd.Add(numeric::dDdc(x), (x * (em + 1) + em) / (x * x), Row("dDdc", x));
  }
  d.Check(1e-15);
  dd.Check(2e-13);
  // Continuous across the switches between series and closed form.
  for (double s : {0.5, -0.5}) {
    EXPECT_NEAR(numeric::Ddc(std::nextafter(s, 0.0)), numeric::Ddc(std::nextafter(s, 2 * s)),
                1e-15);
  }
  for (double s : {1.0, -1.0}) {
    EXPECT_NEAR(numeric::dDdc(std::nextafter(s, 0.0)), numeric::dDdc(std::nextafter(s, 2 * s)),
                1e-15);
  }
  // Far to the left the closed forms would overflow long before the results.
  EXPECT_NEAR(numeric::Ddc(-710) / std::exp(710 - std::log(710.0)), 1.0, 1e-13);
  EXPECT_EQ(numeric::Ddc(-numeric::INF), numeric::INF);
  EXPECT_EQ(numeric::Ddc(numeric::INF), 0.0);
  EXPECT_EQ(numeric::dDdc(-numeric::INF), -numeric::INF);
  EXPECT_EQ(numeric::dDdc(numeric::INF), 0.0);
}

TEST(NormalApproximations, PeizerPratt) {
  EXPECT_EQ(numeric::PeizerPrattG(0), 1.0);
  EXPECT_EQ(numeric::PeizerPrattG(-2), 1.0);
  EXPECT_EQ(numeric::PeizerPrattG(1), 0.0);
  // The series near 1 meets the closed form at |1 - x| = 0.1.
  for (double s : {0.9, 1.1})
    EXPECT_NEAR(numeric::PeizerPrattG(std::nextafter(s, 1.0)),
                numeric::PeizerPrattG(std::nextafter(s, 2 * s - 1)), 1e-14);
  const double x = 1 + 1e-9;
  const double d = 1 - x;
  EXPECT_NEAR(numeric::PeizerPrattG(x), d / 3 + d * d / 6, 1e-24);
  for (int k : {1, 4, 30})
    for (double x : {0.5, 3.0, 40.0})
      EXPECT_NEAR(numeric::PeizerPrattArea(k, x, true) + numeric::PeizerPrattArea(k, x, false), 1.0,
                  1e-15);
  EXPECT_TRUE(std::isnan(numeric::PeizerPrattArea(0, 1.0, true)));
  EXPECT_TRUE(std::isnan(numeric::PeizerPrattArea(3, -1.0, true)));
}

// An approximation: within a few parts in 1e3 of the exact chi-square point
// in the upper tail for df >= 5; in the lower tail it needs more degrees of
// freedom (9 % off at df = 5, alpha = 0.99).
TEST(NormalApproximations, WilsonHilferty) {
  EXPECT_EQ(numeric::WilHilCrit(0, 0.05), 0.0);
  EXPECT_EQ(numeric::WilHilCrit(4, 0), numeric::INF);
  EXPECT_EQ(numeric::WilHilCrit(4, 1), 0.0);
  EXPECT_TRUE(std::isnan(numeric::WilHilCrit(4, 1.5)));
  EXPECT_TRUE(std::isnan(numeric::WilHilCrit(-4, 0.5)));
  Accuracy acc("WilHilCrit against chi-square");
  for (double df : {5.0, 10.0, 30.0, 200.0, 1e4})
    for (double alpha : {0.01, 0.05, 0.25, 0.5, 0.75, 0.95, 0.99}) {
      if (alpha > 0.5 && df < 30) continue;
      const bm::chi_squared_distribution<double> law(df);
      acc.Add(numeric::WilHilCrit(df, alpha), bm::quantile(bm::complement(law, alpha)),
              Row("WilHilCrit", df, alpha));
    }
  acc.Check(5e-3);
}

}  // namespace
