// The noncentral t law: stated values, Boost.Math as the reference for the
// distribution function, tail, density and the law of |T|, AS 243, the
// derivatives against finite differences, the solvers by their round trips,
// and termination on special arguments.
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <boost/math/distributions/non_central_f.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "numeric/NoncentralT.h"
#include "numeric/NoncentralTDerivatives.h"
#include "numeric/NoncentralTSolvers.h"
#include "numeric/NormalIntegral.h"
#include "numeric/StudentT.h"
#include "numeric/detail/MonotoneRoot.h"
#include "tests/numeric/Accuracy.h"
#include "tests/support/Child.h"

namespace {

using numeric::INF;
using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

// ---------------------------------------------------------------------------
// Stated values.

TEST(NoncentralTValues, ReducesToTheCentralAndNormalLaws) {
  for (double df : {1.0, 4.0, 30.0}) {
    for (double t : {-3.0, -0.4, 0.0, 1.2, 7.0}) {
      EXPECT_NEAR(numeric::NctPdf(df, 0, t), numeric::TPdf(df, t), 1e-9 * numeric::TPdf(df, t));
      EXPECT_NEAR(numeric::NctCdf(df, 0, t), numeric::TCdf(df, t), 1e-15);
      EXPECT_NEAR(numeric::NctA(df, 0, std::fabs(t)), 1 - 2 * numeric::TTail(df, std::fabs(t)),
                  1e-14);
    }
    for (double delta : {-2.0, 0.5, 3.0}) {
      EXPECT_EQ(numeric::NctCdf(df, delta, 0), numeric::ZCdf(-delta));
      EXPECT_EQ(numeric::NctA(df, delta, 0), 0.0);
      for (double t : {-3.0, 0.7, 4.0}) {
        EXPECT_NEAR(numeric::NctCdf(df, delta, t) + numeric::NctTail(df, delta, t), 1.0, 4e-16);
        EXPECT_NEAR(
            numeric::NctA(df, delta, std::fabs(t)) + numeric::NctAc(df, delta, std::fabs(t)), 1.0,
            4e-16);
      }
    }
  }
  // At t = 0 both sides are normal probabilities, the small one too.
  EXPECT_EQ(numeric::NctTail(5, -30, 0), numeric::ZTail(30));
  EXPECT_EQ(numeric::NctCdf(5, 30, 0), numeric::ZCdf(-30));
  EXPECT_EQ(numeric::NctPdf(INF, 1.5, 0.3), numeric::ZPdf(0.3 - 1.5));
  EXPECT_EQ(numeric::NctCdf(INF, 1.5, 0.3), numeric::ZCdf(0.3 - 1.5));
  EXPECT_EQ(numeric::NctTail(INF, 1.5, 0.3), numeric::ZTail(0.3 - 1.5));
  EXPECT_TRUE(std::isnan(numeric::NctPdf(0, 1, 1)));
  EXPECT_TRUE(std::isnan(numeric::NctCdf(-1, 1, 1)));
  EXPECT_TRUE(std::isnan(numeric::NctA(5, 1, -1)));
  EXPECT_EQ(numeric::NctA(5, 1, INF), 1.0);
  EXPECT_EQ(numeric::NctAc(5, 1, INF), 0.0);
  EXPECT_EQ(numeric::NctCdf(5, 1, -INF), 0.0);
  EXPECT_EQ(numeric::NctTail(5, 1, -INF), 1.0);
  int fault = 7;
  EXPECT_EQ(numeric::AS243(0, 1, 1, fault), 0.0);
  EXPECT_EQ(fault, -1);
  EXPECT_EQ(numeric::MixHyp(3, 0), 0.0);
  EXPECT_NEAR(numeric::MixHyp(1, 1), -std::exp(-1.0), 1e-16);
  EXPECT_NEAR(numeric::c4(1), std::sqrt(2 / M_PI), 1e-10);
  // Below the normal-limit cases, c4 is the mean of a chi variable over its
  // root mean square: c4(2) = sqrt(pi)/2.
  EXPECT_NEAR(numeric::c4(2), std::sqrt(M_PI) / 2, 1e-10);
}

// a sinh(ab) - b cosh(ab) where the closed form cancels (a b small, a far
// from b) and where it does not. With a b large and a close to b both the
// closed form and the series cancel; that corner is left out.
TEST(NoncentralTValues, MixHypAgainstItsClosedForm) {
  const double cases[][2] = {{0.3, 2},     {2, 0.3}, {-1.5, 4}, {1e-4, 3},
                             {3e-3, 1e-2}, {20, 1},  {1, 650},  {-2, 300}};
  for (const auto& c : cases) {
    const long double a = c[0], b = c[1];
    const double want = static_cast<double>(a * std::sinh(a * b) - b * std::cosh(a * b));
    EXPECT_NEAR(numeric::MixHyp(c[0], c[1]) / want, 1.0, 1e-13) << c[0] << " " << c[1];
  }
  EXPECT_EQ(numeric::MixHyp(1, 800), -INF);  // -799 e^800 / 2 overflows
  EXPECT_EQ(numeric::MixHyp(-2, 400), -INF);
}

// ---------------------------------------------------------------------------
// Against Boost.Math.
//
// Where t and delta have the same sign (the near side of the law), the
// mixture's terms are all positive and the probabilities keep lnGammaF's
// accuracy, a few 1e-10 relative, down to the smallest tails. On the far
// side (t and delta of opposite signs) the terms of the smaller probability
// alternate in sign and cancel, in Boost's series as in ours: Boost is the
// reference there only to 1e-12 absolute, and the small far-side
// probabilities are checked against an independent long-double quadrature
// below.

const double kDfs[] = {1, 2.5, 6, 20, 150, 1e3};
const double kDeltas[] = {-12, -3, -0.5, 0.25, 1, 4, 9, 25, 40};
const double kTs[] = {-60, -8, -2, -0.3, 0.2, 1, 2.5, 6, 15, 45, 200};

TEST(NoncentralTAgainstBoost, DistributionFunctionAndTail) {
  // Below 1e-280 the intermediate terms reach the subnormal range; such
  // tails are compared absolutely.
  Accuracy nearSide("NctCdf, NctTail (near side)", 1e-280);
  Accuracy farSide("NctCdf, NctTail (far side, abs.)", 1.0);
  for (double df : kDfs) {
    for (double delta : kDeltas) {
      const bm::non_central_t_distribution<> ref(df, delta);
      for (double t : kTs) {
        const double cdf = bm::cdf(ref, t), tail = bm::cdf(bm::complement(ref, t));
        Accuracy& acc = t * delta >= 0 ? nearSide : farSide;
        acc.Add(numeric::NctCdf(df, delta, t), cdf, Row("NctCdf", df, delta, t));
        acc.Add(numeric::NctTail(df, delta, t), tail, Row("NctTail", df, delta, t));
      }
    }
  }
  nearSide.Check(1e-9);
  farSide.Check(1e-12);
}

// The far side by adaptive Gauss-Kronrod quadrature in long double over the
// scale S = sqrt(V/df): P(T >= t) = E[Q(t S + d)] and f(t) = E[S phi(t S + d)]
// for t > 0 and delta = -d < 0. A different rule and precision from the
// library's, so it checks the library's quadrature and its switch.
long double FarReference(double df, double d, double t, bool density) {
  auto f = [&](long double s) -> long double {
    if (s <= 0) return 0.0L;
    const long double v = df * s * s, h = df / 2.0L;
    const long double lnS = (h - 1) * std::log(v) - v / 2 - h * std::log(2.0L) - std::lgamma(h) +
                            std::log(2.0L * df * s);
    const long double z = t * s + d;
    const long double g = density ? s * std::exp(-z * z / 2) / std::sqrt(2 * M_PIl)
                                  : 0.5L * std::erfc(z / std::sqrt(2.0L));
    return g * std::exp(lnS);
  };
  const long double top = 1.0L + 60.0L / std::sqrt(static_cast<long double>(df));
  return boost::math::quadrature::gauss_kronrod<long double, 31>::integrate(f, 0.0L, top, 12,
                                                                            1e-17L);
}

TEST(NoncentralTFarSide, SmallProbabilitiesAgainstQuadrature) {
  Accuracy tail("far-side NctTail, NctCdf", 1e-300), pdf("far-side NctPdf", 1e-300);
  for (double df : {1.0, 3.0, 10.0, 50.0}) {
    for (double d : {2.0, 5.0, 8.0, 20.0, 30.0}) {
      for (double t : {0.5, 2.0, 6.0, 25.0, 100.0}) {
        const double want = static_cast<double>(FarReference(df, d, t, false));
        tail.Add(numeric::NctTail(df, -d, t), want, Row("NctTail", df, -d, t));
        tail.Add(numeric::NctCdf(df, d, -t), want, Row("NctCdf", df, d, -t));
        pdf.Add(numeric::NctPdf(df, -d, t), static_cast<double>(FarReference(df, d, t, true)),
                Row("NctPdf", df, -d, t));
      }
    }
  }
  // lnGammaF's error in the quadrature's constant, a few 1e-11.
  tail.Check(1e-9);
  pdf.Check(1e-9);
  // Beyond the reach of the series (delta^2/2 above 1e10) the far side
  // underflows to 0 rather than failing.
  EXPECT_EQ(numeric::NctTail(5, -2e5, 1), 0.0);
  EXPECT_EQ(numeric::NctPdf(5, -2e5, 1), 0.0);
}

// Noncentralities of a hundred and more: the walks from the Poisson mode
// take the terms near the peak only.
TEST(NoncentralTAgainstBoost, LargeNoncentralities) {
  Accuracy acc("NctCdf, NctTail, delta to 300", 1e-300);
  for (double df : {3.0, 25.0, 400.0}) {
    for (double delta : {60.0, 120.0, 300.0}) {
      const bm::non_central_t_distribution<> ref(df, delta);
      for (double f : {0.6, 0.9, 1.0, 1.1, 1.5}) {
        const double t = f * delta;
        acc.Add(numeric::NctCdf(df, delta, t), bm::cdf(ref, t), Row("NctCdf", df, delta, t));
        acc.Add(numeric::NctTail(df, delta, t), bm::cdf(bm::complement(ref, t)),
                Row("NctTail", df, delta, t));
      }
    }
  }
  // lnGammaF near 5e4 and the beta steps from it: 1e-8.
  acc.Check(1e-8);
  Accuracy abs("NctA, NctAc, NctPdf, delta to 300", 1e-300);
  for (double df : {3.0, 40.0}) {
    for (double delta : {60.0, 300.0}) {
      const bm::non_central_f_distribution<> f(1, df, delta * delta);
      const bm::non_central_t_distribution<> ref(df, delta);
      for (double r : {0.8, 1.0, 1.3}) {
        const double t = r * delta;
        abs.Add(numeric::NctA(df, delta, t), bm::cdf(f, t * t), Row("NctA", df, delta, t));
        abs.Add(numeric::NctAc(df, delta, t), bm::cdf(bm::complement(f, t * t)),
                Row("NctAc", df, delta, t));
        // Boost's density is sound above the mode (t >= delta).
        if (r >= 1.0)
          abs.Add(numeric::NctPdf(df, delta, t), bm::pdf(ref, t), Row("NctPdf", df, delta, t));
      }
    }
  }
  abs.Check(1e-8);
}

// Boost's density halves itself in part of the lower tail, so the reference
// is the derivative of its distribution function in long double (a
// five-point difference, good to about 1e-9 here).
TEST(NoncentralTAgainstBoost, DensityAgainstTheDerivativeOfTheDistribution) {
  Accuracy outward("NctPdf (near side)", 1e-300), forward("Nct_Pdf (near side)", 1e-300);
  for (double df : {1.0, 4.0, 20.0, 150.0}) {
    for (double delta : {0.25, 1.0, 4.0, 12.0}) {
      const bm::non_central_t_distribution<long double> ref(df, delta);
      for (double t : {0.1, 0.8, 2.0, 5.0, 14.0, 40.0}) {
        const long double h = 1e-4L * t;
        // The smaller of the two probabilities, differenced.
        const bool upper = t > delta;
        auto F = [&](long double x) {
          return upper ? -bm::cdf(bm::complement(ref, x)) : bm::cdf(ref, x);
        };
        const long double want =
            (F(t - 2 * h) - 8 * F(t - h) + 8 * F(t + h) - F(t + 2 * h)) / (12 * h);
        outward.Add(numeric::NctPdf(df, delta, t), static_cast<double>(want),
                    Row("NctPdf", df, delta, t));
        forward.Add(numeric::Nct_Pdf(df, delta, t), static_cast<double>(want),
                    Row("Nct_Pdf", df, delta, t));
        // The law of -T at -t is the same density.
        EXPECT_NEAR(numeric::NctPdf(df, -delta, -t), numeric::NctPdf(df, delta, t),
                    1e-15 * numeric::NctPdf(df, delta, t));
      }
    }
  }
  outward.Check(1e-8);
  forward.Check(1e-8);
}

// |T|^2 is noncentral F with 1 and df degrees of freedom and noncentrality
// delta^2.
TEST(NoncentralTAgainstBoost, LawOfTheAbsoluteValue) {
  Accuracy acc("NctA, NctAc", 1e-300);
  for (double df : {1.0, 3.0, 12.0, 80.0}) {
    for (double delta : {0.5, 2.0, 6.0, 15.0}) {
      const bm::non_central_f_distribution<> ref(1, df, delta * delta);
      for (double t : {0.05, 0.5, 1.5, 4.0, 10.0, 30.0}) {
        acc.Add(numeric::NctA(df, delta, t), bm::cdf(ref, t * t), Row("NctA", df, delta, t));
        acc.Add(numeric::NctAc(df, delta, t), bm::cdf(bm::complement(ref, t * t)),
                Row("NctAc", df, delta, t));
      }
    }
  }
  acc.Check(1e-8);
}

// AS 243 sums forward with a fixed error bound of 1e-10; its own bound
// plus IBeta's error is the agreement.
TEST(NoncentralTAgainstBoost, AS243AgreesWithTheOutwardSeries) {
  for (double df : {1.0, 5.0, 40.0}) {
    for (double delta : {-4.0, -1.0, 0.0, 0.7, 3.0, 8.0}) {
      for (double t : {-5.0, -1.0, 0.0, 0.5, 2.0, 9.0}) {
        int fault = 5;
        const double v = numeric::AS243(df, delta, t, fault);
        EXPECT_EQ(fault, 0) << df << " " << delta << " " << t;
        EXPECT_NEAR(v, numeric::NctCdf(df, delta, t), 1e-9) << df << " " << delta << " " << t;
      }
    }
  }
  // A noncentrality whose Poisson weights need more than 1000 terms.
  int fault = 0;
  (void)numeric::AS243(10, 60, 55, fault);
  EXPECT_EQ(fault, 1);
}

// ---------------------------------------------------------------------------
// Derivatives against central differences of the probabilities (step 1e-4,
// truncation error about 1e-8 relative), and the forward forms against the
// outward ones.

TEST(NoncentralTDerivatives, AgreeWithFiniteDifferences) {
  const double cases[][3] = {{5, 1.5, 2}, {10, 3, 2.5}, {3, 0.5, 1},   {20, 6, 5},
                             {1, 2, 3},   {50, 10, 12}, {8, 0.7, 1.3}, {2, 4, 0.8}};
  const double h = 1e-4;
  Accuracy first("first derivatives", 1e-3), second("second derivatives", 1e-2),
      forms("forward and outward forms", 1e-300);
  for (const auto& c : cases) {
    const double df = c[0], d = c[1], t = c[2], l = d * d;
    auto A = [&](double delta, double at) { return numeric::NctA(df, delta, at); };
    auto Al = [&](double lambda) { return numeric::NctA(df, std::sqrt(lambda), t); };
    const double hl = h * l;
    first.Add(numeric::d_NctA_dt(df, d, t), (A(d, t + h) - A(d, t - h)) / (2 * h),
              Row("d_NctA_dt", df, d, t));
    first.Add(numeric::d_NctA_dd(df, d, t), (A(d + h, t) - A(d - h, t)) / (2 * h),
              Row("d_NctA_dd", df, d, t));
    first.Add(numeric::_d_NctA_dl(df, l, t), (Al(l + hl) - Al(l - hl)) / (2 * hl),
              Row("_d_NctA_dl", df, l, t));
    first.Add(numeric::d_NctCdf_dd(df, d, t),
              (numeric::NctCdf(df, d + h, t) - numeric::NctCdf(df, d - h, t)) / (2 * h),
              Row("d_NctCdf_dd", df, d, t));
    first.Add(numeric::d_NctCdf_dd(df, -d, t),
              (numeric::NctCdf(df, -d + h, t) - numeric::NctCdf(df, -d - h, t)) / (2 * h),
              Row("d_NctCdf_dd", df, -d, t));
    second.Add(numeric::d2_NctA_dt2(df, d, t), (A(d, t + h) - 2 * A(d, t) + A(d, t - h)) / (h * h),
               Row("d2_NctA_dt2", df, d, t));
    second.Add(numeric::d2_NctA_dd2(df, d, t), (A(d + h, t) - 2 * A(d, t) + A(d - h, t)) / (h * h),
               Row("d2_NctA_dd2", df, d, t));
    second.Add(numeric::d2_NctA_dl2(df, l, t), (Al(l + hl) - 2 * Al(l) + Al(l - hl)) / (hl * hl),
               Row("d2_NctA_dl2", df, l, t));
    forms.Add(numeric::x_d2_NctA_dl2(df, l, t), numeric::d2_NctA_dl2(df, l, t),
              Row("x_d2_NctA_dl2", df, l, t));
    forms.Add(numeric::x_d2_NctA_dd2(df, d, t), numeric::d2_NctA_dd2(df, d, t),
              Row("x_d2_NctA_dd2", df, d, t));
    forms.Add(numeric::xxd_NctA_dd(df, d, t), numeric::d_NctA_dd(df, d, t),
              Row("xxd_NctA_dd", df, d, t));
  }
  // Differences of probabilities good to 1e-15: about 1e-11/h relative for
  // the first derivatives, 1e-15/h^2 for the second, plus the h^2 terms.
  first.Check(1e-7);
  second.Check(3e-4);
  forms.Check(1e-9);
}

TEST(NoncentralTDerivatives, ClosedFormsAtZeroNoncentrality) {
  for (double df : {2.0, 7.0}) {
    for (double t : {0.5, 2.0}) {
      // At delta = 0 the first delta-derivative vanishes and the lambda
      // derivatives are one-sided: compare with a forward difference.
      EXPECT_EQ(numeric::d_NctA_dd(df, 0, t), 0.0);
      const double h = 1e-6;
      const double fwd = (numeric::NctA(df, std::sqrt(h), t) - numeric::NctA(df, 0, t)) / h;
      EXPECT_NEAR(numeric::_d_NctA_dl(df, 0, t), fwd, 1e-5 * std::fabs(fwd));
      EXPECT_NEAR(numeric::d2_NctA_dd2(df, 0, t), 2 * numeric::_d_NctA_dl(df, 0, t), 1e-12);
      EXPECT_EQ(numeric::x_d2_NctA_dl2(df, 0, t), numeric::d2_NctA_dl2(df, 0, t));
      EXPECT_NEAR(numeric::x_d2_NctA_dd2(df, 0, t), numeric::d2_NctA_dd2(df, 0, t), 1e-12);
      // dNctCdf/d delta at 0: minus the density of Z/S at ... (1 - x)^h/sqrt(2 pi).
      const double fd = (numeric::NctCdf(df, 1e-5, t) - numeric::NctCdf(df, -1e-5, t)) / 2e-5;
      EXPECT_NEAR(numeric::d_NctCdf_dd(df, 0, t), fd, 1e-8);
    }
  }
  // The normal limit of the t derivatives: d/dt P(|Z + delta| <= t).
  EXPECT_NEAR(numeric::d_NctA_dt(INF, 1.2, 0.8),
              numeric::ZPdf(0.8 - 1.2) + numeric::ZPdf(0.8 + 1.2), 1e-9);
  EXPECT_NEAR(numeric::d_NctA_dd(INF, 1.2, 0.8),
              numeric::ZPdf(0.8 + 1.2) - numeric::ZPdf(0.8 - 1.2), 1e-15);
}

// ---------------------------------------------------------------------------
// Solvers: the returned noncentrality reproduces the target probability.

TEST(NoncentralTSolvers, NoncentralityReproducesTheTarget) {
  Accuracy one("Nct_Delta_ntb round trip (abs.)", 1.0),
      two("Nct_Delta_A_ntb round trip (abs.)", 1.0);
  for (double df : {2.0, 8.0, 60.0}) {
    // Negative and small t put the approximate start at or below 0.
    for (double t : {-4.0, -1.0, 0.0, 0.3, 1.7, 5.0}) {
      for (double beta : {0.001, 0.05, 0.2, 0.5, 0.8, 0.95, 0.999}) {
        const double d = numeric::Nct_Delta_ntb(df, t, beta);
        ASSERT_TRUE(std::isfinite(d)) << df << " " << t << " " << beta;
        one.Add(numeric::NctCdf(df, d, t), beta, Row("Nct_Delta_ntb", df, t, beta));
      }
    }
    for (double t : {0.5, 2.0, 4.0}) {
      for (double beta : {0.01, 0.1, 0.3, 0.5}) {
        const double d = numeric::Nct_Delta_A_ntb(df, t, beta);
        if (numeric::NctA(df, 0, t) < beta) {
          EXPECT_EQ(d, 0.0) << df << " " << t << " " << beta;
          continue;
        }
        two.Add(numeric::NctA(df, d, t), beta, Row("Nct_Delta_A_ntb", df, t, beta));
      }
    }
  }
  // Bisection to the last double, and Newton steps until they stop moving.
  one.Check(1e-12);
  two.Check(1e-12);
  EXPECT_EQ(numeric::Nct_Delta_ntb(5, 1, 0), INF);
  EXPECT_EQ(numeric::Nct_Delta_ntb(5, 1, 1), -INF);
  EXPECT_TRUE(std::isnan(numeric::Nct_Delta_ntb(5, 1, 1.5)));
  EXPECT_EQ(numeric::Nct_Delta_A_ntb(5, 0.5, 0.9), 0.0);
  // The forms from alpha use the one- and two-sided critical values.
  EXPECT_EQ(numeric::Nct_Delta_nab(9, 0.05, 0.2),
            numeric::Nct_Delta_ntb(9, numeric::TUprPct(9, 0.05), 0.2));
  EXPECT_EQ(numeric::Nct_Delta_A_nab(9, 0.05, 0.2),
            numeric::Nct_Delta_A_ntb(9, numeric::TUprPct(9, 0.025), 0.2));
}

// With df = 1e-300 the bracket of Nct_Delta_A_ntb doubles up to the reach of
// the series, [131072, 262144]. The curvature at the top is NaN at once and
// sends the search to bisection; at the bottom the series' weights are
// subnormal and would walk to the sweep cap (0.25 s a call) for a NaN that
// changes nothing. The last step of the solver is run here with the same
// functions, counting where the curvature is asked for.
TEST(NoncentralTSolvers, ABracketEndingBeyondTheSeriesSkipsTheCurvatureBelow) {
  const double df = 1e-300, t = 0.5;
  std::vector<double> asked;
  const double got = numeric::detail::NewtonDecreasing(
      [&](double d) { return numeric::NctA(df, d, t); },
      [&](double d) { return numeric::d_NctA_dd(df, d, t); },
      [&](double d) {
        asked.push_back(d);
        return numeric::d2_NctA_dd2(df, d, t);
      },
      5e-324, 131072.0, 262144.0);
  EXPECT_EQ(asked, std::vector<double>{262144.0});
  EXPECT_TRUE(std::isnan(got));
  // The solver's answers there stay those of bisection: NaN.
  for (double beta : {5e-324, 1e-300}) {
    for (double tt : {0.5, 1.0, 1.5, 3.0}) {
      EXPECT_TRUE(std::isnan(numeric::Nct_Delta_A_ntb(df, tt, beta))) << tt << " " << beta;
    }
  }
}

// The normal approximations close in as df grows.
TEST(NoncentralTSolvers, ApproximationsApproachTheLaw) {
  for (double delta : {0.5, 2.0, 5.0}) {
    for (double t : {0.0, 2.0, 6.0}) {
      EXPECT_NEAR(numeric::Nct_App_Cdf(400, delta, t), numeric::NctCdf(400, delta, t), 2e-3);
      EXPECT_NEAR(numeric::Nct_App_Cdf(400, delta, t) + numeric::Nct_App_Tail(400, delta, t), 1.0,
                  1e-15);
    }
  }
  const double d = numeric::Nct_App_Delta_ntb(400, 2.0, 0.3);
  EXPECT_NEAR(numeric::Nct_App_Cdf(400, d, 2.0), 0.3, 1e-12);
  EXPECT_NEAR(d, numeric::Nct_Delta_ntb(400, 2.0, 0.3), 2e-2);
  EXPECT_EQ(numeric::Nct_App_Delta_nab(9, 0.05, 0.2),
            numeric::Nct_App_Delta_ntb(9, numeric::TUprPct(9, 0.05), 0.2));
}

// ---------------------------------------------------------------------------
// Termination over special arguments, in a child with a time limit.

const double kSpecial[] = {NAN,   INFINITY, -INFINITY, 0.0,  -0.0, 5e-324, -5e-324, 1e-300,
                           1e300, -1e300,   1.0,       -1.0, 0.5,  2.0,    DBL_MAX, DBL_MIN,
                           1e-17, -7.0,     3e4,       2e5,  -2e5, 150.0};

TEST(NoncentralTTermination, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        volatile double sink = 0;
        for (double a : kSpecial) {
          sink = sink + numeric::c4(a);
          for (double b : kSpecial) {
            sink = sink + numeric::MixHyp(a, b);
            for (double c : kSpecial) {
              int fault = 0;
              sink = sink + numeric::NctPdf(a, b, c) + numeric::Nct_Pdf(a, b, c) +
                     numeric::NctCdf(a, b, c) + numeric::NctTail(a, b, c) +
                     numeric::AS243(a, b, c, fault) + numeric::NctA(a, b, c) +
                     numeric::NctAc(a, b, c) + numeric::NctCdfSum(a, b, c) +
                     numeric::NctTailSum(a, b, c) + numeric::NctASum(a, b, c) +
                     numeric::NctAcSum(a, b, c) + numeric::d_NctA_dt(a, b, c) +
                     numeric::d2_NctA_dt2(a, b, c) + numeric::d_NctA_dd(a, b, c) +
                     numeric::_d_NctA_dl(a, b, c) + numeric::d2_NctA_dl2(a, b, c) +
                     numeric::d2_NctA_dd2(a, b, c) + numeric::x_d2_NctA_dl2(a, b, c) +
                     numeric::x_d2_NctA_dd2(a, b, c) + numeric::xxd_NctA_dd(a, b, c) +
                     numeric::d_NctCdf_dd(a, b, c) + numeric::Nct_App_Cdf(a, b, c) +
                     numeric::Nct_App_Tail(a, b, c) + numeric::Nct_App_Delta_ntb(a, b, c) +
                     numeric::Nct_App_Delta_nab(a, b, c);
            }
          }
        }
        // The solvers call the series many times each; a smaller set of
        // arguments covers their branches.
        const double few[] = {NAN, INFINITY, -INFINITY, 0.0, 1e-300, 1e300, -1.0, 0.5, 2.0, 1.0};
        for (double a : few) {
          for (double b : few) {
            for (double c : few) {
              sink = sink + numeric::Nct_Delta_ntb(a, b, c) + numeric::Nct_Delta_nab(a, b, c) +
                     numeric::Nct_Delta_A_ntb(a, b, c) + numeric::Nct_Delta_A_nab(a, b, c);
            }
          }
        }
        (void)sink;
      },
      240000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

}  // namespace
