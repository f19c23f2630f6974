// A bitmap that keeps its lines and fills as shapes writes them into its
// memory only when it is read or drawn on otherwise, and a copy onto a
// window that is a copy of it may be shown by drawing the shapes instead of
// its pixels. Whatever happens in between, the pixels must be those of the
// same calls on a surface that writes each at once, and a display that
// draws the shapes it is given must show what the window would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Raster.h"
#include "tests/platform/SeededInts.h"

namespace {

using platform::detail::DamageTransfer;
using platform::detail::OwedShapes;
using platform::detail::RasterBlit;
using platform::detail::RasterFillRect;
using platform::detail::RasterLine;
using platform::detail::RasterPolygon;
using platform::detail::Settle;
using platform::detail::Shape;
using platform::detail::ShapesShown;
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

// What a display that draws shapes does with one.
void DrawShape(Surface& s, const Shape& sh) {
  switch (sh.kind) {
    case Shape::kLine:
      RasterLine(s, sh.x0, sh.y0, sh.x1, sh.y1, sh.width, sh.pixel, nullptr);
      break;
    case Shape::kRect:
      RasterFillRect(s, sh.x0, sh.y0, sh.x1, sh.y1, sh.pixel, nullptr);
      break;
    case Shape::kPolygon:
      RasterPolygon(s, sh.points.data(), static_cast<int>(sh.points.size()), sh.winding, sh.pixel,
                    nullptr);
      break;
  }
}

bool Same(const Surface& a, const Surface& b, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (a.Row(y)[x] != b.Row(y)[x]) {
        ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << a.Row(y)[x] << " vs "
                      << b.Row(y)[x];
        return false;
      }
  return true;
}

// Frames erased by their lines in black, as the saver draws them, with now
// and then a fill, a polygon or a read of the bitmap between them.
TEST(ShapesTest, PixelsAreThoseOfLinesWrittenAtOnce) {
  tesra_test::SeededInts rnd{404};
  Surface kept(kWidth, kHeight), plain(kWidth, kHeight);
  kept.deferrable = true;
  kept.shapes.on = true;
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
  // A frame erased whole leaves no more shapes pending than it drew.
  RasterFillRect(kept, 0, 0, kWidth, kHeight, 0, nullptr);
  for (const Line& l : last) Draw(kept, l, 0);
  last = Frame(rnd);
  for (const Line& l : last) Draw(kept, l, l.pixel);
  for (const Line& l : last) Draw(kept, l, 0);
  for (const Line& l : last) Draw(kept, l, l.pixel);
  EXPECT_LE(kept.shapes.live, last.size());
}

// The saver's copies: the bitmap onto its window, whole, in two parts that
// lines cross, or in part. A display that draws the owed shapes through
// the copy's rectangle (or, when there are none to draw, shows the
// window's pixels there) must show the bitmap inside every copy.
TEST(ShapesTest, ADisplayDrawingTheShapesShowsEveryCopy) {
  tesra_test::SeededInts rnd{505};
  auto bitmap = std::make_shared<Surface>(kWidth, kHeight);
  bitmap->deferrable = true;
  bitmap->shapes.on = true;
  Surface window(kWidth, kHeight), display(kWidth, kHeight);
  int drawn = 0;
  auto copy = [&](int x, int y, int w, int h) {
    RECT rect;
    if (DamageTransfer(window, x, y, w, h, *bitmap, x, y, &rect)) {
      if (const std::vector<Shape>* owed = OwedShapes(*bitmap, rect)) {
        // The display draws them all, clipped to the rectangle.
        Surface scratch = display;
        for (const Shape& s : *owed) DrawShape(scratch, s);
        for (int yy = rect.top; yy < rect.bottom; ++yy)
          for (int xx = rect.left; xx < rect.right; ++xx) display.Row(yy)[xx] = scratch.Row(yy)[xx];
        display.blank = false;
        ShapesShown(window, rect, bitmap);
        ++drawn;
        return;
      }
    }
    platform::detail::BringBack(window, false);
    RasterBlit(window, x, y, w, h, *bitmap, x, y, nullptr);
    for (int yy = std::max(y, 0); yy < std::min(y + h, kHeight); ++yy)
      for (int xx = std::max(x, 0); xx < std::min(x + w, kWidth); ++xx)
        display.Row(yy)[xx] = window.Row(yy)[xx];
    display.blank = false;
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
  // Most copies drew shapes; those after a crossing put pixels.
  EXPECT_GT(drawn, 300);
}

// The saver's opaque frames: the last picture's box erased in black, then
// faces that move a little, some of a shape that crosses itself, in either
// fill rule; copied whole or in part onto the window by a display that
// draws shapes. The pixels are those of the same calls written at once, and
// the display shows the bitmap inside every copy.
TEST(ShapesTest, OpaqueFramesAreShownAsTheirFills) {
  tesra_test::SeededInts rnd{606};
  auto bitmap = std::make_shared<Surface>(kWidth, kHeight);
  bitmap->deferrable = true;
  bitmap->shapes.on = true;
  Surface plain(kWidth, kHeight), window(kWidth, kHeight), display(kWidth, kHeight);
  POINT corners[4][5];
  for (auto& face : corners)
    for (POINT& p : face) p = POINT{rnd(10, kWidth - 10), rnd(10, kHeight - 10)};
  RECT box{0, 0, kWidth, kHeight};
  int drawn = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    for (Surface* s : {bitmap.get(), &plain})
      RasterFillRect(*s, box.left, box.top, box.right, box.bottom, 0, nullptr);
    box = RECT{kWidth, kHeight, 0, 0};
    for (auto& face : corners) {
      const int n = rnd(3, 5);
      for (POINT& p : face) {
        p = POINT{std::clamp(p.x + rnd(-3, 3), -10, kWidth + 10),
                  std::clamp(p.y + rnd(-3, 3), -10, kHeight + 10)};
      }
      for (int i = 0; i < n; ++i) {
        box.left = std::min<LONG>(box.left, face[i].x);
        box.top = std::min<LONG>(box.top, face[i].y);
        box.right = std::max<LONG>(box.right, face[i].x + 1);
        box.bottom = std::max<LONG>(box.bottom, face[i].y + 1);
      }
      const uint32_t ink = static_cast<uint32_t>(rnd(1, 4)) * 0x00302010u;
      const bool winding = rnd(0, 1) == 0;
      for (Surface* s : {bitmap.get(), &plain}) RasterPolygon(*s, face, n, winding, ink, nullptr);
    }
    if (rnd(0, 9) == 0) {
      const int x0 = rnd(0, kWidth), y0 = rnd(0, kHeight), x1 = rnd(0, kWidth), y1 = rnd(0, kHeight);
      for (Surface* s : {bitmap.get(), &plain}) RasterLine(*s, x0, y0, x1, y1, 2, 0x00FFFFFFu, nullptr);
    }
    const bool part = rnd(0, 4) == 0;
    const RECT r = part ? RECT{rnd(0, 80), rnd(0, 60), rnd(90, kWidth), rnd(70, kHeight)}
                        : RECT{0, 0, kWidth, kHeight};
    RECT rect;
    const std::vector<Shape>* owed = nullptr;
    if (DamageTransfer(window, r.left, r.top, r.right - r.left, r.bottom - r.top, *bitmap, r.left,
                       r.top, &rect))
      owed = OwedShapes(*bitmap, rect);
    if (owed) {
      Surface scratch = display;
      for (const Shape& sh : *owed) DrawShape(scratch, sh);
      for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) display.Row(y)[x] = scratch.Row(y)[x];
      display.blank = false;
      ShapesShown(window, rect, bitmap);
      ++drawn;
    } else {
      platform::detail::BringBack(window, false);
      RasterBlit(window, r.left, r.top, r.right - r.left, r.bottom - r.top, *bitmap, r.left, r.top,
                 nullptr);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) display.Row(y)[x] = window.Row(y)[x];
      display.blank = false;
    }
    Surface settled = *bitmap;
    Settle(settled);
    ASSERT_TRUE(Same(display, settled, r.left, r.top, r.right, r.bottom));
    if (rnd(0, 7) == 0) {
      Settle(*bitmap);
      ASSERT_TRUE(Same(*bitmap, plain, 0, 0, kWidth, kHeight));
    }
  }
  EXPECT_GT(drawn, 200);
}

}  // namespace
