// The damage a surface keeps must hold every pixel that drawing wrote,
// however many shapes overlap in a band and wherever their ends lie, and a
// thin slanted line must leave a thin trail, not the box around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/draw/RasterDriver.h"
#include "tests/platform/SeededInts.h"

namespace {

using platform::detail::Damage;
using platform::detail::RasterFillRect;
using platform::detail::RasterLine;
using platform::detail::RasterPolygon;
using platform::detail::Surface;

using Random = tesra_test::SeededInts;

bool InDamage(const Damage& d, int x, int y) {
  const int b = y / Damage::kBandRows;
  if (b < d.FirstBand() || b >= d.EndBand()) return false;
  const Damage::Band& band = d.BandAt(b);
  for (int k = 0; k < band.count; ++k)
    if (x >= band.spans[k].left && x < band.spans[k].right) return true;
  return false;
}

int64_t DamageArea(const Damage& d) {
  int64_t area = 0;
  for (int b = d.FirstBand(); b < d.EndBand(); ++b)
    for (int k = 0; k < d.BandAt(b).count; ++k)
      area += int64_t{d.BandAt(b).spans[k].right - d.BandAt(b).spans[k].left} * Damage::kBandRows;
  return area;
}

// Lines of every pen width the saver uses and more, with ends inside, just
// outside and far outside; polygons and rectangles; a few at a time, so
// that bands run out of spans and join them.
TEST(DamageTest, HoldsEveryPixelWritten) {
  Random rnd{2024};
  Surface s(97, 71);
  for (int round = 0; round < 600; ++round) {
    const Surface before = s;
    s.changes.damage.Clear();
    const int shapes = rnd(1, 12);
    for (int i = 0; i < shapes; ++i) {
      const uint32_t ink = static_cast<uint32_t>(rnd(1, 7)) * 0x00203040u;
      const int reach = rnd(0, 9) == 0 ? 1000000000 : rnd(0, 1) ? 120 : 300;
      auto coord = [&](int size) { return rnd(-reach, size + reach); };
      switch (rnd(0, 3)) {
        case 0:
          RasterFillRect(s, coord(97), coord(71), coord(97), coord(71), ink, nullptr);
          break;
        case 1: {
          const POINT p[4] = {{coord(97), coord(71)}, {coord(97), coord(71)},
                              {coord(97), coord(71)}, {coord(97), coord(71)}};
          RasterPolygon(s, p, rnd(3, 4), rnd(0, 1) == 1, ink, nullptr);
          break;
        }
        default:
          RasterLine(s, coord(97), coord(71), coord(97), coord(71), rnd(1, 7), ink, nullptr);
      }
    }
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (s.Row(y)[x] == before.Row(y)[x]) continue;
        ASSERT_TRUE(InDamage(s.changes.damage, x, y)) << "round " << round << ": pixel " << x << "," << y;
      }
    }
  }
}

TEST(DamageTest, ASlantedLineLeavesAThinTrail) {
  for (const int width : {1, 2, 5}) {
    Surface s(800, 800);
    RasterLine(s, 3, 0, 790, 799, width, 0x00FFFFFFu, nullptr);
    RasterLine(s, 799, 10, 0, 400, width, 0x00FFFFFFu, nullptr);
    // The boxes of the two lines hold 1.0 million pixels; their pixels
    // number about 1,700 per pen width.
    EXPECT_LT(DamageArea(s.changes.damage), 30000 * width) << "width " << width;
  }
}

}  // namespace
