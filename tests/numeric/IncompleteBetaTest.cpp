// The regularized incomplete beta function.
#include "numeric/IncompleteBeta.h"

#include <cfloat>
#include <cmath>

#include <boost/math/special_functions/beta.hpp>
#include <gtest/gtest.h>

#include "numeric/Constants.h"
#include "tests/numeric/Accuracy.h"

namespace {

using tesra_test::Accuracy;
using tesra_test::Row;
namespace bm = boost::math;

TEST(IncompleteBeta, StatedValues) {
  EXPECT_NEAR(numeric::IBeta(0.5, 2, 2), 0.5, 1e-15);
  for (double x : {1e-300, 0.01, 0.3, 0.5, 0.77, 0.999})
    EXPECT_NEAR(numeric::IBeta(x, 1, 1), x, 1e-14 * x);
  for (double a : {0.5, 3.0})
    for (double b : {0.5, 7.0}) {
      EXPECT_EQ(numeric::IBeta(-1, a, b), 0.0);
      EXPECT_EQ(numeric::IBeta(0, a, b), 0.0);
      EXPECT_EQ(numeric::IBeta(1, a, b), 1.0);
      EXPECT_EQ(numeric::IBeta(2, a, b), 1.0);
    }
  EXPECT_TRUE(std::isnan(numeric::IBeta(0.5, 0, 1)));
  EXPECT_TRUE(std::isnan(numeric::IBeta(0.5, 1, -2)));
  EXPECT_TRUE(std::isnan(numeric::IBeta(numeric::NaN, 1, 2)));
}

// The symmetry I_x(a, b) = 1 - I_(1-x)(b, a), which the reflection relies on.
TEST(IncompleteBeta, Symmetry) {
  for (double a : {0.3, 2.0, 45.0})
    for (double b : {0.7, 5.0, 300.0})
      for (double x : {0.01, 0.2, 0.5, 0.9}) {
        EXPECT_NEAR(numeric::IBeta(x, a, b) + numeric::IBeta(1 - x, b, a), 1.0, 1e-12)
            << a << " " << b << " " << x;
      }
}

// The fraction's result carries the prefactor x^a (1-x)^b / (a B(a, b)) with
// three lnGammaF values (about 2e-10 each in the worst case) and the
// rounding of a ln x + b ln(1 - x) - lnB, terms as large as (a + b) ln(a + b)
// eps; the fraction itself runs in extended precision. From 1e5 on lnBeta
// comes from Stirling's series in extended precision, and what remains is
// the long-double rounding of terms of size (a + b), 1e-10 at 1e9 (Boost.Math
// computes in long double too). The directly computed
// side is compared relatively, every value also absolutely.
TEST(IncompleteBeta, AgainstBoost) {
  struct Group {
    const char* name;
    double lo, hi, tol;
  } groups[] = {{"IBeta small parameters", 0.01, 1.0, 3e-10},
                {"IBeta moderate parameters", 1.0, 300.0, 6e-10},
                {"IBeta large parameters", 300.0, 1e5, 3e-9},
                {"IBeta huge parameters", 1e5, 1e9, 3e-10}};
  for (const Group& g : groups) {
    Accuracy rel(g.name), abs(std::string(g.name) + " (absolute)", 1.0);
    for (double a = g.lo; a <= g.hi; a *= 2.9)
      for (double b = g.lo; b <= g.hi; b *= 3.3) {
        // x around the mean, in units of the standard deviation, and near 0.
        const double mean = a / (a + b), sd = std::sqrt(a * b / ((a + b) * (a + b) * (a + b + 1)));
        for (double dz = -20; dz <= 20; dz += 0.5) {
          const double x = mean + dz * sd;
          if (x <= 0 || x >= 1) continue;
          const double want = bm::ibeta(a, b, x), wantC = bm::ibetac(a, b, x);
          if (want < DBL_MIN || wantC < DBL_MIN) continue;
          const bool direct = x < (a + 1) / (a + b + 2);
          const double got = numeric::IBeta(x, a, b);
          abs.Add(got, want, Row("IBeta", x, a, b));
          if (direct) {
            rel.Add(got, want, Row("IBeta", x, a, b));
          } else if (x >= 0.5) {
            // IBeta returns 1 - (the fraction) here, so the small upper side
            // is read through the mirror, with 1 - x exact.
            rel.Add(numeric::IBeta(1 - x, b, a), wantC, Row("IBeta", 1 - x, b, a));
          }
        }
      }
    rel.Check(g.tol);
    abs.Check(g.tol);
  }
}

}  // namespace
