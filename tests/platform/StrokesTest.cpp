// A bitmap that keeps its lines as strokes writes them into its memory only
// when it is read or drawn on otherwise, and a copy onto a window that is a
// copy of it may be shown by drawing the strokes instead of its pixels.
// Whatever happens in between, the pixels must be those of the same calls
// on a surface that writes every line at once, and a display that draws
// the strokes it is given must show what the window would.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Raster.h"
#include "tests/platform/SeededInts.h"

namespace {

using platform::detail::DamageTransfer;
using platform::detail::OwedStrokes;
using platform::detail::RasterBlit;
using platform::detail::RasterFillRect;
using platform::detail::RasterLine;
using platform::detail::RasterPolygon;
using platform::detail::Settle;
using platform::detail::Stroke;
using platform::detail::StrokesShown;
using platform::detail::Surface;

constexpr int kWidth = 173, kHeight = 131;

struct Line {
  int x0, y0, x1, y1, width;
  uint32_t pixel;
};

// A wire frame: edges between a few vertices, some beyond the surface's
// edges or close together, both ways round, of every width, a few of no
// length, mostly white or blue, some drawn twice.
std::vector<Line> Frame(tesra_test::SeededInts& rnd) {
  POINT v[6];
  for (POINT& p : v) p = POINT{rnd(-20, kWidth + 20), rnd(-20, kHeight + 20)};
  v[1] = POINT{v[0].x + rnd(-9, 9), v[0].y + rnd(-9, 9)};
  std::vector<Line> lines;
  const int n = rnd(1, 20);
  for (int i = 0; i < n; ++i) {
    const POINT a = v[rnd(0, 5)], b = rnd(0, 12) == 0 ? a : v[rnd(0, 5)];
    const Line l{a.x, a.y, b.x, b.y, rnd(1, 4), rnd(0, 2) ? 0x00FFFFFFu : 0x000000B4u};
    lines.push_back(l);
    if (rnd(0, 9) == 0) lines.push_back(Line{l.x0, l.y0, l.x1, l.y1, l.width, 0x00FF0000u});
  }
  return lines;
}

void Draw(Surface& s, const Line& l, uint32_t pixel) {
  RasterLine(s, l.x0, l.y0, l.x1, l.y1, l.width, pixel, nullptr);
}

bool Same(const Surface& a, const Surface& b, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (a.Row(y)[x] != b.Row(y)[x]) return false;
  return true;
}

// Frames erased by their lines in black, as the saver draws them, with now
// and then a fill, a polygon or a read of the bitmap between them.
TEST(StrokesTest, PixelsAreThoseOfLinesWrittenAtOnce) {
  tesra_test::SeededInts rnd{404};
  Surface kept(kWidth, kHeight), plain(kWidth, kHeight);
  kept.deferrable = true;
  kept.strokes.on = true;
  std::vector<Line> last;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    for (const Line& l : last) {
      Draw(kept, l, 0);
      Draw(plain, l, 0);
    }
    last = Frame(rnd);
    for (const Line& l : last) {
      Draw(kept, l, l.pixel);
      Draw(plain, l, l.pixel);
    }
    switch (rnd(0, 9)) {
      case 0:
        for (Surface* s : {&kept, &plain}) RasterFillRect(*s, 10, 10, 40, 30, 0x00336699u, nullptr);
        break;
      case 1: {
        const POINT p[3] = {{rnd(0, kWidth), rnd(0, kHeight)},
                            {rnd(0, kWidth), rnd(0, kHeight)},
                            {rnd(0, kWidth), rnd(0, kHeight)}};
        for (Surface* s : {&kept, &plain}) RasterPolygon(*s, p, 3, false, 0x00808000u, nullptr);
        break;
      }
      case 2:
        // The whole surface black: its memory is known black again.
        for (Surface* s : {&kept, &plain}) RasterFillRect(*s, 0, 0, kWidth, kHeight, 0, nullptr);
        break;
      default:
        break;
    }
    if (rnd(0, 4) == 0) {
      Settle(kept);
      ASSERT_TRUE(Same(kept, plain, 0, 0, kWidth, kHeight));
    }
  }
  // A frame erased whole leaves no more strokes pending than it drew.
  for (const Line& l : last) Draw(kept, l, 0);
  last = Frame(rnd);
  for (const Line& l : last) Draw(kept, l, l.pixel);
  for (const Line& l : last) Draw(kept, l, 0);
  for (const Line& l : last) Draw(kept, l, l.pixel);
  EXPECT_LE(kept.strokes.live, last.size());
}

// The saver's copies: the bitmap onto its window, whole, in two parts that
// lines cross, or in part. A display that draws the owed strokes through
// the copy's rectangle (or, when there are none to draw, shows the
// window's pixels there) must show the bitmap inside every copy.
TEST(StrokesTest, ADisplayDrawingTheStrokesShowsEveryCopy) {
  tesra_test::SeededInts rnd{505};
  auto bitmap = std::make_shared<Surface>(kWidth, kHeight);
  bitmap->deferrable = true;
  bitmap->strokes.on = true;
  Surface window(kWidth, kHeight), display(kWidth, kHeight);
  int drawn = 0;
  auto copy = [&](int x, int y, int w, int h) {
    RECT rect;
    if (DamageTransfer(window, x, y, w, h, *bitmap, x, y, &rect)) {
      if (const std::vector<Stroke>* owed = OwedStrokes(*bitmap, rect)) {
        // The display draws them all, clipped to the rectangle.
        Surface scratch = display;
        for (const Stroke& s : *owed)
          RasterLine(scratch, s.x0, s.y0, s.x1, s.y1, s.width, s.pixel, nullptr);
        for (int yy = rect.top; yy < rect.bottom; ++yy)
          for (int xx = rect.left; xx < rect.right; ++xx) display.Row(yy)[xx] = scratch.Row(yy)[xx];
        StrokesShown(window, rect, bitmap);
        ++drawn;
        return;
      }
    }
    platform::detail::BringBack(window, false);
    RasterBlit(window, x, y, w, h, *bitmap, x, y, nullptr);
    for (int yy = std::max(y, 0); yy < std::min(y + h, kHeight); ++yy)
      for (int xx = std::max(x, 0); xx < std::min(x + w, kWidth); ++xx)
        display.Row(yy)[xx] = window.Row(yy)[xx];
  };
  copy(0, 0, kWidth, kHeight);
  std::vector<Line> last;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    for (const Line& l : last) Draw(*bitmap, l, 0);
    last = Frame(rnd);
    for (const Line& l : last) Draw(*bitmap, l, l.pixel);
    if (rnd(0, 14) == 0) RasterFillRect(*bitmap, 50, 40, 90, 60, 0x00204060u, nullptr);
    std::vector<RECT> copies;
    switch (rnd(0, 5)) {
      case 0:
        copies = {RECT{0, 0, 90, kHeight}, RECT{90, 0, kWidth, kHeight}};
        break;
      case 1: {
        const int x = rnd(0, 120), y = rnd(0, 90);
        copies = {RECT{x, y, x + rnd(1, 60), y + rnd(1, 50)}, RECT{0, 0, kWidth, kHeight}};
        break;
      }
      default:
        copies = {RECT{0, 0, kWidth, kHeight}};
        break;
    }
    for (const RECT& r : copies) {
      copy(r.left, r.top, r.right - r.left, r.bottom - r.top);
      Surface settled = *bitmap;
      Settle(settled);
      ASSERT_TRUE(Same(display, settled, r.left, r.top, std::min<int>(r.right, kWidth),
                       std::min<int>(r.bottom, kHeight)));
    }
  }
  // Most copies drew strokes; those after a fill or a crossing put pixels.
  EXPECT_GT(drawn, 300);
}

}  // namespace
