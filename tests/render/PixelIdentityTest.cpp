// Every frame's window pixels, pinned by hash: the ways of painting a frame
// more cheaply (copying, erasing and filling less) must show exactly the
// pixels that painting the whole area showed. The table was recorded from
// the straightforward painting; write it again only when the picture itself
// is meant to change:
//
//   TESRA_WRITE_PIXEL_HASHES=tests/render/PixelHashes.inc build/native/tests/render/render_test
//       --gtest_filter='PixelIdentity.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/headless/Headless.h"
#include "render/Entry.h"
#include "render/Options.h"
#include "render/Scene.h"
#include "tests/render/RenderFixture.h"

namespace {

using tesra_test::Hash;
using tesra_test::RenderFixture;

struct Recorded {
  const char* name;
  std::vector<uint64_t> frames;
};

const Recorded kRecorded[] = {
#include "tests/render/PixelHashes.inc"
};

struct Layout {
  const char* name;
  int width, height;
  std::vector<render::MonitorArea> monitors;
};

// One area, and three monitors of different sizes and densities with a gap
// between two of them, so that areas with wider pens and black that no
// picture covers are both seen.
const Layout kLayouts[] = {
    {"one", 480, 270, {}},
    {"three", 960, 360, {{0, 0, 400, 300, 2}, {400, 60, 720, 260, 1}, {740, 0, 960, 360, 1.5}}},
};

constexpr int kFrames = 300;

class PixelIdentity : public RenderFixture {};

TEST_F(PixelIdentity, EveryFrameShowsTheRecordedPixels) {
  const char* out = std::getenv("TESRA_WRITE_PIXEL_HASHES");
  std::FILE* file = out ? std::fopen(out, "w") : nullptr;
  if (out) {
    ASSERT_NE(file, nullptr) << out;
  }
  for (const Layout& layout : kLayouts) {
    for (bool cube : {true, false}) {
      for (bool opaque : {false, true}) {
        const std::string name = std::string(layout.name) + (cube ? " tesseract" : " simplex") +
                                 (opaque ? " opaque" : " wire");
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        render::Cube = cube;
        render::Opaque = opaque;
        render::SetMonitors(layout.monitors);
        // Fast 4-D steps and a new plane every turn, drawn from a fixed
        // seed, so that a few hundred frames see several planes.
        render::dTheta4 = 4;
        FirstFrame(layout.width, layout.height);
        std::srand(12345);
        render::RevolutionsPerPlane = 1;
        const Recorded* recorded = nullptr;
        for (const Recorded& r : kRecorded) {
          if (name == r.name) recorded = &r;
        }
        if (!file) {
          ASSERT_NE(recorded, nullptr) << "no hashes recorded";
        }
        if (file) std::fprintf(file, "    {\"%s\",\n     {", name.c_str());
        for (int i = 0; i < kFrames; ++i) {
          if (i > 0) Frame();
          platform::Image image;
          ASSERT_TRUE(platform::CaptureWindow(window_, &image));
          const uint64_t h = Hash(image);
          if (file) {
            std::fprintf(file, "0x%016llxull,%s", static_cast<unsigned long long>(h),
                         i % 4 == 3 ? "\n      " : " ");
            continue;
          }
          ASSERT_LT(i, static_cast<int>(recorded->frames.size()));
          ASSERT_EQ(h, recorded->frames[i]) << "frame " << i;
        }
        if (file) std::fprintf(file, "}},\n");
      }
    }
  }
  if (file) std::fclose(file);
}

}  // namespace
