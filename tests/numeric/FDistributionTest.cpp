// The F law.
#include "numeric/FDistribution.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <boost/math/distributions/fisher_f.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(FDistribution, StatedValues) {
  for (double df2 : {0.5, 3.0, 40.0}) {
    EXPECT_EQ(numeric::FPdf(2, df2, 0), 1.0);
    EXPECT_EQ(numeric::FPdf(1, df2, 0), numeric::INF);
    EXPECT_EQ(numeric::FPdf(4, df2, 0), 0.0);
    EXPECT_EQ(numeric::FPdf(4, df2, -1), 0.0);
    for (double df1 : {0.7, 2.0, 9.0}) {
      EXPECT_EQ(numeric::FTail(df1, df2, 0), 1.0);
      EXPECT_EQ(numeric::FCdf(df1, df2, 0), 0.0);
      EXPECT_EQ(numeric::FTail(df1, df2, numeric::INF), 0.0);
      EXPECT_EQ(numeric::FCdf(df1, df2, numeric::INF), 1.0);
      EXPECT_EQ(numeric::FUprPct(df1, df2, 1), 0.0);
      EXPECT_EQ(numeric::FUprPct(df1, df2, 0), numeric::INF);
      EXPECT_TRUE(std::isnan(numeric::FUprPct(df1, df2, 1.5)));
    }
  }
  EXPECT_NEAR(numeric::FTail(2, 2, 1), 0.5, 1e-15);
  EXPECT_NEAR(numeric::FUprPct(2, 2, 0.5), 1.0, 1e-14);
  EXPECT_TRUE(std::isnan(numeric::FCdf(-1, 2, 1)));
  EXPECT_TRUE(std::isnan(numeric::FCdf(1, numeric::INF, 1)));
}

// Both tails through the incomplete beta with both of its arguments formed
// as quotients; the smaller tail is compared relatively. Tolerances as for
// IBeta: lnGammaF's error up to 1e5 degrees of freedom, long-double rounding
// beyond.
TEST(FDistribution, TailsAgainstBoost) {
  Accuracy acc("FTail/FCdf"), pdf("FPdf", DBL_MIN / DBL_EPSILON);
  const double dfs[] = {0.5, 1.0, 2.0, 3.0, 7.5, 20.0, 120.0, 1e3, 3e4, 1e6, 1e8};
  for (double df1 : dfs)
    for (double df2 : dfs) {
      const bm::fisher_f_distribution<double> law(df1, df2);
      for (double x = 1e-12; x < 1e12; x *= 2.3) {
        const double upper = bm::cdf(bm::complement(law, x)), lower = bm::cdf(law, x);
        if (std::fmin(upper, lower) < DBL_MIN) continue;
        if (upper <= lower)
          acc.Add(numeric::FTail(df1, df2, x), upper, Row("FTail", df1, df2, x));
        else
          acc.Add(numeric::FCdf(df1, df2, x), lower, Row("FCdf", df1, df2, x));
        pdf.Add(numeric::FPdf(df1, df2, x), bm::pdf(law, x), Row("FPdf", df1, df2, x));
      }
    }
  acc.Check(1e-9);
  pdf.Check(1e-9);
}

// Checked in probability space: Boost.Math's own F quantile is off by 2e-5
// at alpha = 1e-12 for df = (2, 2), where the exact point is 1/alpha - 1.
// The point is good when the reference law gives it the asked tail (or, for
// alpha above 1/2, the asked lower area 1 - alpha, so that rounding near 1
// does not hide errors); FTail's own accuracy bounds that at about 1e-9.
// Near alpha = 1 the tail itself resolves only eps absolutely, which the
// floor of the lower-side figures allows for.
TEST(FDistribution, UpperPercentagePointAgainstBoost) {
  Accuracy acc("FUprPct (as upper tail)"), lower("FUprPct (as lower area)", 1e-7);
  const double dfs[] = {0.8, 1.0, 2.0, 3.0, 6.0, 25.0, 300.0, 1e5};
  for (double df1 : dfs)
    for (double df2 : dfs) {
      const bm::fisher_f_distribution<double> law(df1, df2);
      for (double alpha = 1e-12; alpha < 1; alpha *= 5.3) {
        for (double side : {alpha, 1 - alpha}) {
          const double x = numeric::FUprPct(df1, df2, side);
          if (!(x > DBL_MIN && x < 1e300)) {
            ADD_FAILURE() << "FUprPct(" << df1 << ", " << df2 << ", " << side << ") = " << x;
            continue;
          }
          if (side <= 0.5)
            acc.Add(bm::cdf(bm::complement(law, x)), side, Row("FUprPct", df1, df2, side));
          else
            lower.Add(bm::cdf(law, x), 1 - side, Row("FUprPct", df1, df2, side));
        }
      }
    }
  acc.Check(2e-9);
  lower.Check(2e-9);
  EXPECT_NEAR(numeric::FUprPct(2, 2, 1e-12), 1e12 - 1, 1e-3);
}

// Far points have closed forms for two numerator degrees of freedom:
// FTail(2, 1, x) = (1 + 2x)^(-1/2) and FTail(2, 2, x) = 1/(1 + x). Near the top
// of the double range the start from the far tail's leading term must not
// overflow before the point does.
TEST(FDistribution, FarPointsNearTheTopOfTheRange) {
  for (double alpha : {1e-3, 1e-40, 1e-100, 6.2e-155}) {
    const double want = 0.5 / alpha / alpha - 0.5;  // alpha^2 alone would underflow
    EXPECT_NEAR(numeric::FUprPct(2, 1, alpha) / want, 1.0, 1e-12) << alpha;
  }
  EXPECT_EQ(numeric::FUprPct(2, 1, 1e-155), numeric::INF);
  for (double alpha : {1e-30, 1e-200, 1e-307}) {
    const double want = 1 / alpha - 1;
    EXPECT_NEAR(numeric::FUprPct(2, 2, alpha) / want, 1.0, 1e-12) << alpha;
  }
}

}  // namespace
