#include "numeric/NoncentralChiSquare.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/non_central_chi_squared.hpp>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/IncompleteGamma.h"
#include "tests/numeric/Accuracy.h"
#include "tests/support/Child.h"

namespace {

namespace bm = boost::math;
using Ncx2 = bm::non_central_chi_squared;

// The incomplete gamma values underneath carry lnGamma's relative accuracy
// of about 1e-10 in their prefactor; the sums keep it, and small
// probabilities keep it relatively as long as they are summed directly.
constexpr double kProbTol = 5e-9;

using tesra_test::Accuracy;
using tesra_test::Row;

const std::vector<double> kDfs = {0.5, 1, 2, 3.5, 10, 50, 200};
const std::vector<double> kLambdas = {0, 0.01, 0.5, 1, 4, 20, 100, 300};
// Points spread around the mean df + lambda, from the far lower tail to the
// far upper tail.
const std::vector<double> kScales = {0.02, 0.1, 0.4, 0.7, 1, 1.3, 2, 3};

TEST(NCX2Accuracy, CdfTailAndPdfAgainstBoost) {
  Accuracy cdf("NCX2Cdf"), tail("NCX2Tail"), pdf("NCX2Pdf");
  for (double df : kDfs) {
    for (double lambda : kLambdas) {
      const Ncx2 d(df, lambda);
      for (double s : kScales) {
        const double x = s * (df + lambda);
        const double c = bm::cdf(d, x), q = bm::cdf(bm::complement(d, x));
        // Each side is compared where it is the directly summed, smaller
        // probability, or not so small that its complement's rounding
        // dominates.
        if (c > 1e-300 && (c < 0.5 || q > 1e-3))
          cdf.Add(numeric::NCX2Cdf(df, lambda, x), c, Row("NCX2Cdf", df, lambda, x));
        if (q > 1e-300 && (q < 0.5 || c > 1e-3))
          tail.Add(numeric::NCX2Tail(df, lambda, x), q, Row("NCX2Tail", df, lambda, x));
        const double p = bm::pdf(d, x);
        if (p > 1e-300) pdf.Add(numeric::NCX2Pdf(df, lambda, x), p, Row("NCX2Pdf", df, lambda, x));
      }
    }
  }
  for (const Accuracy* a : {&cdf, &tail, &pdf}) a->Check(kProbTol);
}

TEST(NCX2Accuracy, PlainSeriesAgreeWithTheOutwardSums) {
  Accuracy cdf("NCX2__Cdf"), pdf("NCX2__Pdf");
  for (double df : kDfs) {
    for (double lambda : {0.5, 20.0, 300.0, 2000.0}) {
      for (double s : {0.3, 1.0, 2.0}) {
        const double x = s * (df + lambda);
        cdf.Add(numeric::NCX2__Cdf(df, lambda, x), numeric::NCX2Cdf(df, lambda, x),
                Row("NCX2__Cdf", df, lambda, x));
        pdf.Add(numeric::NCX2__Pdf(df, lambda, x), numeric::NCX2Pdf(df, lambda, x),
                Row("NCX2__Pdf", df, lambda, x));
      }
    }
  }
  // The forward sums compute each term from its own lnGamma values, with
  // their absolute error near 1e-10, where the outward sums step by ratios.
  cdf.Check(kProbTol);
  pdf.Check(1e-9);
}

TEST(NCX2Accuracy, LargeNoncentrality) {
  // Thousands of Poisson terms around the mode; the walk starts there.
  Accuracy cdf("NCX2Cdf large");
  for (double lambda : {1e4, 1e5}) {
    const double sd = std::sqrt(2 * (1 + 2 * lambda));
    const Ncx2 d(3, lambda);
    for (double z : {-3.0, -1.0, 0.5, 2.0}) {
      const double x = 3 + lambda + z * sd;
      cdf.Add(z < 0 ? numeric::NCX2Cdf(3, lambda, x) : numeric::NCX2Tail(3, lambda, x),
              z < 0 ? bm::cdf(d, x) : bm::cdf(bm::complement(d, x)),
              Row(z < 0 ? "NCX2Cdf" : "NCX2Tail", 3, lambda, x));
    }
  }
  // lnGamma of arguments near 5e4 has an absolute rounding near 1e-11.
  cdf.Check(1e-8);
  // Beyond the series limit the normal approximation answers; near the
  // mean X is nearly normal with variance 2 (df + 2 lambda).
  const double lambda = 1e12, x = lambda + 1e6;
  EXPECT_DOUBLE_EQ(numeric::NCX2Cdf(4, lambda, x), numeric::NCX2_App_Cdf(4, lambda, x));
  EXPECT_NEAR(numeric::NCX2Cdf(4, lambda, x),
              0.5 + 0.5 * std::erf((1e6 - 4) / std::sqrt(2 * (4 + 2 * lambda)) / std::sqrt(2.0)),
              1e-6);
}

TEST(NCX2Identities, CentralCaseComplementAndLimits) {
  for (double df : kDfs) {
    for (double x : {0.1, 1.0, 7.0, 40.0}) {
      EXPECT_NEAR(numeric::NCX2Cdf(df, 0, x), numeric::GammaP(df / 2, x / 2), 1e-15);
      for (double lambda : kLambdas) {
        EXPECT_NEAR(numeric::NCX2Cdf(df, lambda, x) + numeric::NCX2Tail(df, lambda, x), 1, 2e-15)
            << df << " " << lambda << " " << x;
      }
    }
  }
  struct Case {
    const char* what;
    double got, want;
  };
  const Case cases[] = {
      {"Cdf(x=0)", numeric::NCX2Cdf(3, 2, 0), 0},
      {"Tail(x=0)", numeric::NCX2Tail(3, 2, 0), 1},
      {"Cdf(x=inf)", numeric::NCX2Cdf(3, 2, INFINITY), 1},
      {"Pdf(2,l,0)", numeric::NCX2Pdf(2, 3, 0), std::exp(-1.5) / 2},
      {"Pdf(1,l,0)", numeric::NCX2Pdf(1, 3, 0), INFINITY},
      {"Pdf(3,l,0)", numeric::NCX2Pdf(3, 3, 0), 0},
      {"__Pdf(2,l,0)", numeric::NCX2__Pdf(2, 3, 0), std::exp(-1.5) / 2},
      {"Pdf(x<0)", numeric::NCX2Pdf(3, 3, -1), 0},
      {"UprPct(alpha=0)", numeric::NCX2UprPct(3, 2, 0), INFINITY},
      {"UprPct(alpha=1)", numeric::NCX2UprPct(3, 2, 1), 0},
      {"dx2(2,l,0)", numeric::d2_NCX2_dx2(2, 3, 0), std::exp(-1.5) * 0.5 / 4},
      {"dx2(4,l,0)", numeric::d2_NCX2_dx2(4, 3, 0), std::exp(-1.5) / 4},
      {"dx2(6,l,0)", numeric::d2_NCX2_dx2(6, 3, 0), 0},
      {"Lambda(central below beta)", numeric::NCX2_Lambda_nxb(4, 2, 0.9), 0},
      {"NormalArea(a,a)", numeric::NormalArea(0.3, 0.3), 0},
      {"NormalArea(-inf,0)", numeric::NormalArea(-INFINITY, 0), 0.5},
      {"NormalArea(-inf,inf)", numeric::NormalArea(-INFINITY, INFINITY), 1},
      {"NormalAreaC(1,inf)", numeric::NormalAreaC(1, INFINITY),
       0.5 + 0.5 * std::erf(1 / std::sqrt(2.0))},
      // df = 0: an atom e^-m at 0 and a continuous part.
      {"Cdf(0,2,1e-300)", numeric::NCX2Cdf(0, 2, 1e-300), std::exp(-1.0)},
  };
  for (const Case& c : cases) {
    if (std::isinf(c.want)) {
      EXPECT_EQ(c.got, c.want) << c.what;
    } else {
      EXPECT_NEAR(c.got, c.want, 1e-14 + 1e-14 * std::fabs(c.want)) << c.what;
    }
  }
  const double nan = NAN;
  for (double v :
       {numeric::NCX2UprPct(3, 2, 1.5), numeric::NCX2UprPct(3, 2, -0.1), numeric::NCX2Cdf(-1, 2, 3),
        numeric::NCX2Cdf(nan, 2, 3), numeric::NCX2Tail(3, nan, 3), numeric::NCX2Pdf(3, 2, nan),
        numeric::NCX2_Lambda_nxb(3, 0, 0.5), numeric::NCX2_Lambda_nxb(3, 2, 1.5),
        numeric::NormalArea(nan, 1)}) {
    EXPECT_TRUE(std::isnan(v)) << v;
  }
}

// The derivative of f at t by central differences of steps h and h/2 with
// Richardson's extrapolation: truncation O(h^4).
template <class F>
double Derivative(F f, double t, double h) {
  const double d1 = (f(t + h) - f(t - h)) / (2 * h);
  const double d2 = (f(t + h / 2) - f(t - h / 2)) / h;
  return (4 * d2 - d1) / 3;
}

TEST(NCX2Derivatives, AgainstDifferencesAndEachOther) {
  for (double df : {1.0, 3.0, 10.0}) {
    for (double lambda : {0.5, 5.0, 60.0}) {
      for (double s : {0.3, 1.0, 1.8}) {
        const double x = s * (df + lambda);
        // Steps of 1e-2 relative leave a truncation near 1e-8 relative; the
        // values differenced carry about 1e-10 relative, which the step
        // magnifies to some 1e-8 of the derivative.
        const double dl = 1e-2 * lambda, dx = 1e-2 * x;
        auto cdf = [&](double l) { return numeric::NCX2Cdf(df, l, x); };
        auto dcdf = [&](double l) { return numeric::d_NCX2_dl(df, l, x); };
        auto pdf = [&](double v) { return numeric::NCX2Pdf(df, lambda, v); };
        const double a = numeric::d_NCX2_dl(df, lambda, x);
        EXPECT_NEAR(a, Derivative(cdf, lambda, dl), 1e-6 * std::fabs(a) + 1e-14)
            << df << " " << lambda << " " << x;
        // Each term of the forward form comes from its own logarithms.
        EXPECT_NEAR(numeric::dNCX2dl(df, lambda, x), a, 1e-9 * std::fabs(a));
        const double b = numeric::d2_NCX2_dl2(df, lambda, x);
        EXPECT_NEAR(b, Derivative(dcdf, lambda, dl), 1e-6 * std::fabs(b) + 1e-14)
            << df << " " << lambda << " " << x;
        EXPECT_NEAR(numeric::xxd2_NCX2_dl2(df, lambda, x), b, 1e-12 * std::fabs(b) + 1e-300);
        const double g = numeric::d2_NCX2_dx2(df, lambda, x);
        EXPECT_NEAR(g, Derivative(pdf, x, dx), 1e-6 * std::fabs(g) + 1e-14)
            << df << " " << lambda << " " << x;
      }
    }
  }
}

TEST(NCX2Solvers, PercentagePointAndNoncentralityAgainstBoost) {
  Accuracy pct("NCX2UprPct"), lam("NCX2_Lambda_nxb");
  for (double df : {1.0, 2.0, 5.0, 40.0}) {
    for (double lambda : {0.0, 0.3, 3.0, 30.0, 250.0}) {
      const Ncx2 d(df, lambda);
      for (double alpha : {1e-8, 0.01, 0.05, 0.5, 0.9, 0.999}) {
        const double x = numeric::NCX2UprPct(df, lambda, alpha);
        if (lambda > 0) {
          pct.Add(x, bm::quantile(bm::complement(d, alpha)), Row("NCX2UprPct", df, lambda, alpha));
        }
        // The defining property, independent of any reference.
        EXPECT_NEAR(numeric::NCX2Tail(df, lambda, x), alpha, 1e-9 * alpha)
            << df << " " << lambda << " " << alpha;
      }
    }
    for (double x : {1.0, 10.0, 100.0}) {
      for (double beta : {0.001, 0.1, 0.5, 0.9}) {
        if (numeric::GammaP(df / 2, x / 2) <= beta) continue;
        const double l = numeric::NCX2_Lambda_nxb(df, x, beta);
        lam.Add(l, Ncx2::find_non_centrality(df, x, beta), Row("NCX2_Lambda_nxb", df, x, beta));
        EXPECT_NEAR(numeric::NCX2Cdf(df, l, x), beta, 1e-9 * beta) << df << " " << x << " " << beta;
      }
    }
  }
  // Boost's root finders stop at their own tolerances; the round trips
  // above are the sharper check.
  pct.Check(1e-8);
  lam.Check(1e-7);
  // Lambda for x the central 5% point: beta = 0.1 means 90% power.
  const double x05 = numeric::GammaUprPct(0.05, 2.5, 0.5);
  EXPECT_EQ(numeric::NCX2_Lambda_nab(5, 0.05, 0.1), numeric::NCX2_Lambda_nxb(5, x05, 0.1));
}

// NCX2UprPct's Newton search starts from the normal approximation; before,
// it started from a bracket about the mean. Both end where a step no longer
// moves on, so they must agree to within the band of x over which the
// computed tail equals alpha to its rounding: 1e-15 relative, widened where
// the tail's rounding spans more than that. That rounding is a few ulp (of 1
// below the mean, where the tail is 1 - P(X <= x), and of alpha above it)
// and, at large noncentralities, the jitter of the series between
// neighbouring doubles (some 2e-13 at lambda = 1000), measured here.
struct PctRow {
  double df, lambda, alpha, x;
};
// The search from the mean, as it answered before the start moved.
const PctRow kPctFromTheMean[] = {
    {1, 0.5, 0.999, 2.5898064337735839e-06}, {1, 0.5, 0.9, 0.026010615780141539},
    {1, 0.5, 0.5, 0.73217683763433161},      {1, 0.5, 0.1, 4.0311824802620473},
    {1, 0.5, 0.001, 14.427266727212352},     {1, 0.5, 1e-09, 44.956004481668359},
    {1, 4, 0.999, 8.5755219459085488e-05},   {1, 4, 0.9, 0.54165343909260955},
    {1, 4, 0.5, 4.0003174519453983},         {1, 4, 0.1, 10.768583072494707},
    {1, 4, 0.001, 25.910464932778552},       {1, 4, 1e-09, 63.964917049306187},
    {1, 100, 0.999, 47.744889582966799},     {1, 100, 0.9, 76.011343104836712},
    {1, 100, 0.5, 100.00000000145668},       {1, 100, 0.1, 127.27340572527825},
    {1, 100, 0.001, 171.35418182897504},     {1, 100, 1e-09, 255.92982928911874},
    {1, 1000, 0.999, 814.10608397843146},    {1, 1000, 0.9, 920.58993669945437},
    {1, 1000, 0.5, 1000.0000000133664},      {1, 1000, 0.1, 1082.6948121303362},
    {1, 1000, 0.001, 1204.9929874331119},    {1, 1000, 1e-09, 1415.3083116584148},
    {1, 10000, 0.999, 9391.5030744831674},   {1, 10000, 0.9, 9745.3320613271026},
    {1, 10000, 0.5, 10000.00000004673},      {1, 10000, 0.1, 10257.952687502864},
    {1, 10000, 0.001, 10627.59599692847},    {1, 10000, 1e-09, 11235.535091984417},
    {5, 0.5, 0.999, 0.23228368821077222},    {5, 0.5, 0.9, 1.7775343784409681},
    {5, 0.5, 0.5, 4.7942017705777111},       {5, 0.5, 0.1, 10.145187518904624},
    {5, 0.5, 0.001, 22.40442403459091},      {5, 0.5, 1e-09, 54.787159206666914},
    {5, 4, 0.999, 0.46051924519505211},      {5, 4, 0.9, 3.2707434564446465},
    {5, 4, 0.5, 8.1221666003256114},         {5, 4, 0.1, 15.874182541069919},
    {5, 4, 0.001, 32.057872499549489},       {5, 4, 1e-09, 71.332112686657084},
    {5, 100, 0.999, 51.063713068753927},     {5, 100, 0.9, 79.751855795403443},
    {5, 100, 0.5, 104.00657458492532},       {5, 100, 0.1, 131.52453242065613},
    {5, 100, 0.001, 175.92049583690417},     {5, 100, 1e-09, 260.94491436208932},
    {5, 1000, 0.999, 817.90475559477932},    {5, 1000, 0.9, 924.50848889240262},
    {5, 1000, 0.5, 1004.0006657479954},      {5, 1000, 0.1, 1086.7754055244257},
    {5, 1000, 0.001, 1209.182907412184},     {5, 1000, 1e-09, 1419.6661674820998},
    {5, 10000, 0.999, 9395.440694106519},    {5, 10000, 0.9, 9749.3063884887761},
    {5, 10000, 0.5, 10004.000066705205},     {5, 10000, 0.1, 10261.97827471231},
    {5, 10000, 0.001, 10631.657237276257},   {5, 10000, 1e-09, 11239.652778492102},
    {30, 0.5, 0.999, 11.782107328299315},    {30, 0.5, 0.9, 20.943564115049924},
    {30, 0.5, 0.5, 29.825295299771561},      {30, 0.5, 0.1, 40.925535454050696},
    {30, 0.5, 0.001, 60.691148681713344},    {30, 0.5, 1e-09, 103.36262229657146},
    {30, 4, 0.999, 13.197179019443817},      {30, 4, 0.9, 23.40603732394516},
    {30, 4, 0.5, 33.265172615508092},        {30, 4, 0.1, 45.540781670689292},
    {30, 4, 0.001, 67.290785659078807},      {30, 4, 1e-09, 113.87486825955824},
    {30, 100, 0.999, 71.99750287940536},     {30, 100, 0.9, 103.18713395368765},
    {30, 100, 0.5, 129.0424259930534},       {30, 100, 0.1, 158.04351378119947},
    {30, 100, 0.001, 204.36465975300209},    {30, 100, 1e-09, 292.150739750794},
    {30, 1000, 0.999, 841.65140870443486},   {30, 1000, 0.9, 949.00129999218439},
    {30, 1000, 0.5, 1029.0047670743957},     {30, 1000, 0.1, 1112.277330518484},
    {30, 1000, 0.001, 1235.3659774931109},   {30, 1000, 1e-09, 1446.8959701955444},
    {30, 10000, 0.999, 9420.0509619869426},  {30, 10000, 0.9, 9774.1459916574622},
    {30, 10000, 0.5, 10029.000482709282},    {30, 10000, 0.1, 10287.138137136159},
    {30, 10000, 0.001, 10657.039854539764},  {30, 10000, 1e-09, 11265.388067433476},
};

TEST(NCX2Solvers, PercentagePointAsFromTheMean) {
  Accuracy acc("NCX2UprPct against the old start");
  for (const PctRow& r : kPctFromTheMean) {
    const double x = numeric::NCX2UprPct(r.df, r.lambda, r.alpha);
    acc.Add(x, r.x, Row("NCX2UprPct", r.df, r.lambda, r.alpha));
    // The largest distance from alpha of the tail at the 33 doubles about
    // the old answer, over the density: half the width of the flat band.
    double jitter = 0, v = r.x;
    for (int i = 0; i < 16; ++i) v = std::nextafter(v, 0.0);
    for (int i = 0; i <= 32; ++i, v = std::nextafter(v, INFINITY)) {
      jitter = std::fmax(jitter, std::fabs(numeric::NCX2Tail(r.df, r.lambda, v) - r.alpha));
    }
    const double ulps = 4 * DBL_EPSILON * (r.x < r.df + r.lambda ? 1 : r.alpha);
    const double band = 2 * (jitter + ulps) / numeric::NCX2Pdf(r.df, r.lambda, r.x);
    EXPECT_NEAR(x, r.x, 1e-15 * r.x + band) << r.df << " " << r.lambda << " " << r.alpha;
  }
  // Reported, not checked: the band sets the bound above.
  acc.Check(INFINITY);
}

TEST(NCX2Approximations, CloseToTheExactLawAndCloserForLargeMeans) {
  // The cube-root normal approximation matches two moments of a scaled
  // central law to the noncentral one, so the skewness it misses leaves an
  // error of order 1 / sqrt(df + lambda).
  for (double df : {2.0, 10.0, 100.0}) {
    for (double lambda : {1.0, 10.0, 100.0, 1000.0}) {
      const double bound = 0.07 / std::sqrt(df + lambda);
      for (double alpha : {0.01, 0.5, 0.95}) {
        const double x = numeric::NCX2UprPct(df, lambda, alpha);
        EXPECT_NEAR(numeric::NCX2_App_Tail(df, lambda, x), alpha, bound) << df << " " << lambda;
        EXPECT_NEAR(numeric::NCX2_App_Cdf(df, lambda, x) + numeric::NCX2_App_Tail(df, lambda, x), 1,
                    1e-15);
        const double app = numeric::NCX2_App_UprPct(df, lambda, alpha);
        EXPECT_NEAR(numeric::NCX2Tail(df, lambda, app), alpha, bound) << df << " " << lambda;
      }
    }
  }
}

TEST(NormalArea, IntervalsOfTheStandardNormal) {
  EXPECT_NEAR(numeric::NormalArea(-1.96, 1.96), 0.9500042097035591, 1e-12);
  struct Interval {
    double a, b;
  };
  const Interval intervals[] = {{-1, 2}, {0.5, 0.6}, {-3, -2}, {2, 1}, {4, 9}, {-0.1, 0.1}};
  for (const Interval& i : intervals) {
    const double lo = std::fmin(i.a, i.b), hi = std::fmax(i.a, i.b);
    const double want = 0.5 * (std::erfc(lo / std::sqrt(2.0)) - std::erfc(hi / std::sqrt(2.0)));
    EXPECT_NEAR(numeric::NormalArea(i.a, i.b), want, 1e-9 * want) << i.a << " " << i.b;
    EXPECT_NEAR(numeric::NormalAreaC(i.a, i.b), 1 - want, 1e-9 * want + 1e-15) << i.a << " " << i.b;
  }
}

// Far in the tails the incomplete gamma value at the Poisson mode underflows
// while the mixture does not: its terms that matter lie far from the mode.
// mpmath values in ncx2_far_tail_data.csv, which make_ncx2_far_tail_data.py
// writes, grouped by region.
TEST(NCX2Accuracy, FarTailsAgainstMpmath) {
  std::ifstream in(std::string(TESRA_TEST_DATA_DIR) + "/ncx2_far_tail_data.csv");
  ASSERT_TRUE(in) << "ncx2_far_tail_data.csv";
  Accuracy acc("NCX2 far tails and normal areas");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string group, fn, cell;
    std::getline(fields, group, ',');
    std::getline(fields, fn, ',');
    double v[4];
    for (double& d : v) {
      std::getline(fields, cell, ',');
      d = std::stod(cell);
    }
    double got = NAN;
    if (fn == "NCX2Cdf") got = numeric::NCX2Cdf(v[0], v[1], v[2]);
    if (fn == "NCX2Tail") got = numeric::NCX2Tail(v[0], v[1], v[2]);
    if (fn == "NormalArea") got = numeric::NormalArea(v[0], v[1]);
    if (fn == "NormalAreaC") got = numeric::NormalAreaC(v[0], v[1]);
    acc.Add(got, v[3], group + ": " + Row(fn.c_str(), v[0], v[1], v[2]));
    ++rows;
  }
  ASSERT_GT(rows, 0);
  // As kProbTol: lnGamma's error in the prefactors, which the few terms
  // near the peak of the mixture keep relatively.
  acc.Check(kProbTol);
}

// ---------------------------------------------------------------------------
// Termination over special arguments, in a child with a time limit.

TEST(NCX2Termination, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        const double special[] = {NAN,    INFINITY, -INFINITY, 0.0,    -0.0, 5e-324,
                                  1e-300, -1e-300,  1e300,     -1e300, 1.0,  -1.0,
                                  0.5,    2.0,      4.0,       1e9,    1e13, DBL_MAX};
        volatile double sink = 0;
        for (double a : special) {
          for (double b : special) {
            sink = sink + numeric::NormalArea(a, b) + numeric::NormalAreaC(a, b);
            for (double c : special) {
              sink = sink + numeric::NCX2Cdf(a, b, c) + numeric::NCX2Tail(a, b, c) +
                     numeric::NCX2Pdf(a, b, c) + numeric::NCX2__Cdf(a, b, c) +
                     numeric::NCX2__Pdf(a, b, c) + numeric::NCX2UprPct(a, b, c) +
                     numeric::NCX2_Lambda_nxb(a, b, c) + numeric::NCX2_Lambda_nab(a, b, c) +
                     numeric::NCX2_App_Cdf(a, b, c) + numeric::NCX2_App_Tail(a, b, c) +
                     numeric::NCX2_App_UprPct(a, b, c) + numeric::d_NCX2_dl(a, b, c) +
                     numeric::dNCX2dl(a, b, c) + numeric::d2_NCX2_dl2(a, b, c) +
                     numeric::xxd2_NCX2_dl2(a, b, c) + numeric::d2_NCX2_dx2(a, b, c);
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
