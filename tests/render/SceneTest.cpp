// Building the scene on the first frame and releasing it.
#include <gtest/gtest.h>

#include <set>

#include <cmath>

#include "render/Options.h"
#include "render/Entry.h"
#include "render/Scene.h"
#include "tests/render/RenderFixture.h"

namespace {

using tesra_test::RenderFixture;

class RenderScene : public RenderFixture {};

TEST_F(RenderScene, TerminateWithoutAFrameReleasesNothing) {
  render::Terminate();
  EXPECT_TRUE(render::FirstFrame);
  EXPECT_EQ(render::MemDC, nullptr);
  EXPECT_EQ(render::PenBack, nullptr);
}

TEST_F(RenderScene, FirstFrameSizesTheBookkeepingToTheTesseract) {
  FirstFrame(320, 200);
  EXPECT_FALSE(render::FirstFrame);
  EXPECT_EQ(render::EdgePen.size(), 32u);
  EXPECT_EQ(render::FaceVisible.size(), 24u);
  EXPECT_EQ(render::CellFront.size(), 8u);
  ASSERT_EQ(render::EdgeOrder.size(), 32u);
  // Opaque mode leaves the order as Initialize made it.
  for (int e = 0; e < 32; ++e) EXPECT_EQ(render::EdgeOrder[e], e);
  EXPECT_EQ(render::ClientRect.right, 320);
  EXPECT_EQ(render::ClientRect.bottom, 200);
  EXPECT_NE(render::MemDC, nullptr);
}

// The pose a first frame shows, and the plane the turn takes after it.
struct Start {
  double u[4], theta4, theta3, next[3];
  bool operator==(const Start& o) const {
    for (int i = 0; i < 4; ++i)
      if (u[i] != o.u[i]) return false;
    return theta4 == o.theta4 && theta3 == o.theta3 && next[0] == o.next[0] &&
           next[1] == o.next[1] && next[2] == o.next[2];
  }
};

// One program per monitor, started together under xscreensaver: each seed
// gives a start of its own, and the same seed the same run again.
TEST_F(RenderScene, ASeededStartIsOneOfItsOwnAndRepeats) {
  auto start = [&](const unsigned* seed) {
    TearDown();
    SetUp();
    if (seed) render::StartFromSeed(*seed);
    render::Rotate3D = true;
    render::RevolutionsPerPlane = 1;
    FirstFrame(320, 200);
    Start s{};
    for (int i = 0; i < 4; ++i) s.u[i] = render::Plane4U[i];
    s.theta4 = render::iTheta;
    s.theta3 = render::Theta3;
    render::dTheta4 = 90;  // to the next plane in a few frames
    for (int i = 0; i < 5; ++i) Frame();
    for (int i = 0; i < 3; ++i) s.next[i] = render::Plane4U[i];
    return s;
  };
  const unsigned one = render::SeedFrom(1766400000, 4242), two = render::SeedFrom(1766400000, 4243);
  const Start a = start(&one), b = start(&two), again = start(&one);
  EXPECT_TRUE(a == again);
  EXPECT_FALSE(a == b);
  EXPECT_NE(a.theta4, b.theta4);
  EXPECT_EQ(a.u[3], 0) << "the plane keeps the fourth axis";
  // Without a seed every scene starts from the same pose.
  const Start fixed = start(nullptr);
  EXPECT_EQ(fixed.u[0], 1);
  EXPECT_EQ(fixed.u[1], 0);
  EXPECT_EQ(fixed.u[2], 0);
  EXPECT_EQ(fixed.theta4, 0.5);  // one step of the default speed
  EXPECT_EQ(fixed.theta3, 1);
}

TEST_F(RenderScene, CellCentroidsOfTheTesseractAreTheUnitAxes) {
  FirstFrame(64, 64);
  int seen[4][2] = {};
  for (const linalg::Column& c : render::CellCentroid) {
    ASSERT_EQ(c.rows, 4);
    int axis = -1;
    for (int a = 0; a < 4; ++a) {
      if (c[a] == 0) continue;
      EXPECT_EQ(axis, -1) << "more than one coordinate set";
      EXPECT_EQ(std::fabs(c[a]), 1);
      axis = a;
    }
    ASSERT_GE(axis, 0);
    ++seen[axis][c[axis] > 0];
  }
  for (auto& axis : seen) EXPECT_TRUE(axis[0] == 1 && axis[1] == 1);
}

TEST_F(RenderScene, SimplexCellCentroidsAreOppositeTheirMissingVertex) {
  render::Cube = false;
  FirstFrame(64, 64);
  ASSERT_EQ(render::CellCentroid.size(), 5u);
  // Each tetrahedron's centroid is -1/4 of the vertex it leaves out, so the
  // centroids of a regular simplex of circumradius 2 have length 1/2.
  for (const linalg::Column& c : render::CellCentroid) {
    EXPECT_NEAR(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]), 0.5, 1e-12);
  }
  EXPECT_EQ(render::CellRed[4], 1);
  EXPECT_EQ(render::CellGreen[4], 0);
  EXPECT_EQ(render::CellBlue[4], 1);
}

TEST_F(RenderScene, InitializeSetsTheLightAndTheMotion) {
  render::dTheta4 = 0;  // speed lowered to 0 before the first tick
  render::Hold = true;
  render::Change = true;
  render::Turn4 = false;
  FirstFrame(64, 64);
  EXPECT_EQ(render::dTheta4, 2.0);
  EXPECT_FALSE(render::Hold);
  EXPECT_FALSE(render::Change);
  EXPECT_TRUE(render::Turn4);
  // The first frame already shows one step.
  EXPECT_EQ(render::iTheta, 2.0);
  EXPECT_EQ(render::Theta3, 1.0);
  const double n = std::sqrt(98.0);
  EXPECT_DOUBLE_EQ(render::Light[0], 3 / n);
  EXPECT_DOUBLE_EQ(render::Light[1], 5 / n);
  EXPECT_DOUBLE_EQ(render::Light[2], 8 / n);
  EXPECT_EQ(render::CellRed[0], 0.8);
  EXPECT_EQ(render::CellBlue[7], 0.9);
}

TEST_F(RenderScene, TerminateReleasesTheBufferAndASecondRunStartsAfresh) {
  FirstFrame(64, 64);
  render::Terminate();
  EXPECT_TRUE(render::FirstFrame);
  EXPECT_EQ(render::MemDC, nullptr);
  EXPECT_EQ(render::MemBitmap, nullptr);
  EXPECT_TRUE(render::EdgePen.empty());
  render::Terminate();  // a second call finds nothing to do
  // The next frame builds the scene and a new buffer.
  render::Cube = false;
  Frame();
  EXPECT_FALSE(render::FirstFrame);
  EXPECT_NE(render::MemDC, nullptr);
  EXPECT_EQ(render::EdgePen.size(), 10u);
}

}  // namespace

namespace {

// Savers started in the same second, one per monitor, or in neighbouring
// seconds with neighbouring process ids, draw from different seeds, so
// their planes differ after the first turns.
TEST(Seed, ProcessesOfTheSameOrNextSecondGetDifferentSeeds) {
  std::set<unsigned> seeds;
  int count = 0;
  for (long long time : {0LL, 1766400000LL}) {
    for (long long t : {time, time + 1}) {
      for (unsigned long pid : {1000ul, 1001ul, 1002ul, 4194304ul}) {
        seeds.insert(render::SeedFrom(t, pid));
        ++count;
      }
    }
  }
  EXPECT_EQ(static_cast<int>(seeds.size()), count);
}

}  // namespace
