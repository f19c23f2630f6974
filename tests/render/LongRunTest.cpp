// Long runs: nothing the renderer allocates may grow with the number of
// frames. Under AddressSanitizer the 100,000 frames end with the leak check
// at exit; elsewhere the resident size is compared between two points.
#include <gtest/gtest.h>

#include <cstdio>

#include "render/Options.h"
#include "render/Scene.h"
#include "tests/render/RenderFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESRA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESRA_ASAN 1
#endif
#endif

namespace {

#ifndef TESRA_ASAN
long ResidentPages() {
  long size = 0, resident = -1;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
  }
  return resident;
}
#endif

class LongRun : public tesra_test::RenderFixture {
 protected:
  // Frames in both modes and through several changes of plane (the plane
  // changes every 1440 frames at the default step, every 180 at 4 degrees).
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (++frame_ % 500 == 0) render::Opaque = !render::Opaque;
      Frame();
    }
  }
  int frame_ = 0;
};

// Not in the sanitizer build: its quarantine holds freed memory, so the
// resident size there says nothing about leaks (which it finds itself).
#ifndef TESRA_ASAN
TEST_F(LongRun, ResidentSizeStaysFlat) {
  render::dTheta4 = 4;
  FirstFrame(152, 112);
  // The first reading faults in the pages of the reading code itself.
  ResidentPages();
  Frames(1000);
  const long early = ResidentPages();
  ASSERT_GT(early, 0);
  Frames(9000);
  const long late = ResidentPages();
  EXPECT_LE(late - early, 8) << "pages after 1,000 frames: " << early << ", after 10,000: " << late;
}
#endif

TEST_F(LongRun, HundredThousandFramesInBothModes) {
  render::dTheta4 = 4;
  FirstFrame(152, 112);
  Frames(100000);
  EXPECT_FALSE(render::FirstFrame);
  // The state is still sound: every edge has a pen in the wire frame.
  render::Opaque = false;
  Frame();
  for (HPEN pen : render::EdgePen) EXPECT_NE(pen, nullptr);
}

}  // namespace
