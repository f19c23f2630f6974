// The confluent hypergeometric function.
#include "numeric/Hypergeometric.h"

#include <cmath>

#include <boost/math/special_functions/hypergeometric_1F1.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(Hypergeometric, StatedValues) {
  for (double x : {-3.0, -0.5, 0.0, 0.25, 1.0, 7.0, 40.0}) {
    EXPECT_NEAR(numeric::Hyper1F1(2.5, 2.5, x), std::exp(x), 1e-15 * std::exp(x)) << x;
    EXPECT_TRUE(std::isnan(numeric::Hyper1F1(1, 0, x)));
    EXPECT_TRUE(std::isnan(numeric::Hyper1F1(1, -3, x)));
    EXPECT_EQ(numeric::Hyper1F1(0, 1.5, x), 1.0);
    if (x != 0) {
      const double want = std::expm1(x) / x;
      EXPECT_NEAR(numeric::Hyper1F1(1, 2, x), want, 2e-14 * want) << x;
    }
  }
  EXPECT_EQ(numeric::Hyper1F1(1.5, 4, 0), 1.0);
  // A negative integer a ends the series: a polynomial (Laguerre, here 1 - x/2).
  EXPECT_DOUBLE_EQ(numeric::Kummer1F1(-1, 2, 3), -0.5);
  // The peak: the term ratio (a + k) x/((b + k)(k + 1)) is >= 1 up to it.
  EXPECT_EQ(numeric::Ser1F1Peak(1, 1, 10), 9.0);  // terms 9 and 10 tie
  EXPECT_EQ(numeric::Ser1F1Peak(1, 5, 0.5), 0.0);
  EXPECT_TRUE(std::isnan(numeric::Ser1F1(1, 2, -1)));
}

// Where the chosen series has positive terms (x > 0 with a <= b - a, or
// Kummer's transformation for x < 0 with b > a > b - a) it is exact to rounding
// of some tens of terms. Where it alternates, cancellation costs the ratio
// of the largest term to the sum: e^|x| for small a, and up to 1e7 here for
// a = 58 > b with |x| <= 2, where those rows stop.
TEST(Hypergeometric, Hyper1F1AgainstBoost) {
  Accuracy pos("Hyper1F1 positive series"), alt("Hyper1F1 alternating, |x| <= 2");
  for (double a = 0.05; a < 60; a *= 1.9)
    for (double b = 0.07; b < 80; b *= 2.1)
      for (double x = -60; x <= 60; x += 0.77) {
        const bool positive = x > 0 ? a <= b - a : a > b - a && b > a;
        if (!positive && std::fabs(x) > 2) continue;
        const double want = bm::hypergeometric_1F1(a, b, x);
        (positive ? pos : alt).Add(numeric::Hyper1F1(a, b, x), want, Row("Hyper1F1", a, b, x));
      }
  pos.Check(1e-13);
  alt.Check(1e-8);
}

// Summed from its largest term: the start term carries five lnGammaF
// values, each good to about 2e-10 absolute.
TEST(Hypergeometric, Ser1F1AgainstBoost) {
  Accuracy acc("Ser1F1");
  for (double a = 0.1; a < 200; a *= 2.3)
    for (double b = 0.1; b < 200; b *= 2.7)
      for (double x = 0.01; x < 300; x *= 1.9)
        acc.Add(numeric::Ser1F1(a, b, x), bm::hypergeometric_1F1(a, b, x), Row("Ser1F1", a, b, x));
  acc.Check(2e-9);
}

}  // namespace
