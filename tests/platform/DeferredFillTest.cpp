// A large black fill of a memory bitmap is written only when the bitmap is
// read or drawn on other than by polygons, and then only where no polygon
// painted since: whatever follows, the pixels must be those of the same
// calls on a surface that writes every fill at once.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Raster.h"
#include "tests/platform/SeededInts.h"

namespace {

using platform::detail::RasterBlit;
using platform::detail::RasterFillRect;
using platform::detail::RasterLine;
using platform::detail::RasterPolygon;
using platform::detail::Settle;
using platform::detail::Surface;

// Erases with a big black rectangle, paints overlapping polygons (more to a
// row than a deferred fill keeps, so rows are written out early), and now
// and then draws a line, fills in colour or copies to a window, on both
// surfaces; compares them whenever the deferred one is read.
TEST(DeferredFillTest, PixelsAreThoseOfFillsWrittenAtOnce) {
  tesra_test::SeededInts rnd{77};
  Surface deferred(211, 157), plain(211, 157), windowA(211, 157), windowB(211, 157);
  deferred.deferrable = true;
  RasterFillRect(deferred, 0, 0, 211, 157, 0x00102030u, nullptr);
  RasterFillRect(plain, 0, 0, 211, 157, 0x00102030u, nullptr);
  auto both = [&](auto draw) {
    draw(deferred);
    draw(plain);
  };
  for (int round = 0; round < 300; ++round) {
    const int l = rnd(-20, 100), t = rnd(-20, 60);
    const int r = l + rnd(100, 230), b = t + rnd(90, 170);
    both([&](Surface& s) { RasterFillRect(s, l, t, r, b, 0, nullptr); });
    const int faces = rnd(0, 14);
    for (int i = 0; i < faces; ++i) {
      const POINT p[4] = {{rnd(-30, 240), rnd(-30, 190)},
                          {rnd(-30, 240), rnd(-30, 190)},
                          {rnd(-30, 240), rnd(-30, 190)},
                          {rnd(-30, 240), rnd(-30, 190)}};
      const uint32_t ink = static_cast<uint32_t>(rnd(1, 255)) * 0x00010203u;
      const int corners = rnd(3, 4);
      both([&](Surface& s) { RasterPolygon(s, p, corners, rnd.seed % 2 == 0, ink, nullptr); });
    }
    switch (rnd(0, 4)) {
      case 0: {
        const int x0 = rnd(0, 210), y0 = rnd(0, 156), x1 = rnd(0, 210), y1 = rnd(0, 156);
        both([&](Surface& s) { RasterLine(s, x0, y0, x1, y1, 2, 0x00FFFFFFu, nullptr); });
        break;
      }
      case 1:
        both([&](Surface& s) { RasterFillRect(s, 5, 5, 60, 40, 0x00445566u, nullptr); });
        break;
      case 2:
        // A copy out reads the bitmap.
        RasterBlit(windowA, 0, 0, 211, 157, deferred, 0, 0, nullptr);
        RasterBlit(windowB, 0, 0, 211, 157, plain, 0, 0, nullptr);
        ASSERT_TRUE(windowA.pixels.size() == windowB.pixels.size());
        for (size_t i = 0; i < windowA.pixels.size(); ++i)
          ASSERT_EQ(windowA.pixels[i], windowB.pixels[i]) << "round " << round << " pixel " << i;
        break;
      default:
        break;
    }
    if (rnd(0, 3) == 0) {
      Settle(deferred);
      for (size_t i = 0; i < plain.pixels.size(); ++i)
        ASSERT_EQ(deferred.pixels[i], plain.pixels[i]) << "round " << round << " pixel " << i;
    }
  }
}

}  // namespace
