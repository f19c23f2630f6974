// The 4-D step state machine, the change of plane and the 3-D orbit.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/Random.h"
#include "render/Motion.h"
#include "render/Options.h"
#include "render/Scene.h"

namespace {

using namespace render;

// The motion state as Initialize leaves it, without a window or a polytope.
class RenderMotion : public ::testing::Test {
 protected:
  void SetUp() override {
    iTheta = 0;
    Theta3 = 0;
    dTheta3 = 1;
    dTheta4 = 0.5;
    Revolutions = 0;
    RevolutionsPerPlane = 2;
    Turn4 = true;
    Rotate3D = false;
    Hold = false;
    Change = false;
    Redraw = false;
    LX = 3, LY = 5, LZ = 8;
    SetPlane(1, 0, 0);
    Plane4V.ReSize(4, 1);
    Plane4V.Zero();
    Plane4V[3] = 1;
    Plane3U = linalg::Column(3);
    Plane3U.Zero();
    Plane3U[0] = 1;
    Plane3V = linalg::Column(3);
    Plane3V.Zero();
    Plane3V[2] = -1;
    EyeBase = linalg::Column(3);
    EyeBase[0] = 2, EyeBase[1] = 3, EyeBase[2] = 5;
  }
  void SetPlane(double x, double y, double z) {
    Plane4U.ReSize(4, 1);
    Plane4U[0] = x, Plane4U[1] = y, Plane4U[2] = z, Plane4U[3] = 0;
  }
  bool PlaneIsStill(double x, double y, double z) const {
    return Plane4U[0] == x && Plane4U[1] == y && Plane4U[2] == z && Plane4U[3] == 0;
  }
  // Frames until the first plane (x) is replaced, at most limit.
  int FramesToNewPlane(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      AdvanceMotion();
      if (!PlaneIsStill(1, 0, 0)) return frame;
    }
    return -1;
  }
};

TEST_F(RenderMotion, ASpeedChangeSnapsTheAngleToTheNewStep) {
  struct Case {
    double before, step, after;
  };
  // From 0.5 to 1 at 45.5: snap to 46, step to 47. From 1 to 0.125 at 47:
  // already on the grid, step to 47.125. From 9 to 0.125 at 9.0625 (half way on the grid): 9.125,
  // then 9.25.
  const Case cases[] = {{45.5, 1, 47}, {47, 0.125, 47.125}, {9.0625, 0.125, 9.25}, {40, 9, 45}};
  for (const Case& c : cases) {
    iTheta = c.before;
    dTheta4 = c.step;
    AdvanceMotion();
    EXPECT_EQ(iTheta, c.after) << c.before << " by " << c.step;
  }
}

TEST_F(RenderMotion, EveryStepWrapsToExactlyZero) {
  for (double step : {0.125, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 9.0}) {
    iTheta = 0;
    Revolutions = 0;
    dTheta4 = step;
    const int frames = static_cast<int>(360 / step);
    for (int i = 0; i < frames; ++i) AdvanceMotion();
    EXPECT_EQ(iTheta, 0) << step;
    EXPECT_EQ(Revolutions, 1) << step;
  }
}

TEST_F(RenderMotion, ANewPlaneComesEvery1440FramesAtHalfADegree) {
  EXPECT_EQ(FramesToNewPlane(5000), 1440);
  EXPECT_EQ(Revolutions, 0);
  EXPECT_EQ(iTheta, 0);
  // The new plane starts from the identity: the angle is 0, so no jump.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(Rot4[i][j], i == j ? 1 : 0, 1e-15);
  }
  EXPECT_EQ(Plane4U[3], 0);
  EXPECT_LE(Plane4U[0] * Plane4U[0] + Plane4U[1] * Plane4U[1] + Plane4U[2] * Plane4U[2], 1);
}

TEST_F(RenderMotion, HoldKeepsThePlaneAndChangeStillReplacesIt) {
  Hold = true;
  EXPECT_EQ(FramesToNewPlane(3000), -1);
  EXPECT_EQ(Revolutions, 0);
  // Pressing C while holding: the plane changes at the end of this turn.
  iTheta = 100;
  Change = true;
  EXPECT_EQ(FramesToNewPlane(1000), 520);
  EXPECT_FALSE(Change);
  EXPECT_TRUE(Hold);
}

TEST_F(RenderMotion, StoppedMotionDoesNotAskForARedraw) {
  Turn4 = false;
  Rotate3D = false;
  iTheta = 30;
  AdvanceMotion();
  EXPECT_FALSE(Redraw);
  EXPECT_EQ(iTheta, 30);
  // A step of 0 is the same as the turn stopped, while the 3-D turn goes on.
  Turn4 = true;
  dTheta4 = 0;
  Rotate3D = true;
  AdvanceMotion();
  EXPECT_EQ(iTheta, 30);
  EXPECT_EQ(Theta3, 1);
  EXPECT_TRUE(Redraw);
}

TEST_F(RenderMotion, TheEyeOrbitsOnAHorizontalCircleAroundTheOrigin) {
  Rotate3D = true;
  Turn4 = false;
  for (int i = 0; i < 90; ++i) AdvanceMotion();
  EXPECT_EQ(Theta3, 90);
  // A quarter turn in the plane from x to -z carries (2, 3, 5) to (5, 3, -2).
  EXPECT_NEAR(ViewContext.from.x, 5, 1e-12);
  EXPECT_NEAR(ViewContext.from.y, 3, 1e-12);
  EXPECT_NEAR(ViewContext.from.z, -2, 1e-12);
  // Stopping and restarting continues from the same view.
  Rotate3D = false;
  AdvanceMotion();
  Rotate3D = true;
  AdvanceMotion();
  EXPECT_EQ(Theta3, 91);
}

TEST_F(RenderMotion, TheLightFollowsItsKeysOnTheNextFrame) {
  LX = 4;
  LY = 0;
  LZ = 3;
  AdvanceMotion();
  EXPECT_DOUBLE_EQ(Light[0], 0.8);
  EXPECT_DOUBLE_EQ(Light[1], 0);
  EXPECT_DOUBLE_EQ(Light[2], 0.6);
}

TEST(GetRandom, DrawsInsideTheUnitBallByRejection) {
  // A scripted source: the first triple (1 - 2^-30 in each coordinate, far
  // outside the ball) is rejected; the next is the centre, 0.5 each.
  static const int kDraws[] = {32767, 32767, 32767, 32767, 32767, 32767,
                               16384, 0,     16384, 0,     16384, 0};
  static int next = 0;
  next = 0;
  const numeric::RandomSourceFn previous =
      numeric::SetRandomSource([] { return kDraws[next++ % 12]; });
  double x, y, z;
  render::GetRandom(x, y, z);
  numeric::SetRandomSource(previous);
  EXPECT_EQ(next, 12);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);

  std::srand(7);
  for (int i = 0; i < 1000; ++i) {
    render::GetRandom(x, y, z);
    ASSERT_LE(x * x + y * y + z * z, 1);
  }
}

}  // namespace
