// The parts of the Wayland back end that need no compositor: the layout of
// outputs as monitors, at integer and fractional scales.
#include <gtest/gtest.h>

#include <vector>

#include "platform/wayland/WaylandState.h"

namespace {

using platform::detail::MonitorDesc;
using platform::wayland::Output;

struct OutputCase {
  int x, y, logicalWidth, logicalHeight, scale;
  bool logicalKnown;
  int modeWidth, modeHeight;
};

struct LayoutCase {
  const char* name;
  std::vector<OutputCase> outputs;
  std::vector<MonitorDesc> expected;  // the primary first
};

// Outputs as the compositor announced them, in that order; no request is
// ever made on their (absent) objects.
// `fractions`: the preferred scale (120ths) of each output, 0 for none.
std::vector<MonitorDesc> LayoutOf(const std::vector<OutputCase>& outputs,
                                  const std::vector<int>& fractions = {}) {
  platform::wayland::State& st = platform::wayland::Get();
  st.outputs.clear();
  for (const OutputCase& c : outputs) {
    auto o = std::make_unique<Output>();
    o->output = reinterpret_cast<wl_output*>(&o);  // marks it present
    o->x = c.x;
    o->y = c.y;
    o->logicalWidth = c.logicalWidth;
    o->logicalHeight = c.logicalHeight;
    o->logicalKnown = c.logicalKnown;
    o->scale = c.scale;
    o->modeWidth = c.modeWidth;
    o->modeHeight = c.modeHeight;
    o->done = true;
    if (st.outputs.size() < fractions.size()) o->fraction = fractions[st.outputs.size()];
    st.outputs.push_back(std::move(o));
  }
  std::vector<MonitorDesc> out;
  platform::wayland::Layout(&out, nullptr);
  for (auto& o : st.outputs) o->output = nullptr;
  st.outputs.clear();
  return out;
}

TEST(WaylandLayoutTest, OutputsBecomeMonitorsOfTheirRealPixelsThatNeverOverlap) {
  const LayoutCase cases[] = {
      {"one output", {{0, 0, 1280, 720, 1, true, 1280, 720}}, {{{0, 0, 1280, 720}, 96}}},
      // Beside a scale-2 output of the same logical size: that one has
      // twice the pixels and starts at twice its logical place.
      {"scale 2 beside scale 1",
       {{0, 0, 1280, 720, 1, true, 1280, 720}, {1280, 0, 1280, 720, 2, true, 2560, 1440}},
       {{{0, 0, 1280, 720}, 96}, {{2560, 0, 5120, 1440}, 192}}},
      // The primary is the output at the logical origin, wherever it was
      // announced.
      {"primary announced second",
       {{1920, 0, 1280, 720, 1, true, 1280, 720}, {0, 0, 1920, 1080, 1, true, 1920, 1080}},
       {{{0, 0, 1920, 1080}, 96}, {{1920, 0, 3200, 720}, 96}}},
      // Without xdg_output: the mode over the scale.
      {"no logical size", {{0, 0, 0, 0, 2, false, 2560, 1600}}, {{{0, 0, 2560, 1600}, 192}}},
      // Below: the vertical place scales alike.
      {"stacked",
       {{0, 0, 1024, 768, 2, true, 2048, 1536}, {0, 768, 1024, 768, 1, true, 1024, 768}},
       {{{0, 0, 2048, 1536}, 192}, {{0, 1536, 1024, 2304}, 96}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MonitorDesc> got = LayoutOf(c.outputs);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].rect.left, c.expected[i].rect.left) << i;
      EXPECT_EQ(got[i].rect.top, c.expected[i].rect.top) << i;
      EXPECT_EQ(got[i].rect.right, c.expected[i].rect.right) << i;
      EXPECT_EQ(got[i].rect.bottom, c.expected[i].rect.bottom) << i;
      EXPECT_EQ(got[i].dpi, c.expected[i].dpi) << i;
      for (size_t j = 0; j < i; ++j) {
        const RECT& a = got[i].rect;
        const RECT& b = got[j].rect;
        EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                    b.bottom <= a.top)
            << i << " overlaps " << j;
      }
    }
  }
}

// A fractional scale draws round(logical x scale) pixels, 1.0 is 96 dpi
// (the pen widths follow it), and the corner of every output stays past
// the pixels of the one before it.
TEST(WaylandLayoutTest, FractionalScaleGivesRoundedRealPixelsAndItsDpi) {
  struct Case {
    int logicalWidth, logicalHeight, fraction;
    int width, height, dpi;
  };
  const Case cases[] = {
      {1536, 864, 150, 1920, 1080, 120},  // 1.25
      {1280, 720, 180, 1920, 1080, 144},  // 1.5
      {1097, 617, 210, 1920, 1080, 168},  // 1.75: 1919.75 and 1079.75 round up
      {1366, 768, 240, 2732, 1536, 192},  // 2
      {1367, 769, 150, 1709, 961, 120},   // odd sizes: 1708.75, 961.25
      {1001, 3, 126, 1051, 3, 101},       // 1.05: 1051.05, 3.15
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    SCOPED_TRACE(c.logicalWidth);
    // Beside it, to its right, an output at scale 1 of 800x600.
    const std::vector<MonitorDesc> got =
        LayoutOf({{0, 0, c.logicalWidth, c.logicalHeight, 2, true, 0, 0},
                  {c.logicalWidth, 0, 800, 600, 1, true, 800, 600}},
                 {c.fraction, 0});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].rect.left, 0);
    EXPECT_EQ(got[0].rect.top, 0);
    EXPECT_EQ(got[0].rect.right, c.width);
    EXPECT_EQ(got[0].rect.bottom, c.height);
    EXPECT_EQ(got[0].dpi, c.dpi);
    EXPECT_LE(got[0].rect.right, got[1].rect.left);
    EXPECT_EQ(got[1].rect.right - got[1].rect.left, 800);
    EXPECT_EQ(got[1].dpi, 96);
  }
}

}  // namespace
