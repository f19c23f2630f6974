#include "numeric/Elliptic.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/special_functions/ellint_3.hpp>
#include <boost/math/special_functions/ellint_rc.hpp>
#include <boost/math/special_functions/ellint_rd.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/ellint_rj.hpp>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/numeric/Accuracy.h"
#include "tests/support/Child.h"

namespace {

namespace bm = boost::math;

const double kPi = 3.141592653589793;

// ---------------------------------------------------------------------------
// Accuracy against Boost.Math over grids. Each grid reports its maximum and
// RMS relative error and the worst row (tests/numeric/Accuracy.h), and must
// stay below a tolerance justified where it is used.

using tesra_test::Accuracy;

std::string Args(std::initializer_list<double> vs) {
  std::string s = "(";
  for (double v : vs) s += Accuracy::Format(v) + ",";
  s.back() = ')';
  return s;
}

// Magnitudes from tiny to huge, each limit well inside the functions' range.
const std::vector<double> kCarlsonGrid = {0,   1e-150, 1e-20, 1e-5, 0.01, 0.3, 1,
                                          1.5, 7,      100,   1e6,  1e20, 1e90};

// The duplication ends with a relative spread below ERRTOL (at most 0.0012),
// where the truncated series leaves an error near ERRTOL^6 / 4 < 1e-18; what
// remains is rounding in the duplication steps and the series, a few ulp.
// R_J also sums one R_C per step.
constexpr double kCarlsonTol = 4e-15;

TEST(CarlsonAccuracy, RfRdRcAgainstBoost) {
  Accuracy rf("CarlRf"), rd("CarlRd"), rc("CarlRc");
  for (double x : kCarlsonGrid) {
    for (double y : kCarlsonGrid) {
      if (y != 0) {
        rc.Add(numeric::CarlRc(x, y), bm::ellint_rc(x, y), Args({x, y}));
        rc.Add(numeric::CarlRc(x, -y), bm::ellint_rc(x, -y), Args({x, -y}));
      }
      for (double z : kCarlsonGrid) {
        if ((x == 0) + (y == 0) + (z == 0) <= 1) {
          rf.Add(numeric::CarlRf(x, y, z), bm::ellint_rf(x, y, z), Args({x, y, z}));
        }
        if (x + y > 0 && z > 0 && z < 1e90 && x < 1e90 && y < 1e90) {
          rd.Add(numeric::CarlRd(x, y, z), bm::ellint_rd(x, y, z), Args({x, y, z}));
        }
      }
    }
  }
  for (const Accuracy* s : {&rf, &rd, &rc}) s->Check(kCarlsonTol);
}

TEST(CarlsonAccuracy, RjAgainstBoostForBothSignsOfP) {
  // R_J's limits are 2e-100 .. 2e99, so the grid stops short of them.
  const std::vector<double> grid = {0, 1e-40, 1e-5, 0.2, 1, 3, 50, 1e8, 1e40};
  const std::vector<double> ps = {1e-40, 1e-5, 0.5, 1, 2, 1e3, 1e40};
  Accuracy pos("CarlRj p > 0"), neg("CarlRj p < 0");
  for (double x : grid) {
    for (double y : grid) {
      for (double z : grid) {
        if ((x == 0) + (y == 0) + (z == 0) > 1) continue;
        for (double p : ps) {
          pos.Add(numeric::CarlRj(x, y, z, p), bm::ellint_rj(x, y, z, p), Args({x, y, z, p}));
          // The principal value suffers cancellation when it passes near
          // zero; compare it only on moderate arguments.
          if (x < 1e8 && y < 1e8 && z < 1e8 && p < 1e3 && p > 1e-5 && x * y * z != 0) {
            neg.Add(numeric::CarlRj(x, y, z, -p), bm::ellint_rj(x, y, z, -p), Args({x, y, z, -p}));
          }
        }
      }
    }
  }
  pos.Check(kCarlsonTol);
  // The principal value adds R_C and R_F terms to a scaled R_J; their
  // rounding adds up to some ten ulp.
  neg.Check(4e-14);
}

// Amplitudes inside one quarter turn and beyond, moduli up to (nearly) 1.
const std::vector<double> kPhis = {-2.9, -1.2, -0.3, 0,   1e-8, 0.1,   0.7, 1.2,
                                   1.5,  1.57, 2.0,  3.5, 7.9,  -10.4, 40};
const std::vector<double> kKs = {0, 1e-6, 0.1, 0.5, 0.8, 0.95, 0.999, -0.7};

// F and E combine one or two Carlson values (E by a difference, which
// loses a few bits where the two terms are close: large amplitude, k near 1)
// and the rounding of sin, cos and the reduction of phi by multiples of pi.
constexpr double kLegendreTol = 2e-14;

TEST(LegendreAccuracy, FirstAndSecondKindAgainstBoost) {
  Accuracy f("EllF"), e("EllE"), kc("EllK"), ec{"EllE complete"};
  for (double k : kKs) {
    kc.Add(numeric::EllK(k), bm::ellint_1(k), Args({k}));
    ec.Add(numeric::EllE(k), bm::ellint_2(k), Args({k}));
    for (double phi : kPhis) {
      f.Add(numeric::EllF(phi, k), bm::ellint_1(k, phi), Args({phi, k}));
      e.Add(numeric::EllE(phi, k), bm::ellint_2(k, phi), Args({phi, k}));
    }
  }
  for (const Accuracy* s : {&f, &e, &kc, &ec}) s->Check(kLegendreTol);
}

TEST(LegendreAccuracy, ThirdKindAgainstBoostWithOppositeSignOfN) {
  // Boost integrates 1 / (1 - n sin^2); the library 1 / (1 + n sin^2).
  const std::vector<double> ns = {-0.99, -0.9, -0.5, -0.1, 0, 0.3, 1, 5, 100};
  Accuracy pi("EllPi"), pc("EllPi complete");
  for (double k : kKs) {
    for (double n : ns) {
      pc.Add(numeric::EllPi(n, k), bm::ellint_3(k, -n), Args({n, k}));
      for (double phi : kPhis) {
        pi.Add(numeric::EllPi(phi, n, k), bm::ellint_3(k, -n, phi), Args({phi, n, k}));
      }
    }
  }
  // n near -1 makes R_J large against R_F; the difference loses bits.
  pi.Check(1e-13);
  pc.Check(1e-13);
}

TEST(LegendreAccuracy, ThirdKindPrincipalValue) {
  // n < -1: the integrand has a pole inside (0, pi/2) and the complete
  // integral is a principal value.
  Accuracy pv("EllPi n < -1");
  for (double k : {0.0, 0.3, 0.8}) {
    for (double n : {-1.5, -4.0, -50.0}) {
      // Boost's complete form stops at the pole; the principal value is
      // K(k) - Pi(k^2 / -n, k) in Boost's convention (DLMF 19.6.5).
      pv.Add(numeric::EllPi(n, k), bm::ellint_1(k) - bm::ellint_3(k, k * k / -n), Args({n, k}));
      for (double phi : {0.1, 0.3, 1.4}) {
        // Amplitudes below the pole at sin^2 = -1/n only.
        if (std::sin(phi) * std::sin(phi) * -n < 1) {
          pv.Add(numeric::EllPi(phi, n, k), bm::ellint_3(k, -n, phi), Args({phi, n, k}));
        }
      }
    }
  }
  pv.Check(1e-13);
}

// ---------------------------------------------------------------------------
// Exact and documented values.

TEST(EllipticValues, SpecialPoints) {
  const double nan = NAN;
  struct Case {
    const char* what;
    double got, want;
  };
  const Case cases[] = {
      {"Rf(1,1,1)", numeric::CarlRf(1, 1, 1), 1},
      {"Rc(1,1)", numeric::CarlRc(1, 1), 1},
      {"Rd(1,1,1)", numeric::CarlRd(1, 1, 1), 1},
      {"Rj(1,1,1,1)", numeric::CarlRj(1, 1, 1, 1), 1},
      // R_F(0, 1, 2) is the lemniscate constant over sqrt(2) (DLMF 19.20.2).
      {"Rf(0,1,2)", numeric::CarlRf(0, 1, 2), 1.3110287771460599},
      {"Rc(0,1/4)", numeric::CarlRc(0, 0.25), kPi},
      {"Rc(9/4,2)", numeric::CarlRc(2.25, 2), std::log(2.0)},
      {"K(0)", numeric::EllK(0), kPi / 2},
      {"E(0)", numeric::EllE(0), kPi / 2},
      {"F(0.8,0)", numeric::EllF(0.8, 0), 0.8},
      {"E(0.8,0)", numeric::EllE(0.8, 0), 0.8},
      {"Pi(0,0)", numeric::EllPi(0, 0), kPi / 2},
      // With k = 0: Pi(n, 0) = pi / (2 sqrt(1 + n)).
      {"Pi(3,0)", numeric::EllPi(3, 0), kPi / 4},
      {"Pi(pi/2,3,0)", numeric::EllPi(kPi / 2, 3, 0), kPi / 4},
      {"E(1)", numeric::EllE(1), 1},
      {"E(-1)", numeric::EllE(-1), 1},
      {"K(1)", numeric::EllK(1), INFINITY},
      // F(phi, 1) = atanh(sin phi).
      {"F(1,1)", numeric::EllF(1, 1), std::atanh(std::sin(1.0))},
      // Beyond a quarter turn the integrals keep growing.
      {"F(pi,0.5)", numeric::EllF(kPi, 0.5), 2 * numeric::EllK(0.5)},
      {"E(-3pi/2,0.5)", numeric::EllE(-1.5 * kPi, 0.5), -3 * numeric::EllE(0.5)},
      {"Rf(-1,1,1)", numeric::CarlRf(-1, 1, 1), nan},
      {"Rf(0,0,1)", numeric::CarlRf(0, 0, 1), nan},
      {"Rd(1,1,0)", numeric::CarlRd(1, 1, 0), nan},
      {"Rc(1,0)", numeric::CarlRc(1, 0), nan},
      {"Rj(1,1,1,0)", numeric::CarlRj(1, 1, 1, 0), nan},
      {"Rj(1,1,1,3e99)", numeric::CarlRj(1, 1, 1, 3e99), nan},
      {"Rd(1,1,1e197)", numeric::CarlRd(1, 1, 1e197), nan},
      {"Rf(inf,1,1)", numeric::CarlRf(INFINITY, 1, 1), nan},
      {"Rc(nan,1)", numeric::CarlRc(nan, 1), nan},
      {"K(1.5)", numeric::EllK(1.5), nan},
      {"F(inf,0.5)", numeric::EllF(INFINITY, 0.5), nan},
      {"Pi(-1,0.5)", numeric::EllPi(-1, 0.5), nan},
  };
  for (const Case& c : cases) {
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
    } else if (std::isinf(c.want)) {
      EXPECT_EQ(c.got, c.want) << c.what;
    } else {
      EXPECT_NEAR(c.got, c.want, 4e-16 * std::fabs(c.want)) << c.what;
    }
  }
}

TEST(EllipticValues, LargestAcceptedArgumentsStayFinite) {
  EXPECT_TRUE(std::isfinite(numeric::CarlRf(DBL_MAX / 5, DBL_MAX / 5, DBL_MAX / 5)));
  EXPECT_TRUE(std::isfinite(numeric::CarlRf(0, 5 * DBL_MIN, DBL_MAX / 5)));
  EXPECT_TRUE(std::isfinite(numeric::CarlRc(0, DBL_MAX / 5)));
  EXPECT_TRUE(std::isfinite(numeric::CarlRc(DBL_MAX / 10, -DBL_MAX / 10)));
  EXPECT_TRUE(std::isfinite(numeric::CarlRj(2e99, 2e99, 2e-100, -2e99)));
  EXPECT_TRUE(std::isfinite(numeric::CarlRd(7e195, 0, 7e195)));
}

// ---------------------------------------------------------------------------
// Termination: every function over NaN, infinities, zeros, denormals and
// extreme magnitudes, in a child with a time limit.

const double kSpecial[] = {NAN,    INFINITY, -INFINITY, 0.0,    -0.0, 5e-324, -5e-324,
                           1e-300, -1e-300,  1e300,     -1e300, 1.0,  -1.0,   0.5,
                           2.0,    DBL_MAX,  DBL_MIN,   1e-200, 2e99, -3.0};

TEST(EllipticTermination, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        volatile double sink = 0;
        for (double a : kSpecial) {
          sink = sink + numeric::EllK(a) + numeric::EllE(a);
          for (double b : kSpecial) {
            sink = sink + numeric::CarlRc(a, b) + numeric::EllF(a, b) + numeric::EllE(a, b) +
                   numeric::EllPi(a, b);
            for (double c : kSpecial) {
              sink = sink + numeric::CarlRf(a, b, c) + numeric::CarlRd(a, b, c) +
                     numeric::EllPi(a, b, c);
              for (double d : kSpecial) sink = sink + numeric::CarlRj(a, b, c, d);
            }
          }
        }
        (void)sink;
      },
      60000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

}  // namespace
