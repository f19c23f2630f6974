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

// The saver's opaque frames: erase the picture's box, paint faces that
// move a little and mostly keep their colour, copy the box onto a window
// that is a copy of the bitmap. Only what changed is written and noted as
// damage, so every copy must still carry every change.
TEST(DeferredFillTest, CopiesOntoACopyCarryEveryChange) {
  tesra_test::SeededInts rnd{91};
  Surface bitmap(211, 157), window(211, 157);
  bitmap.deferrable = true;
  RasterBlit(window, 0, 0, 211, 157, bitmap, 0, 0, nullptr);
  POINT corners[4][4];
  uint32_t inks[4];
  for (int f = 0; f < 4; ++f) {
    for (POINT& p : corners[f]) p = POINT{rnd(10, 200), rnd(10, 147)};
    inks[f] = static_cast<uint32_t>(rnd(1, 3)) * 0x00402010u;
  }
  for (int round = 0; round < 300; ++round) {
    const int l = rnd(0, 20), t = rnd(0, 20), r = rnd(180, 211), b = rnd(130, 157);
    RasterFillRect(bitmap, l, t, r, b, 0, nullptr);
    for (int f = 0; f < 4; ++f) {
      for (POINT& p : corners[f]) p = POINT{p.x + rnd(-2, 2), p.y + rnd(-2, 2)};
      if (rnd(0, 9) == 0) inks[f] = static_cast<uint32_t>(rnd(1, 3)) * 0x00402010u;
      RasterPolygon(bitmap, corners[f], 4, false, inks[f], nullptr);
    }
    if (rnd(0, 4) == 0) RasterLine(bitmap, rnd(0, 210), rnd(0, 156), rnd(0, 210), rnd(0, 156), 2,
                                   0x00FFFFFFu, nullptr);
    // Now and then only a part goes, and the rest with a later copy.
    const int x = rnd(0, 3) == 0 ? rnd(0, 150) : 0, y = rnd(0, 3) == 0 ? rnd(0, 100) : 0;
    const int w = x ? rnd(1, 61) : 211, h = y ? rnd(1, 57) : 157;
    RasterBlit(window, x, y, w, h, bitmap, x, y, nullptr);
    Settle(bitmap);
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx)
        ASSERT_EQ(window.Row(yy)[xx], bitmap.Row(yy)[xx])
            << "round " << round << " at " << xx << ", " << yy;
  }
}

}  // namespace
