// The parts of the Wayland back end that need no compositor: the layout of
// outputs as monitors.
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
std::vector<MonitorDesc> LayoutOf(const std::vector<OutputCase>& outputs) {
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

}  // namespace
