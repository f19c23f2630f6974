// The drawing area on screens of any shape and on several monitors: the
// picture keeps its proportions, stays whole and centred on every monitor,
// and a square area shows exactly the picture it always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Image.h"
#include "platform/headless/Headless.h"
#include "render/Areas.h"
#include "render/Entry.h"
#include "render/Options.h"
#include "render/Paint.h"
#include "render/Scene.h"
#include "tests/render/RenderFixture.h"

namespace {

using tesra_test::Hash;
using tesra_test::RenderFixture;

// The bounds of the pixels that are not black within `area` (all of the
// image by default); right and bottom inclusive, left > right when none.
RECT Bounds(const platform::Image& image, RECT area = {0, 0, 1 << 30, 1 << 30}) {
  RECT b = {1 << 30, 1 << 30, -1, -1};
  const int x1 = std::min<int>(area.right, image.width);
  const int y1 = std::min<int>(area.bottom, image.height);
  for (int y = area.top; y < y1; ++y) {
    for (int x = area.left; x < x1; ++x) {
      if (image.pixels[static_cast<size_t>(y) * image.width + x] == 0) continue;
      b.left = std::min<LONG>(b.left, x);
      b.top = std::min<LONG>(b.top, y);
      b.right = std::max<LONG>(b.right, x);
      b.bottom = std::max<LONG>(b.bottom, y);
    }
  }
  return b;
}

struct Scene {
  int width, height;
  bool preview = false;
  bool opaque = false;
  int frames = 1;
  std::vector<render::MonitorArea> monitors = {};
};

class ScreenArea : public RenderFixture {
 protected:
  // A fresh scene on a fresh window, drawn for the given frames with the 3-D
  // turn off, so every size shows the same pose.
  platform::Image Draw(const Scene& run, bool turn3d = false) {
    TearDown();
    SetUp();
    render::Opaque = run.opaque;
    render::Rotate3D = turn3d;
    render::SetMonitors(run.monitors);
    FirstFrame(run.width, run.height, run.preview);
    for (int i = 1; i < run.frames; ++i) Frame();
    platform::Image image;
    EXPECT_TRUE(platform::CaptureWindow(window_, &image));
    return image;
  }
};

// The square case is the picture of (-1, -1)-(1, 1) on the whole area, as
// the saver always drew it; these hashes were taken before the window
// followed the area's shape, with the 3-D turn on for 41 frames (the wire
// frame's again when thin lines began to round halves away from their
// start).
TEST_F(ScreenArea, SquareAreaShowsTheSamePictureAsBefore) {
  EXPECT_EQ(Hash(Draw({720, 720, false, false, 41}, true)), 0x57656e8cc2b0a4e4ull);
  EXPECT_EQ(Hash(Draw({720, 720, false, true, 41}, true)), 0xf6e1b56563701c5dull);
}

// Every area shows the picture of a square of its shorter side, centred:
// the same bounding box as that square's, shifted to the middle (within a
// pixel for the truncation of device coordinates).
TEST_F(ScreenArea, PictureKeepsItsProportionsOnEveryShape) {
  const Scene runs[] = {
      {1280, 720}, {2560, 720}, {720, 1280}, {152, 112, true}, {1280, 720, false, true}};
  for (const Scene& run : runs) {
    SCOPED_TRACE(::testing::Message()
                 << run.width << "x" << run.height << (run.opaque ? " opaque" : " wire"));
    const int side = std::min(run.width, run.height);
    Scene square = run;
    square.width = square.height = side;
    const RECT s = Bounds(Draw(square));
    const RECT b = Bounds(Draw(run));
    const int dx = (run.width - side) / 2, dy = (run.height - side) / 2;
    EXPECT_NEAR(b.left, s.left + dx, 1);
    EXPECT_NEAR(b.right, s.right + dx, 1);
    EXPECT_NEAR(b.top, s.top + dy, 1);
    EXPECT_NEAR(b.bottom, s.bottom + dy, 1);
  }
}

// The pixels of `area` of an image, as an image of their own.
platform::Image Crop(const platform::Image& image, const RECT& area) {
  platform::Image out;
  out.width = area.right - area.left;
  out.height = area.bottom - area.top;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x)
      out.pixels.push_back(image.pixels[static_cast<size_t>(y) * image.width + x]);
  }
  return out;
}

struct Layout {
  const char* name;
  int width, height;  // of the virtual screen
  std::vector<render::MonitorArea> monitors;
};

// Two and three monitors of different sizes and shapes in the client
// coordinates of the window over the virtual screen, with the primary (the
// first) not at the origin, and a gap that no monitor covers.
const Layout kLayouts[] = {
    {"two", 3200, 1080, {{1920, 180, 3200, 900, 1}, {0, 0, 1920, 1080, 1}}},
    {"three",
     3504,
     1400,
     {{800, 100, 1824, 868, 1},
      {1824, 0, 2904, 1400, 1},
      {0, 300, 800, 900, 1},
      {2904, 0, 3504, 800, 1}}},
};

// On every monitor the frame is exactly the frame that a window of the
// monitor's own size shows, and nothing is drawn where no monitor is. The
// motion runs, so the pose and the edge order change from frame to frame.
TEST_F(ScreenArea, EveryMonitorShowsTheWholePictureAsOnItsOwn) {
  for (const Layout& layout : kLayouts) {
    for (bool opaque : {false, true}) {
      SCOPED_TRACE(::testing::Message() << layout.name << (opaque ? " opaque" : " wire"));
      const platform::Image all =
          Draw({layout.width, layout.height, false, opaque, 30, layout.monitors}, true);
      long long covered = 0;
      platform::Image outside = all;
      for (const render::MonitorArea& m : layout.monitors) {
        const RECT r = {m.left, m.top, m.right, m.bottom};
        const platform::Image alone =
            Draw({m.right - m.left, m.bottom - m.top, false, opaque, 30}, true);
        EXPECT_EQ(Hash(Crop(all, r)), Hash(alone)) << "monitor at " << m.left << "," << m.top;
        const RECT b = Bounds(alone);
        EXPECT_GT(b.left, 0);
        EXPECT_GT(b.top, 0);
        EXPECT_LT(b.right, r.right - r.left - 1);
        EXPECT_LT(b.bottom, r.bottom - r.top - 1);
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x)
            outside.pixels[static_cast<size_t>(y) * all.width + x] = 0;
        covered += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
      }
      EXPECT_LT(covered, static_cast<long long>(layout.width) * layout.height);
      EXPECT_EQ(Bounds(outside).right, -1) << "drawn outside every monitor";
    }
  }
}

TEST(PenWidth, ScalesAndRoundsButNeverVanishes) {
  struct Case {
    int width;
    double scale;
    int pixels;
  };
  const Case cases[] = {{1, 1, 1},   {2, 1, 2},    {1, 1.5, 2},  {2, 1.5, 3},
                        {1, 2, 2},   {2, 2, 4},    {1, 1.25, 1}, {2, 1.25, 3},
                        {1, 0.5, 1}, {2, 0.25, 1}, {2, 0.75, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(render::PenWidth(c.width, c.scale), c.pixels) << c.width << " at " << c.scale;
  }
}

// On a monitor at 200 % every edge is twice as wide, so the wire frame
// lights about twice the pixels of the same monitor at 100 %; each pen
// colour keeps its share.
TEST_F(ScreenArea, DoubleScaleDrawsTwiceAsWideEdges) {
  const platform::Image single = Draw({600, 600, false, false, 1, {{0, 0, 600, 600, 1}}});
  const platform::Image dense = Draw({600, 600, false, false, 1, {{0, 0, 600, 600, 2}}});
  for (COLORREF colour : {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 180)}) {
    SCOPED_TRACE(colour);
    const double ratio = double(dense.Count(colour)) / single.Count(colour);
    EXPECT_GT(ratio, 1.6);
    EXPECT_LT(ratio, 2.4);
  }
}

// Pens scaled for dense monitors reach further beyond the points of a
// frame; the erase must follow them, or moving pictures leave trails. A
// frame painted over a cleared buffer must look the same as the one painted
// over the last.
TEST_F(ScreenArea, ScaledPensLeaveNoTrails) {
  const std::vector<render::MonitorArea> monitors = {
      {0, 0, 800, 600, 2}, {800, 0, 1400, 600, 1.5}, {1400, 0, 1800, 600, 1}};
  const platform::Image moved = Draw({1800, 600, false, false, 200, monitors}, true);
  for (render::Area& area : render::Areas) area.erc = area.rect;
  render::Redraw = true;
  render::Paint(window_, render::Polytope);
  platform::Image fresh;
  ASSERT_TRUE(platform::CaptureWindow(window_, &fresh));
  EXPECT_EQ(Hash(moved), Hash(fresh));
}

}  // namespace
