#include "numeric/Geometry.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/ellint_rg.hpp>

#include <cfloat>
#include <cmath>
#include <vector>

#include "tests/support/Child.h"

namespace {

const double kPi = 3.141592653589793;

// ---------------------------------------------------------------------------
// Ellipsoid surface. Reference: S = 4 pi R_G(b^2 c^2, a^2 c^2, a^2 b^2)
// (DLMF 19.33.1 with R_G homogeneous of degree 1/2), by Boost's R_G, which
// the library does not use.

double SurfaceReference(double a, double b, double c) {
  return 4 * kPi * boost::math::ellint_rg(b * b * c * c, a * a * c * c, a * a * b * b);
}

TEST(EllSurf, AgainstCarlsonRgInEveryAxisOrder) {
  struct Axes {
    double a, b, c;
  };
  // Sphere, oblate, prolate, general, nearly spherical, very flat and very
  // long shapes.
  const Axes shapes[] = {{1, 1, 1},     {2, 1, 1},     {1, 1, 2},
                         {3, 2, 1},     {5, 5, 0.1},   {1, 1.001, 1},
                         {10, 3, 0.01}, {100, 1, 0.5}, {1e-3, 2e-3, 3e-3}};
  for (const Axes& s : shapes) {
    const double want = SurfaceReference(s.a, s.b, s.c);
    const double perms[6][3] = {{s.a, s.b, s.c}, {s.a, s.c, s.b}, {s.b, s.a, s.c},
                                {s.b, s.c, s.a}, {s.c, s.a, s.b}, {s.c, s.b, s.a}};
    for (const auto& p : perms) {
      // E and F are accurate to a few ulp; the sum of positive terms keeps
      // that.
      EXPECT_NEAR(numeric::EllSurf(p[0], p[1], p[2]), want, 1e-14 * want)
          << p[0] << " " << p[1] << " " << p[2];
    }
  }
}

TEST(EllSurf, ExactAndDegenerateShapes) {
  EXPECT_NEAR(numeric::EllSurf(1, 1, 1), 4 * kPi, 1e-15 * 4 * kPi);
  EXPECT_NEAR(numeric::EllSurf(2, 2, 2), 16 * kPi, 1e-15 * 16 * kPi);
  // Flat figures count both faces.
  EXPECT_NEAR(numeric::EllSurf(1, 1, 0), 2 * kPi, 1e-15 * 2 * kPi);
  EXPECT_NEAR(numeric::EllSurf(2, 0, 1), 4 * kPi, 1e-14 * 4 * kPi);
  EXPECT_EQ(numeric::EllSurf(3, 0, 0), 0.0);
  EXPECT_EQ(numeric::EllSurf(0, 0, 0), 0.0);
  EXPECT_TRUE(std::isnan(numeric::EllSurf(-1, 1, 1)));
  EXPECT_TRUE(std::isnan(numeric::EllSurf(1, NAN, 1)));
}

// ---------------------------------------------------------------------------
// Solid angles. Reference: the solid angle of a region star-shaped about the
// foot of the viewer's perpendicular is the integral over directions t of
// 1 - h / sqrt(h^2 + rho(t)^2), rho the boundary distance; the integrands
// below are smooth and periodic, where the trapezoid rule converges
// geometrically.

template <class F>
double PeriodicTrapezoid(F f, double from, double to, int n) {
  double sum = 0;
  const double step = (to - from) / n;
  for (int i = 0; i < n; ++i) sum += f(from + i * step);
  return sum * step;
}

double EllipseOmegaReference(double a, double b, double h) {
  return PeriodicTrapezoid(
      [&](double t) {
        const double rho2 =
            a * a * b * b / (b * b * std::cos(t) * std::cos(t) + a * a * std::sin(t) * std::sin(t));
        return 1 - h / std::sqrt(h * h + rho2);
      },
      0, 2 * kPi, 20000);
}

// A disk of radius r centred at lateral distance d. Inside (d < r) every ray
// from the foot leaves the disk once; outside, the rays within asin(r/d) cross
// it between rho1 and rho2, and the substitution sin t = (r/d) sin s makes
// that integrand periodic and smooth in s.
double DiskOmegaReference(double r, double h, double d) {
  if (d < r) {
    return PeriodicTrapezoid(
        [&](double t) {
          const double s = std::sin(t);
          const double rho = d * std::cos(t) + std::sqrt(r * r - d * d * s * s);
          return 1 - h / std::sqrt(h * h + rho * rho);
        },
        0, 2 * kPi, 20000);
  }
  const double q = r / d;
  return PeriodicTrapezoid(
             [&](double s) {
               const double sin_t = q * std::sin(s);
               const double cos_t = std::sqrt(1 - sin_t * sin_t);
               const double half = r * std::fabs(std::cos(s));
               const double rho1 = d * cos_t - half;
               const double rho2 = d * cos_t + half;
               const double dt_ds = q * std::fabs(std::cos(s)) / cos_t;
               return (h / std::sqrt(h * h + rho1 * rho1) - h / std::sqrt(h * h + rho2 * rho2)) *
                      dt_ds;
             },
             -kPi / 2, 3 * kPi / 2, 20000) /
         2;
}

TEST(SolidAngle, EllipseAgainstQuadrature) {
  struct Case {
    double a, b, h;
  };
  const Case cases[] = {{1, 1, 1},   {2, 1, 1},   {1, 2, 1},    {3, 0.5, 0.2},
                        {1, 0.9, 5}, {5, 1, 100}, {1, 0.01, 1}, {2, 1, 1e-3}};
  for (const Case& c : cases) {
    const double want = EllipseOmegaReference(c.a, c.b, c.h);
    EXPECT_NEAR(numeric::EllOmega(c.a, c.b, c.h), want, 1e-12 * want)
        << c.a << " " << c.b << " " << c.h;
  }
  EXPECT_NEAR(numeric::EllOmega(1, 1, 0), 2 * kPi, 1e-15);
  EXPECT_NEAR(numeric::EllOmega(3, 1, 0), 2 * kPi, 1e-15);
  EXPECT_EQ(numeric::EllOmega(3, 0, 1), 0.0);  // a segment
}

TEST(SolidAngle, DiskAgainstQuadrature) {
  struct Case {
    double r, h, d;
  };
  // On the axis, inside the rim, outside it, far away and grazing.
  const Case cases[] = {{1, 1, 0.3}, {1, 1, 0.9}, {1, 1, 1.7},  {1, 0.2, 0.5}, {1, 0.2, 3},
                        {2, 5, 1},   {1, 10, 30}, {1, 1, 1e-9}, {0.5, 3, 0.1}};
  for (const Case& c : cases) {
    const double want = DiskOmegaReference(c.r, c.h, c.d);
    EXPECT_NEAR(numeric::DiskOmega(c.r, c.h, c.d), want, 1e-11 * want + 1e-15)
        << c.r << " " << c.h << " " << c.d;
  }
  EXPECT_NEAR(numeric::DiskOmega(1, 1, 0), 2 * kPi * (1 - 1 / std::sqrt(2.0)), 1e-15);
  // The disk seen from either side, and from either lateral side.
  EXPECT_DOUBLE_EQ(numeric::DiskOmega(1, -2, 0.5), numeric::DiskOmega(1, 2, 0.5));
  EXPECT_DOUBLE_EQ(numeric::DiskOmega(1, 2, -0.5), numeric::DiskOmega(1, 2, 0.5));
  // The on-axis disk is the circle of EllOmega.
  EXPECT_NEAR(numeric::DiskOmega(2, 3, 0), numeric::EllOmega(2, 2, 3), 1e-15);
  // Far away the solid angle is area * cos / distance^2, and never negative.
  const double far = numeric::DiskOmega(1, 1e3, 1e3);
  EXPECT_NEAR(far, kPi * 1e3 / std::pow(2e6, 1.5), 1e-5 * far);
  EXPECT_GE(numeric::DiskOmega(1e-8, 1, 1e8), 0.0);
}

// ---------------------------------------------------------------------------
// Polygon area.

TEST(PolyArea, OrientationAndShapes) {
  const double sx[] = {0, 1, 1, 0}, sy[] = {0, 0, 1, 1};
  const double rx[] = {0, 0, 1, 1}, ry[] = {0, 1, 1, 0};
  EXPECT_EQ(numeric::PolyArea(4, sx, sy), 1.0);
  EXPECT_EQ(numeric::PolyArea(4, rx, ry), 1.0);
  // A translated triangle of base 4 and height 3, and an L-shaped hexagon.
  const double tx[] = {10, 14, 11}, ty[] = {-5, -5, -2};
  EXPECT_EQ(numeric::PolyArea(3, tx, ty), 6.0);
  const double lx[] = {0, 2, 2, 1, 1, 0}, ly[] = {0, 0, 1, 1, 2, 2};
  EXPECT_EQ(numeric::PolyArea(6, lx, ly), 3.0);
  EXPECT_EQ(numeric::PolyArea(2, sx, sy), 0.0);
  EXPECT_EQ(numeric::PolyArea(0, nullptr, nullptr), 0.0);
}

// ---------------------------------------------------------------------------
// Termination over special arguments, in a child with a time limit.

TEST(GeometryTermination, SpecialArgumentsNeitherHangNorCrash) {
  const tesra_test::ChildResult r = tesra_test::RunInChild(
      [] {
        const double special[] = {NAN,     INFINITY, -INFINITY, 0.0, -0.0, 5e-324, -5e-324, 1e-300,
                                  -1e-300, 1e300,    -1e300,    1.0, -1.0, 2.0,    DBL_MAX, 0.5};
        volatile double sink = 0;
        for (double a : special) {
          for (double b : special) {
            for (double c : special) {
              sink = sink + numeric::EllSurf(a, b, c) + numeric::EllOmega(a, b, c) +
                     numeric::DiskOmega(a, b, c);
            }
          }
          const double xs[] = {a, 1, 0}, ys[] = {0, a, 1};
          sink = sink + numeric::PolyArea(3, xs, ys);
        }
        (void)sink;
      },
      60000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.returned) << r.err;
}

}  // namespace
