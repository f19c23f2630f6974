// Student's t law.
#include "numeric/StudentT.h"

#include <cfloat>
#include <cmath>

#include <boost/math/distributions/students_t.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "numeric/NormalIntegral.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(StudentT, StatedValues) {
  for (double df : {0.3, 1.0, 7.0, 1e6, numeric::INF}) {
    EXPECT_EQ(numeric::TTail(df, 0), 0.5) << df;
    EXPECT_EQ(numeric::TCdf(df, 0), 0.5) << df;
    EXPECT_TRUE(std::isnan(numeric::TTail(df, numeric::NaN)));
    EXPECT_EQ(numeric::TTail(df, numeric::INF), 0.0);
    EXPECT_EQ(numeric::TTail(df, -numeric::INF), 1.0);
    EXPECT_EQ(numeric::TUprPct(df, 0), numeric::INF);
    EXPECT_EQ(numeric::TUprPct(df, 1), -numeric::INF);
    EXPECT_EQ(numeric::TUprPct(df, 0.5), 0.0);
    EXPECT_TRUE(std::isnan(numeric::TUprPct(df, 1.2)));
    EXPECT_TRUE(std::isnan(numeric::TUprPct(df, -0.2)));
  }
  EXPECT_EQ(numeric::TTail(numeric::INF, 1.96), numeric::ZTail(1.96));
  // The Cauchy law, with lnGammaF's accuracy.
  EXPECT_NEAR(numeric::TCdf(1, 1), 0.75, 1e-12);
  EXPECT_NEAR(numeric::TTail(1, -1), 0.75, 1e-12);
  EXPECT_NEAR(numeric::TUprPct(1, 0.25), 1.0, 1e-11);
  EXPECT_NEAR(numeric::TPdf(1, 0), 1 / M_PI, 1e-12);
  EXPECT_TRUE(std::isnan(numeric::TCdf(-2, 1)));
  EXPECT_TRUE(std::isnan(numeric::TCdf(0, 1)));
}

// Degrees of freedom from 0.1 to 1e12 and t from 1e-8 to 1e30 on both sides.
// The smaller of the two tails is the one the functions compute directly
// (the other is 1/2 + a share of the incomplete beta) and is compared
// relatively. Up to df = 1e5 IBeta carries lnGammaF's error (2e-10, three
// times); from there on the log-beta comes from Stirling's series and the
// error falls to the long-double rounding of terms of size df.
TEST(StudentT, TailsAgainstBoost) {
  Accuracy small("TTail/TCdf df <= 1e5"), large("TTail/TCdf df > 1e5");
  Accuracy pdf("TPdf", DBL_MIN / DBL_EPSILON);
  for (double df : {0.1, 0.5, 1.0, 2.0, 3.0, 4.5, 10.0, 30.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                    1e9, 1e10, 1e12, 1e15}) {
    const bm::students_t_distribution<double> law(df);
    Accuracy& acc = df <= 1e5 ? small : large;
    for (double a = 1e-8; a < 1e30; a *= 2.7) {
      if (df <= 2 && a > 1e25) continue;  // Boost's own tail underflows there
      for (double t : {a, -a}) {
        const double upper = bm::cdf(bm::complement(law, t)), lower = bm::cdf(law, t);
        if (std::fmin(upper, lower) < DBL_MIN) continue;
        if (upper <= lower) {
          acc.Add(numeric::TTail(df, t), upper, Row("TTail", df, t));
          acc.Add(numeric::TCdf(df, -t), upper, Row("TCdf", df, -t));
        } else {
          acc.Add(numeric::TCdf(df, t), lower, Row("TCdf", df, t));
        }
        pdf.Add(numeric::TPdf(df, t), bm::pdf(law, t), Row("TPdf", df, t));
      }
    }
  }
  small.Check(1e-9);
  large.Check(1e-10);
  pdf.Check(1e-9);
}

// The point inherits the tail's relative error divided by
// t pdf(t)/tail, which for heavy tails (df < 1) is about df: the tolerance
// widens to 1e-8 there.
TEST(StudentT, UpperPercentagePointAgainstBoost) {
  Accuracy acc("TUprPct");
  for (double df : {0.3, 1.0, 1.5, 2.0, 2.2, 5.0, 12.0, 50.0, 400.0, 1e4, 1e6, 1e9}) {
    const bm::students_t_distribution<double> law(df);
    for (double alpha = 1e-12; alpha < 1; alpha *= 3.1) {
      for (double side : {alpha, 1 - alpha}) {
        const double want = bm::quantile(bm::complement(law, side));
        if (!std::isfinite(want) || std::fabs(want) > 1e300) continue;
        acc.Add(numeric::TUprPct(df, side), want, Row("TUprPct", df, side));
      }
    }
  }
  acc.Check(1e-8);
  // Heavy tails put the point beyond the double range, or just inside it.
  EXPECT_EQ(numeric::TUprPct(0.01, 1e-12), numeric::INF);
  EXPECT_EQ(numeric::TUprPct(0.9, 1e-300), numeric::INF);
  const struct {
    double df, alpha;
  } nearTop[] = {{0.05, 2.4e-16}, {0.3, 1e-92}, {0.9, 1e-270}, {1.3, 1e-300}};
  for (const auto& c : nearTop) {
    const double t = numeric::TUprPct(c.df, c.alpha);
    EXPECT_GT(t, 1e150) << c.df;
    EXPECT_LT(t, numeric::INF) << c.df;
    EXPECT_NEAR(numeric::TTail(c.df, t) / c.alpha, 1.0, 1e-12) << c.df;
  }
}

}  // namespace
