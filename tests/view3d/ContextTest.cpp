// The look-at camera, the window-to-viewport mapping and the world transforms.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/Child.h"
#include "view3d/Context.h"

namespace view3d {
namespace {

// Feeds known points through Context's mapping chain and compares the results: World applies the
// accumulated world transform, Eye applies that and then the camera, and Device projects eye
// coordinates through the window onto the viewport. Tests assign the public camera fields and call
// Set before they rely on Eye. Expected values are compared exactly where the arithmetic is exact,
// and with a tolerance elsewhere. Cases that print or end the process run in a child, so that
// output and exit status can be compared.
void ExpectNear(const Vector3& expected, const Vector3& actual, double tol = 1e-12) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

// The default tolerance is wider than for three components, because device values run into the
// hundreds (640 below) and absolute rounding errors grow with them.
void ExpectNear(const Vector2& expected, const Vector2& actual, double tol = 1e-9) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
}

TEST(ContextTest, DefaultsAfterConstruction) {
  const Context c;
  EXPECT_EQ(Point3(0, 0, 1), c.from);
  EXPECT_EQ(Point3(0, 0, 0), c.at);
  EXPECT_EQ(Vector3(0, 1, 0), c.up);
  EXPECT_EQ(1.0, c.distance);
  EXPECT_EQ(0.1, c.nearDist);
  EXPECT_EQ(Point2(-1, -1), c.window.lo);
  EXPECT_EQ(Point2(1, 1), c.window.hi);
  EXPECT_EQ(Point2(0, 0), c.viewport.lo);
  EXPECT_EQ(Point2(1, 1), c.viewport.hi);
  EXPECT_EQ(nullptr, c.psFile);
  EXPECT_EQ(0, c.pathLen);
  EXPECT_EQ(Point3(0, 0, -1), c.curPoint);  // eye coordinates of `at`

  EXPECT_EQ(Point3(0, 0, -1), c.Eye(Point3(0, 0, 0)));
  // Depth 1 equals the default distance, so projection leaves x and y alone. The window, 2 wide,
  // then maps to the unit viewport: (0.5 + 1) / 2 = 0.75 and (0.25 + 1) / 2 = 0.625.
  ExpectNear(Point2(0.75, 0.625), c.Device(Point3(0.5, 0.25, -1)));
}

TEST(ContextTest, InitRestoresDefaultsAfterChanges) {
  Context c;
  c.from = Point3(4, 5, 6);
  c.distance = 7;
  c.nearDist = 2;
  c.Set();
  c.SetWindow(3, 3);
  c.SetViewport(0, 0, 640, 480);
  c.Translate(1, 2, 3);
  c.Init();
  EXPECT_EQ(Point3(0, 0, 1), c.from);
  EXPECT_EQ(1.0, c.distance);
  EXPECT_EQ(0.1, c.nearDist);
  // The origin would come out at (1, 2, 3) if Init kept the translation.
  EXPECT_EQ(Point3(0, 0, 0), c.World(Point3(0, 0, 0)));
  // Same point and result as for a fresh context, so a surviving window or viewport would show
  // here.
  ExpectNear(Point2(0.75, 0.625), c.Device(Point3(0.5, 0.25, -1)));
}

TEST(ContextTest, ScreenCameraMapsTheOriginToTheCentre) {
  Context c;
  c.from = Point3(0, 0, 5);
  c.Set();
  // Equals the eye's distance from the origin, so points in the plane z = 0 project at scale 5 / 5
  // = 1 and world x = 1 lands on the window's edge, device x = 640.
  c.distance = 5;
  c.SetWindow(-1, -1, 1, 1);
  c.SetViewport(0, 0, 640, 480);
  ExpectNear(Point2(320, 240), c.Device(c.Eye(Point3(0, 0, 0))));
  ExpectNear(Point2(640, 240), c.Device(c.Eye(Point3(1, 0, 0))));
  // No reflection of y: up in the world is up in device units.
  ExpectNear(Point2(320, 480), c.Device(c.Eye(Point3(0, 1, 0))));
}

TEST(ContextTest, LookAtFrameIsOrthonormalAndRightHanded) {
  struct Case {
    Point3 from, at;
    Vector3 up;
  };
  const Case cases[] = {
      {{2, 3, 5}, {0, 0, 0}, {0, 1, 0}},  // the saver's camera
      {{-4, 1, 0.5}, {1, -2, 3}, {0, 0, 7}},
      {{0, 0, -3}, {0, 0, 0}, {0.2, 1, 0.1}},  // up not orthogonal to the sight line
  };
  for (const Case& k : cases) {
    Context c;
    c.from = k.from;
    c.at = k.at;
    c.up = k.up;
    c.Set();
    // The eye sits at the origin and `at` straight ahead on −z.
    ExpectNear(Point3(0, 0, 0), c.Eye(k.from));
    // The product of two vectors is their dot product, so this is the length of the sight line.
    const double dist = std::sqrt((k.from - k.at) * (k.from - k.at));
    ExpectNear(Point3(0, 0, -dist), c.Eye(k.at));
    // The rows of the upper left 3x3 part are the camera's axes in world coordinates, since each
    // row is dotted with the point being mapped.
    const Vector3 u(c.view(0, 0), c.view(0, 1), c.view(0, 2));
    const Vector3 v(c.view(1, 0), c.view(1, 1), c.view(1, 2));
    const Vector3 w(c.view(2, 0), c.view(2, 1), c.view(2, 2));
    EXPECT_NEAR(1, u * u, 1e-12);
    EXPECT_NEAR(1, v * v, 1e-12);
    EXPECT_NEAR(0, u * v, 1e-12);
    // Needs no length check of its own for w: the cross product of two orthogonal unit vectors is
    // a unit vector.
    ExpectNear(w, u ^ v);    // x right, y up, z toward the viewer
    EXPECT_GT(v * k.up, 0);  // the world's up direction points up on the screen
    // The screen's x axis stays perpendicular to up, so the camera has no roll, even when up is
    // not orthogonal to the sight line.
    EXPECT_NEAR(0, u * k.up, 1e-12);
  }
}

TEST(ContextTest, WindowAndViewportSetters) {
  Context c;
  c.SetViewport(10, 20, 0, 0);  // reordered
  EXPECT_EQ(Point2(0, 0), c.viewport.lo);
  EXPECT_EQ(Point2(10, 20), c.viewport.hi);

  c.SetViewport(0, 0, 100, 100);
  c.SetWindow(1, 1, -1, -1);  // stored as passed: mirrors both axes
  EXPECT_EQ(Point2(1, 1), c.window.lo);
  EXPECT_EQ(Point2(-1, -1), c.window.hi);
  // With lo above hi the fractions run backwards: (0.5 - 1) / (-1 - 1) = 0.25 and (0.8 - 1) / (-1
  // - 1) = 0.1, times 100.
  ExpectNear(Point2(25, 10), c.Device(Point3(0.5, 0.8, -1)));

  // Two arguments are half extents around the origin.
  c.SetWindow(2, 1);
  EXPECT_EQ(Point2(-2, -1), c.window.lo);
  EXPECT_EQ(Point2(2, 1), c.window.hi);
  ExpectNear(Point2(100, 100), c.Device(Point3(2, 1, -1)));

  c.SetWindow(MyRectangle(0, 0, 4, 2));
  c.SetViewport(MyRectangle(-10, -10, 10, 10));
  ExpectNear(Point2(-10, -10), c.Device(Point3(0, 0, -1)));
  ExpectNear(Point2(10, 10), c.Device(Point3(2, 1, -0.5)));  // perspective: 4, 2 on the plane
}

TEST(ContextTest, WorldTransformsAccumulateOnTheLeft) {
  Context c;
  c.Translate(1, 2, 3);
  EXPECT_EQ(Point3(1, 2, 3), c.World(Point3(0, 0, 0)));
  c.Scale(2, 2, 2);  // after the translation
  // In the opposite order the origin would stay at (1, 2, 3), because scaling leaves it in place.
  EXPECT_EQ(Point3(2, 4, 6), c.World(Point3(0, 0, 0)));

  c.Init();
  c.Scale(Point3(1, 1, 1), 2, 2, 2);
  EXPECT_EQ(Point3(1, 1, 1), c.World(Point3(1, 1, 1)));
  // The offset from the fixed point, (1, 0, -1), doubles to (2, 0, -2) and is added back to (1, 1,
  // 1).
  EXPECT_EQ(Point3(3, 1, -1), c.World(Point3(2, 1, 0)));

  c.Init();
  const double halfTurn = std::acos(-1.0);
  c.Rotate(Point3(1, 0, 0), Vector3(0, 0, 1), halfTurn);
  ExpectNear(Point3(1, 0, 0), c.World(Point3(1, 0, 0)));
  // A half turn about the line x = 1, y = 0 mirrors x = 0 to x = 2, and z along the axis is
  // unchanged.
  ExpectNear(Point3(2, 0, 5), c.World(Point3(0, 0, 5)));

  c.Init();
  c.Rotate(Vector3(0, 0, 1), halfTurn / 2);
  c.Translate(0, 0, -1);
  ExpectNear(Point3(0, 1, -1), c.World(Point3(1, 0, 0)));
  ExpectNear(Point3(0, 1, -2), c.Eye(Point3(1, 0, 0)));  // world first, then the camera
}

TEST(ContextTest, PrintWorldWritesTheMatrix) {
  const auto result = tesra_test::RunInChild([] {
    Context c;
    c.PrintWorld();
    c.Translate(0.5, -2, 1e5);
    c.PrintWorld();
  });
  const char* identity =
      "\n"
      "          1          0          0          0\n"
      "          0          1          0          0\n"
      "          0          0          1          0\n"
      "          0          0          0          1\n";
  const char* moved =
      "\n"
      "          1          0          0        0.5\n"
      "          0          1          0         -2\n"
      "          0          0          1      1e+05\n"
      "          0          0          0          1\n";
  EXPECT_EQ(std::string(identity) + moved, result.out);
}

TEST(ContextTest, HandFilledWorldWithZeroRowThreeEndsTheProcess) {
  const auto result = tesra_test::RunInChild([] {
    Context c;
    c.world = 0.0;
    // The scalar assignment leaves row 3 at (0, 0, 0, 1), so the corner has to be cleared
    // separately to get a zero fourth coordinate.
    c.world(3, 3) = 0;
    c.Eye(Point3(1, 1, 1));
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(0, result.status);
  EXPECT_EQ("t[3] = 0\n", result.out);
}

TEST(ContextTest, CopyTakesTheViewButNotTheFile) {
  Context a;
  a.from = Point3(2, 3, 5);
  a.Set();
  a.SetViewport(0, 0, 640, 480);
  a.psFile = std::tmpfile();
  ASSERT_NE(nullptr, a.psFile);
  // Nonzero, so that a copied path length would be noticed in b.
  a.pathLen = 3;

  // Two contexts holding the same stream would both try to finish it, as a context's destructor
  // also finishes an open file.
  Context b(a);
  EXPECT_EQ(nullptr, b.psFile);
  EXPECT_EQ(0, b.pathLen);
  ExpectNear(a.Device(a.Eye(Point3(1, 0, 0))), b.Device(b.Eye(Point3(1, 0, 0))));

  Context d;
  d = a;
  EXPECT_EQ(nullptr, d.psFile);
  EXPECT_EQ(a.from, d.from);
  a.Close();  // the original still owns and finishes its file
  EXPECT_EQ(nullptr, a.psFile);
}

}  // namespace
}  // namespace view3d
