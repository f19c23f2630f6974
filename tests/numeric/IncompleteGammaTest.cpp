// The incomplete gamma functions, the gamma densities and percentage points.
#include "numeric/IncompleteGamma.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <boost/math/distributions/gamma.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(IncompleteGamma, StatedValues) {
  for (double x : {1e-10, 0.3, 1.0, 2.5, 10.0, 40.0}) {
    EXPECT_NEAR(numeric::GammaP(1, x), -std::expm1(-x), 1e-12 * -std::expm1(-x)) << x;
    EXPECT_EQ(numeric::GammaP(0, x), 1.0);
    EXPECT_EQ(numeric::GammaQ(0, x), 0.0);
  }
  for (double a : {0.5, 1.0, 7.0}) {
    EXPECT_EQ(numeric::GammaQ(a, 0), 1.0);
    EXPECT_EQ(numeric::GammaP(a, 0), 0.0);
    EXPECT_EQ(numeric::GammaP(a, numeric::INF), 1.0);
    EXPECT_EQ(numeric::GammaUprPct(0, a, 2.0), numeric::INF);
    EXPECT_EQ(numeric::GammaUprPct(1, a, 2.0), 0.0);
  }
  EXPECT_EQ(numeric::GammaPdf(0, 0.5, 1), 0.0);
  EXPECT_EQ(numeric::GamPdf(0, 0.5, 1), numeric::INF);
  EXPECT_EQ(numeric::GamPdf(0, 1, 2), 0.5);
  EXPECT_EQ(numeric::GamPdf(0, 3, 2), 0.0);
  EXPECT_EQ(numeric::GamPdf(-1, 3, 2), 0.0);
  EXPECT_NEAR(numeric::GammaUprPct(0.5, 1, 1), std::log(2.0), 1e-12);
  EXPECT_TRUE(std::isnan(numeric::GammaUprPct(1.5, 2, 1)));
  EXPECT_TRUE(std::isnan(numeric::GammaUprPct(-0.5, 2, 1)));
  EXPECT_TRUE(std::isnan(numeric::GammaP(-1, 2)));
}

// Shapes from 1e-3 to 1e6 through the series and the fraction. The smaller
// of P and Q is computed directly and compared relatively; the larger is
// 1 - the smaller and compared absolutely.
//
// The prefactor e^-x x^a / Gamma(a) is exp(a ln x - x - lnGammaF(a)): its
// relative error is lnGammaF's absolute error (a few 1e-13 measured, 2e-10
// allowed) plus the rounding of terms as large as a ln a, so the tolerance
// grows with the shape: 3e-10 up to a = 1e3 and 5e-9 up to 1e6, where
// 20 eps a ln a is 3e-9.
TEST(IncompleteGamma, PAndQAgainstBoost) {
  struct Group {
    const char* name;
    double aLo, aHi, tol;
  } groups[] = {{"GammaP/Q small shape", 1e-3, 1.0, 2e-10},
                {"GammaP/Q moderate shape", 1.0, 1e3, 3e-10},
                {"GammaP/Q large shape", 1e3, 1e6, 5e-9}};
  for (const Group& g : groups) {
    Accuracy rel(g.name), abs(std::string(g.name) + " (complement)", 1.0);
    for (double a = g.aLo; a <= g.aHi; a *= 3.7) {
      const double sd = std::sqrt(a);
      for (double dz = -30; dz <= 30; dz += 0.75) {
        const double x = a + dz * sd;
        if (x <= 0) continue;
        const double p = bm::gamma_p(a, x), q = bm::gamma_q(a, x);
        if (p < DBL_MIN || q < DBL_MIN) continue;
        const bool pSmall = p < q;
        rel.Add(pSmall ? numeric::GammaP(a, x) : numeric::GammaQ(a, x), pSmall ? p : q,
                Row(pSmall ? "GammaP" : "GammaQ", a, x));
        abs.Add(pSmall ? numeric::GammaQ(a, x) : numeric::GammaP(a, x), pSmall ? q : p,
                Row(pSmall ? "GammaQ" : "GammaP", a, x));
      }
    }
    rel.Check(g.tol);
    abs.Check(g.tol);
  }
}

// Shapes from 1.5e6 to 1e15 (the uniform asymptotic expansion and Stirling's
// series), against mpmath values in large_shape_data.csv, which
// make_large_shape_data.py writes: Boost.Math's series give up or lose digits
// there. The expansion's first omitted term is below 1e-16 of the result;
// what remains is the rounding of the exponent a (lambda - 1 - ln lambda),
// up to about 450 in the far tails, to a few eps: 4e-13 relative.
TEST(IncompleteGamma, LargeShapesAgainstReferenceData) {
  std::ifstream in(std::string(TESRA_TEST_DATA_DIR) + "/large_shape_data.csv");
  ASSERT_TRUE(in) << "large_shape_data.csv";
  Accuracy pq("GammaP/Q asymptotic shape"), pdf("GamPdf/GammaPdf asymptotic shape");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string fn, a, x, v;
    std::getline(row, fn, ',');
    std::getline(row, a, ',');
    std::getline(row, x, ',');
    std::getline(row, v);
    const double A = std::strtod(a.c_str(), nullptr), X = std::strtod(x.c_str(), nullptr);
    const double want = std::strtod(v.c_str(), nullptr);
    if (fn == "GammaP") pq.Add(numeric::GammaP(A, X), want, Row("GammaP", A, X));
    if (fn == "GammaQ") pq.Add(numeric::GammaQ(A, X), want, Row("GammaQ", A, X));
    if (fn == "GamPdf") {
      pdf.Add(numeric::GamPdf(X, A, 1.0), want, Row("GamPdf", X, A, 1.0));
      pdf.Add(numeric::GammaPdf(X, A, 1.0), want, Row("GammaPdf", X, A, 1.0));
    }
  }
  pq.Check(4e-13);
  pdf.Check(4e-13);
}

TEST(IncompleteGamma, DensitiesAgainstBoost) {
  Accuracy rate("GammaPdf"), scale("GamPdf");
  for (double a : {0.2, 1.0, 2.5, 30.0, 700.0, 1e5}) {
    const double sd = std::sqrt(a);
    for (double dz = -5; dz <= 20; dz += 0.5) {
      const double y = a + dz * sd;
      if (y <= 0) continue;
      for (double r : {0.25, 3.0}) {
        const bm::gamma_distribution<double> law(a, 1 / r);
        rate.Add(numeric::GammaPdf(y / r, a, r), bm::pdf(law, y / r), Row("GammaPdf", y / r, a, r));
        scale.Add(numeric::GamPdf(y / r, a, 1 / r), bm::pdf(law, y / r),
                  Row("GamPdf", y / r, a, 1 / r));
      }
    }
  }
  // lnGammaF's error and the rounding of a ln y, about 1e-9 at a = 1e5.
  rate.Check(3e-9);
  scale.Check(3e-9);
}

// Newton steps stop where the double arithmetic stops making progress, so
// the point is as good as Q near it: its relative error is Q's relative error
// times Q/(x pdf(x)), at most about 1/a deep in the upper tail. For alpha near
// 1 the point solves 1 - Q = P = 1 - alpha, and Q's rounding of eps becomes a
// relative error of eps/((1 - alpha) a) in x; rows are kept where that bound
// is below 1e-9, and the rest are checked against it.
TEST(IncompleteGamma, PercentagePointsAgainstBoost) {
  Accuracy acc("GammaUprPct / GamUprPct");
  double worstConditioned = 0.0;
  for (double a : {0.05, 0.5, 1.0, 1.7, 4.0, 25.0, 300.0, 5e3, 1e6}) {
    for (double alpha = 1e-14; alpha < 1.0; alpha *= 4.3) {
      for (double side : {alpha, 1.0 - alpha}) {
        const double want = bm::gamma_q_inv(a, side);
        if (want < DBL_MIN) continue;
        const double bound = side > 0.5 ? DBL_EPSILON / ((1.0 - side) * std::fmin(a, 1.0)) : 0.0;
        const double got = numeric::GammaUprPct(side, a, 2.0);
        if (bound > 1e-9) {
          worstConditioned = std::fmax(worstConditioned, std::fabs(got * 2.0 / want - 1.0) / bound);
          continue;
        }
        acc.Add(got, want / 2.0, Row("GammaUprPct", side, a, 2.0));
        acc.Add(numeric::GamUprPct(side, a, 2.0), want * 2.0, Row("GamUprPct", side, a, 2.0));
      }
    }
  }
  acc.Check(2e-9);
  std::printf("[ accuracy ] GammaUprPct ill-conditioned rows: worst error %.2f of the bound\n",
              worstConditioned);
  EXPECT_LE(worstConditioned, 10.0);
  // Tiny shapes put the point below the double range: the bracket halves to 0.
  EXPECT_EQ(numeric::GammaUprPct(0.9, 1e-3, 1.0), 0.0);
}

// Huge shapes: the series would take O(sqrt(a)) terms and never end near
// a = 1e300; the asymptotic forms answer at once.
TEST(IncompleteGamma, HugeShapes) {
  EXPECT_NEAR(numeric::GammaP(1e300, 1e300), 0.5, 1e-15);
  EXPECT_EQ(numeric::GammaP(1e300, 1e299), 0.0);
  EXPECT_EQ(numeric::GammaQ(1e300, 1e301), 0.0);
  EXPECT_NEAR(numeric::GammaUprPct(0.5, 1e300, 1.0) / 1e300, 1.0, 1e-15);
  EXPECT_NEAR(numeric::GammaUprPct(1e-12, 1e16, 1.0), 1e16 + 7.034484 * 1e8, 1e3);
}

}  // namespace
