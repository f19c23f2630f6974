// Clip codes, segment clipping against the viewing pyramid, and the reentrant
// polygon clippers.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/Child.h"
#include "view3d/Clipper2.h"
#include "view3d/Clipper3.h"
#include "view3d/Context.h"
#include "view3d/Test3d.h"

namespace view3d {
namespace {

TEST(ClipCodeTest, DefaultPyramid) {
  const Context c;
  struct Case {
    Point3 p;
    int code;
  };
  const Case cases[] = {
      {{0, 0, -1}, 0},
      {{2, 0, -1}, kClipRight},
      {{-2, 0, -1}, kClipLeft},
      {{0, -2, -1}, kClipBottom},
      {{0, 2, -1}, kClipTop},
      {{0, 0, -0.05}, kClipNear},
      {{3, 3, -1}, kClipRight | kClipTop},
      {{-3, -3, -0.05}, kClipLeft | kClipBottom | kClipNear},
      // On a boundary is inside.
      {{1, 0, -1}, 0},
      {{-1, -1, -1}, 0},
      {{0, 0, -0.1}, 0},
      // The pyramid widens with depth.
      {{4.9, -4.9, -5}, 0},
      // Behind the eye every side test fails as well.
      {{0, 0, 1}, 31},
  };
  for (const Case& k : cases)
    EXPECT_EQ(k.code, c.ClipCode(k.p)) << k.p.x << ", " << k.p.y << ", " << k.p.z;
}

TEST(ClipCodeTest, FollowsDistanceWindowAndNearPlane) {
  Context c;
  c.distance = 2;  // narrower pyramid
  c.SetWindow(-1, -0.5, 3, 0.5);
  c.nearDist = 1;
  EXPECT_EQ(0, c.ClipCode(Point3(1.5, 0, -1)));
  EXPECT_EQ(kClipLeft, c.ClipCode(Point3(-0.6, 0, -1)));
  EXPECT_EQ(kClipTop, c.ClipCode(Point3(0, 0.3, -1)));
  EXPECT_EQ(kClipNear, c.ClipCode(Point3(0, 0, -0.9)));
}

struct SegmentCase {
  const char* name;
  Point3 p0, p1;
  bool visible;
  Point3 q0, q1;  // expected visible part
};

// Default context: window (−1, −1)–(1, 1) at distance 1, near plane z = −0.1.
const SegmentCase kSegments[] = {
    {"inside", {0, 0, -1}, {0.5, 0.5, -2}, true, {0, 0, -1}, {0.5, 0.5, -2}},
    {"both left", {-2, 0, -1}, {-3, 1, -1}, false, {}, {}},
    {"both behind", {0, 0, 1}, {0.5, 0, 0.5}, false, {}, {}},
    {"cut at left", {-2, 0, -1}, {0, 0, -1}, true, {-1, 0, -1}, {0, 0, -1}},
    {"cut at right, reversed", {0, 0, -1}, {2, 0, -1}, true, {0, 0, -1}, {1, 0, -1}},
    {"through both sides", {-2, 0.5, -1}, {2, 0.5, -1}, true, {-1, 0.5, -1}, {1, 0.5, -1}},
    {"from behind the eye", {0, 0, 1}, {0, 0, -1}, true, {0, 0, -0.1}, {0, 0, -1}},
    {"outside two planes, misses the corner", {-2, 0.5, -1}, {0.5, 2, -1}, false, {}, {}},
    // Endpoints exactly on a plane: the crossing parameter is 0 or 1 and the
    // visible part ends at the endpoint itself.
    {"start on the left plane, end outside",
     {-1, 0, -1},
     {-2, 0, -1},
     true,
     {-1, 0, -1},
     {-1, 0, -1}},
    {"start outside, end on the left plane",
     {-2, 0, -1},
     {-1, 0, -1},
     true,
     {-1, 0, -1},
     {-1, 0, -1}},
    {"lying in the right plane", {1, -0.5, -1}, {1, 0.5, -1}, true, {1, -0.5, -1}, {1, 0.5, -1}},
    {"on the near plane, end behind", {0, 0, -0.1}, {0, 0, 1}, true, {0, 0, -0.1}, {0, 0, -0.1}},
    {"touching the top-left corner", {-2, 0, -1}, {0, 2, -1}, true, {-1, 1, -1}, {-1, 1, -1}},
    {"inside to the corner", {0, 0, -1}, {-1, 1, -1}, true, {0, 0, -1}, {-1, 1, -1}},
};

void PrintTo(const SegmentCase& k, std::ostream* os) {
  *os << k.name;
}

class SegmentClipTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentClipTest, VisiblePart) {
  const SegmentCase& k = GetParam();
  const Context c;
  Point3 p0 = k.p0, p1 = k.p1;
  ASSERT_EQ(k.visible, c.ClipSegment(p0, p1));
  if (!k.visible) return;
  EXPECT_EQ(k.q0, p0);
  EXPECT_EQ(k.q1, p1);
  EXPECT_EQ(0, c.ClipCode(p0));
  EXPECT_EQ(0, c.ClipCode(p1));
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentClipTest, ::testing::ValuesIn(kSegments),
                         [](const ::testing::TestParamInfo<SegmentCase>& info) {
                           std::string name;
                           for (const char* s = info.param.name; *s; ++s)
                             if (std::isalnum(static_cast<unsigned char>(*s))) name += *s;
                           return name;
                         });

// Largest distance of a point outside the viewing pyramid, relative to the
// size of its coordinates; 0 for a point inside.
double Excess(const Context& c, const Point3& p) {
  const double D = c.distance;
  const MyRectangle& W = c.window;
  const double h[] = {-(D * p.x + W.lo.x * p.z), D * p.x + W.hi.x * p.z, -(D * p.y + W.lo.y * p.z),
                      D * p.y + W.hi.y * p.z, p.z + c.nearDist};
  const double scale = 1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z);
  double worst = 0;
  for (double v : h) worst = std::max(worst, v / scale);
  return worst;
}

// Random segments, many with an end snapped onto a clipping plane or a window
// edge: the visible part lies on the segment, inside the view up to rounding,
// and clipping the reversed segment gives the same part.
TEST(SegmentClipPropertyTest, VisiblePartIsOnTheSegmentAndInsideTheView) {
  Context c;
  c.distance = 1.5;
  c.SetWindow(-1.25, -0.75, 1.25, 0.75);
  c.nearDist = 0.2;
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> coord(-4, 4);
  std::uniform_int_distribution<int> snap(0, 7);
  const auto randomPoint = [&] {
    Point3 p(coord(gen), coord(gen), coord(gen) - 2);
    switch (snap(gen)) {
      case 0:
        p.z = -c.nearDist;
        break;
      case 1:
        p.x = c.window.lo.x * -p.z / c.distance;
        break;
      case 2:
        p.y = c.window.hi.y * -p.z / c.distance;
        break;
      case 3:
        p.x = c.window.hi.x * -p.z / c.distance;
        p.y = c.window.lo.y * -p.z / c.distance;
        break;
    }
    return p;
  };
  int visible = 0;
  for (int n = 0; n < 20000; ++n) {
    const Point3 a = randomPoint(), b = randomPoint();
    Point3 p0 = a, p1 = b;
    Point3 r0 = b, r1 = a;
    const bool shown = c.ClipSegment(p0, p1);
    ASSERT_EQ(shown, c.ClipSegment(r0, r1));
    if (!shown) continue;
    ++visible;
    const Vector3 d = b - a;
    const double len2 = d * d;
    for (const Point3& q : {p0, p1}) {
      ASSERT_LE(Excess(c, q), 1e-12);
      const double t = ((q - a) * d) / len2;  // parameter of q along a→b
      ASSERT_GE(t, -1e-12);
      ASSERT_LE(t, 1 + 1e-12);
      const Vector3 off = q - (a + t * d);
      ASSERT_LE(std::sqrt(off * off), 1e-9 * (1 + std::sqrt(len2)));
    }
    // p0 comes before p1 along the segment.
    ASSERT_LE((p0 - a) * d, (p1 - a) * d + 1e-9);
    const Vector3 e0 = p0 - r1, e1 = p1 - r0;
    ASSERT_LE(std::sqrt(e0 * e0), 1e-12 * (1 + std::sqrt(len2)));
    ASSERT_LE(std::sqrt(e1 * e1), 1e-12 * (1 + std::sqrt(len2)));
  }
  EXPECT_GT(visible, 1000);  // the sample does exercise the visible case
}

// A segment along an edge of the pyramid passes through the eye, where all
// four side planes meet; rounding scatters its points a hair to either side of
// the two planes it lies in. It is still seen from the near plane outwards.
TEST(SegmentClipTest, SegmentAlongAnEdgeOfThePyramidThroughTheEye) {
  Context c;
  c.distance = 1.5;
  c.SetWindow(-1.25, -0.75, 1.25, 0.75);
  c.nearDist = 0.2;
  for (double depth : {0.7, 1.3, 2.9, 7.1, 31.0}) {
    const Point3 front(1.25 * depth / 1.5, -0.75 * depth / 1.5, -depth);
    const Point3 behind = Point3(0, 0, 0) + (-0.6) * (front - Point3(0, 0, 0));
    for (bool reversed : {false, true}) {
      Point3 p0 = reversed ? behind : front, p1 = reversed ? front : behind;
      ASSERT_TRUE(c.ClipSegment(p0, p1)) << depth << (reversed ? " reversed" : "");
      const Point3& nearEnd = reversed ? p0 : p1;
      const Point3& farEnd = reversed ? p1 : p0;
      EXPECT_EQ(front, farEnd);
      EXPECT_NEAR(-0.2, nearEnd.z, 1e-15 * depth);
      EXPECT_NEAR(1.25 * 0.2 / 1.5, nearEnd.x, 1e-15 * depth);
      EXPECT_NEAR(-0.75 * 0.2 / 1.5, nearEnd.y, 1e-15 * depth);
    }
  }
}

TEST(SegmentClipTest, NonFiniteEndsHaveNoVisiblePart) {
  const Context c;
  const double nan = std::nan(""), inf = INFINITY;
  const Point3 bad[] = {{nan, 0, -1}, {0, inf, -1}, {0, 0, -inf}};
  for (const Point3& p : bad) {
    Point3 p0 = p, p1(0, 0, -1);
    EXPECT_FALSE(c.ClipSegment(p0, p1));
    Point3 q0(0, 0, -1), q1 = p;
    EXPECT_FALSE(c.ClipSegment(q0, q1));
  }
}

// The unit square as four boundaries, in the order of the self-test.
Clipper2 UnitSquare() {
  Clipper2 clip;
  clip.nBound = 4;
  clip.bound[0] = Boundary2(Vector2(1, 0), 1);
  clip.bound[1] = Boundary2(Vector2(-1, 0), 0);
  clip.bound[2] = Boundary2(Vector2(0, 1), 1);
  clip.bound[3] = Boundary2(Vector2(0, -1), 0);
  return clip;
}

TEST(BoundaryTest, InsideBetweenAndIntersect) {
  const Boundary2 b(Vector2(1, 0), 1);  // x ≤ 1
  EXPECT_TRUE(b.Inside(Point2(1, 5)));  // on the boundary
  EXPECT_FALSE(b.Inside(Point2(1.5, 0)));
  EXPECT_TRUE(b.Between(Point2(0, 0), Point2(2, 0)));
  EXPECT_FALSE(b.Between(Point2(0, 0), Point2(1, 0)));
  EXPECT_EQ(Point2(1, 0.5), Intersect(b, Point2(0, 0), Point2(2, 1)));
  EXPECT_EQ(Point2(1, 0.5), Intersect(b, Point2(2, 1), Point2(0, 0)));

  const Boundary3 h(Vector3(0, 0, 2), 2);  // z ≤ 1
  EXPECT_TRUE(h.Inside(Point3(7, 7, 1)));
  EXPECT_EQ(Point3(0.5, 0, 1), Intersect(h, Point3(0, 0, 0), Point3(1, 0, 2)));
}

TEST(Clipper2Test, SelfTestPrintsNineVertices) {
  const auto result = tesra_test::RunInChild([] { std::exit(Test3d()); });
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(0, result.status);
  const double expected[][2] = {{0.636364, 1}, {0.5, 0.9}, {0, 0.766667}, {0, 0}, {1, 0},
                                {1, 0.363636}, {0.9, 0.5}, {1, 0.636364}, {1, 1}};
  // The output is nine blocks of exactly "\n(%.6f, %.6f)\n".
  std::vector<Point2> got;
  std::string rest = result.out;
  while (!rest.empty()) {
    const size_t end = rest.find(")\n");
    ASSERT_TRUE(rest.rfind("\n(", 0) == 0 && end != std::string::npos) << rest;
    const std::string block = rest.substr(0, end + 2);
    double x, y;
    ASSERT_EQ(2, std::sscanf(block.c_str() + 2, "%lf, %lf", &x, &y)) << block;
    char text[64];
    std::snprintf(text, sizeof text, "\n(%.6f, %.6f)\n", x, y);
    EXPECT_EQ(text, block);
    got.emplace_back(x, y);
    rest.erase(0, block.size());
  }
  ASSERT_EQ(9u, got.size()) << result.out;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(expected[i][0], got[i].x, 1e-6) << i;
    EXPECT_NEAR(expected[i][1], got[i].y, 1e-6) << i;
  }
}

TEST(Clipper2Test, InsideOutsideAndOnTheBoundary) {
  Point2 out[20];
  {
    Clipper2 clip = UnitSquare();
    const Point2 in[] = {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.9}};
    ASSERT_EQ(3, clip.PolygonClip(3, in, out));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(in[k], out[k]);
  }
  {
    Clipper2 clip = UnitSquare();
    const Point2 in[] = {{2, 0.2}, {3, 0.3}, {2.5, 0.9}};
    EXPECT_EQ(0, clip.PolygonClip(3, in, out));
  }
  {
    // A vertex on a boundary, and a whole edge along one, are kept.
    Clipper2 clip = UnitSquare();
    const Point2 in[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(4, clip.PolygonClip(4, in, out));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(in[k], out[k]);
  }
  {
    // A triangle with one vertex beyond x = 1 loses it for two crossings.
    Clipper2 clip = UnitSquare();
    const Point2 in[] = {{0, 0}, {2, 0.5}, {0, 1}};
    ASSERT_EQ(4, clip.PolygonClip(3, in, out));
    const Point2 want[] = {{0, 0}, {1, 0.25}, {1, 0.75}, {0, 1}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(want[k], out[k]) << k;
  }
}

TEST(Clipper2Test, ReusedClipperAddsNothingFromAnEarlierPolygon) {
  Clipper2 clip = UnitSquare();
  Point2 out[60];
  // The first polygon crosses every boundary, so every stage keeps points
  // that straddle its boundary.
  const Point2 big[] = {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}};
  ASSERT_EQ(4, clip.PolygonClip(4, big, out));
  // The second is cut off entirely by the first stage; the later stages
  // receive nothing and must not close with the first polygon's points.
  const Point2 away[] = {{3, 0.2}, {4, 0.3}, {3.5, 0.9}};
  EXPECT_EQ(0, clip.PolygonClip(3, away, out));
  // And a later polygon still clips as with a fresh clipper.
  const Point2 tri[] = {{0, 0}, {2, 0.5}, {0, 1}};
  EXPECT_EQ(4, clip.PolygonClip(3, tri, out));
}

TEST(Clipper2Test, BoundaryCountOutsideTheArray) {
  Point2 out[20];
  const Point2 in[] = {{5, 5}, {6, 5}, {6, 6}};
  Clipper2 none;  // no boundaries: the polygon passes unchanged
  ASSERT_EQ(3, none.PolygonClip(3, in, out));
  EXPECT_EQ(in[2], out[2]);
  Clipper2 tooMany = UnitSquare();
  tooMany.nBound = 9;  // only the four that exist are used
  EXPECT_EQ(0, tooMany.PolygonClip(3, in, out));
}

TEST(Clipper3Test, ClipsAgainstTheUnitCube) {
  Clipper3 clip;
  clip.nBound = 6;
  for (int axis = 0; axis < 3; ++axis) {
    Vector3 n;
    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = 1;
    clip.bound[2 * axis] = Boundary3(n, 1);       // coordinate ≤ 1
    clip.bound[2 * axis + 1] = Boundary3(-n, 0);  // coordinate ≥ 0
  }
  Point3 out[40];
  // A square in the plane z = 0.5, twice the size of the cube's section.
  const Point3 square[] = {{-0.5, -0.5, 0.5}, {1.5, -0.5, 0.5}, {1.5, 1.5, 0.5}, {-0.5, 1.5, 0.5}};
  const int n = clip.PolygonClip(4, square, out);
  ASSERT_EQ(4, n);
  double xs = 0, ys = 0;
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(0.5, out[k].z);
    EXPECT_TRUE(out[k].x == 0 || out[k].x == 1);
    EXPECT_TRUE(out[k].y == 0 || out[k].y == 1);
    xs += out[k].x;
    ys += out[k].y;
  }
  EXPECT_EQ(2, xs);
  EXPECT_EQ(2, ys);

  // A triangle above the cube is removed; one inside is kept as it is.
  const Point3 above[] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 3}};
  EXPECT_EQ(0, clip.PolygonClip(3, above, out));
  const Point3 inside[] = {{0.1, 0.1, 0.1}, {0.9, 0.1, 0.5}, {0.1, 0.9, 0.9}};
  ASSERT_EQ(3, clip.PolygonClip(3, inside, out));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(inside[k], out[k]);
}

}  // namespace
}  // namespace view3d
