// The rasteriser's fast paths against plain reference loops that apply the
// pixel rules of platform/draw/RasterDriver.h one pixel at a time: lines whose nib
// passes in and out of the surface, pens wider than two pixels, polygons
// with far corners under both fill rules, long rows of any colour, block
// transfers within one surface, and the box each call reports as touched.
// Also that the GDI entries reused for new objects and DCs start afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/draw/RasterDriver.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "tests/platform/SeededInts.h"

namespace {

using platform::detail::RasterBlit;
using platform::detail::RasterFillRect;
using platform::detail::RasterLine;
using platform::detail::RasterPolygon;
using platform::detail::Surface;
using platform::detail::Touched;

constexpr uint32_t kInk = 0x00C08040;  // four different bytes

using Random = tesra_test::SeededInts;

__int128 FloorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

void Put(Surface& s, int64_t x, int64_t y, uint32_t pixel) {
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.Row(static_cast<int>(y))[x] = pixel;
}

// The line rule step by step, with the nib of any width worked out from its
// definition: the pixels whose centres lie within w/2 of the nib centre
// (the pixel centre for odd w, its top-left corner for even w).
void ReferenceLine(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel) {
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const int64_t last = width > 1 ? n : n - 1;
  const int reach = width / 2 + 1;
  for (int64_t i = 0; i <= last; ++i) {
    int64_t x, y;
    if (xMajor) {
      x = x0 + (dx < 0 ? -i : i);
      y = y0 + (n ? static_cast<int64_t>(FloorDiv(__int128{2} * i * dy + n - (dy < 0), 2 * n)) : 0);
    } else {
      y = y0 + (dy < 0 ? -i : i);
      x = x0 + static_cast<int64_t>(FloorDiv(__int128{2} * i * dx + n - (dx < 0), 2 * n));
    }
    if (width <= 1) {
      Put(s, x, y, pixel);
      continue;
    }
    // Doubled distances keep the test in integers.
    const int64_t cx2 = width % 2 ? 2 * x + 1 : 2 * x, cy2 = width % 2 ? 2 * y + 1 : 2 * y;
    for (int64_t py = y - reach; py <= y + reach; ++py)
      for (int64_t px = x - reach; px <= x + reach; ++px) {
        const int64_t ex = 2 * px + 1 - cx2, ey = 2 * py + 1 - cy2;
        if (ex * ex + ey * ey <= int64_t{width} * width) Put(s, px, py, pixel);
      }
  }
}

// The polygon rule for one pixel: the crossings of the row through its
// centre that lie at or left of the centre, counted (even-odd) or summed by
// direction (winding), in exact arithmetic for any 32-bit corners.
bool ReferenceInside(const POINT* p, int n, bool winding, int x, int y) {
  const __int128 cx2 = 2 * __int128{x} + 1, cy2 = 2 * __int128{y} + 1;
  int count = 0, wind = 0;
  for (int i = 0; i < n; ++i) {
    const POINT a = p[i], b = p[(i + 1) % n];
    const __int128 ay2 = 2 * __int128{a.y}, by2 = 2 * __int128{b.y};
    if (!((ay2 < cy2 && cy2 < by2) || (by2 < cy2 && cy2 < ay2))) continue;
    // Crossing (doubled) <= cx2, with the sign of by - ay folded in.
    const __int128 d = by2 - ay2, w = 2 * (__int128{b.x} - a.x);
    const __int128 lhs = (2 * __int128{a.x} - cx2) * d + (cy2 - ay2) * w;
    if (d > 0 ? lhs <= 0 : lhs >= 0) {
      ++count;
      wind += b.y > a.y ? 1 : -1;
    }
  }
  return winding ? wind != 0 : count % 2 == 1;
}

// Every pixel that differs between two surfaces lies in the box, and the
// box lies in the surface.
void ExpectBoxHoldsChanges(const Surface& before, const Surface& after, const Touched& t) {
  const RECT& b = t.box;
  if (b.right > b.left) {
    EXPECT_GE(b.left, 0);
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.right, after.width);
    EXPECT_LE(b.bottom, after.height);
  }
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (before.Row(y)[x] == after.Row(y)[x]) continue;
      ASSERT_TRUE(x >= b.left && x < b.right && y >= b.top && y < b.bottom)
          << "changed pixel " << x << "," << y << " outside the touched box";
    }
  }
}

void ExpectSame(const Surface& got, const Surface& want, const char* what, int round) {
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      ASSERT_EQ(got.Row(y)[x], want.Row(y)[x])
          << what << " round " << round << " pixel " << x << "," << y;
}

// Lines long enough for the nib to cross the surface's edges on the way in
// and out, in every direction and for pens of one to five pixels; the
// surface is wide enough that most of each line runs wholly inside.
TEST(RasterReferenceTest, LinesOfEveryWidthMatchTheRuleAcrossTheEdges) {
  Random next{7};
  const int W = 90, H = 70;
  for (int round = 0; round < 600; ++round) {
    const int width = next(1, 5);
    const int x0 = next(-60, W + 60), y0 = next(-60, H + 60);
    const int x1 = next(-60, W + 60), y1 = next(-60, H + 60);
    Surface got(W, H), want(W, H);
    Touched touched;
    RasterLine(got, x0, y0, x1, y1, width, kInk, &touched);
    ReferenceLine(want, x0, y0, x1, y1, width, kInk);
    SCOPED_TRACE(::testing::Message()
                 << "width " << width << " from " << x0 << "," << y0 << " to " << x1 << "," << y1);
    ExpectSame(got, want, "line", round);
    ExpectBoxHoldsChanges(Surface(W, H), got, touched);
  }
}

// Corners anywhere in the 32-bit range, where the crossing of a row can no
// longer be computed exactly in doubles, and small self-crossing shapes,
// under both fill rules.
TEST(RasterReferenceTest, PolygonsWithNearAndFarCornersMatchTheRuleUnderBothModes) {
  Random next{2024};
  const int W = 40, H = 30;
  for (int round = 0; round < 400; ++round) {
    const int n = next(3, 7);
    const bool far = round % 3 == 0;
    const bool winding = round % 2 == 1;
    POINT p[7];
    for (int i = 0; i < n; ++i) {
      if (far && next(0, 1)) {
        // Two draws, since one gives only 24 random bits.
        auto far = [&] { return next(-2000, 2000) * 1000000 + next(0, 999999); };
        p[i] = {far(), far()};
      } else {
        p[i] = {next(-10, W + 10), next(-10, H + 10)};
      }
    }
    Surface got(W, H);
    Touched touched;
    RasterPolygon(got, p, n, winding, kInk, &touched);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(got.Row(y)[x] == kInk, ReferenceInside(p, n, winding, x, y))
            << "round " << round << (winding ? " winding" : " even-odd") << " pixel " << x << ","
            << y;
    ExpectBoxHoldsChanges(Surface(W, H), got, touched);
  }
}

// Rows longer than the piece that long fills are copied in, of a colour
// whose bytes differ and of black, whole rows and parts of rows.
TEST(RasterReferenceTest, LongRowsOfAnyColourAreFilledExactly) {
  const int W = 5000, H = 3;
  struct Case {
    int left, right;
    uint32_t pixel;
  } cases[] = {
      {0, W, kInk},      // whole rows, one block
      {1, W - 1, kInk},  // parts of rows longer than a piece
      {7, 30, kInk},     // a short run
      {0, W, 0},         // black is set byte by byte
      {3, 4000, 0x000000FF},
  };
  for (const Case& c : cases) {
    Surface s(W, H);
    std::fill(s.pixels.begin(), s.pixels.end(), 0x00123456u);
    s.Wrote(RECT{0, 0, W, H});  // as every writer but the rasteriser must
    Touched touched;
    RasterFillRect(s, c.left, 1, c.right, 3, c.pixel, &touched);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(s.Row(y)[x], y >= 1 && x >= c.left && x < c.right ? c.pixel : 0x00123456u)
            << c.left << ".." << c.right << " pixel " << x << "," << y;
    EXPECT_EQ(touched.box.left, c.left);
    EXPECT_EQ(touched.box.right, c.right);
  }
}

// Overlapping copies within one surface in all eight directions read every
// source pixel before it is overwritten.
TEST(RasterReferenceTest, BlitWithinOneSurfaceCopiesAsIfAtOnceInEveryDirection) {
  const int W = 9, H = 7;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      Surface s(W, H);
      for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint32_t>(i + 1);
      s.Wrote(RECT{0, 0, s.width, s.height});
      const Surface original = s;
      RasterBlit(s, 1 + dx, 1 + dy, 6, 4, s, 1, 1, nullptr);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool inside = x >= 1 + dx && x < 7 + dx && y >= 1 + dy && y < 5 + dy;
          const uint32_t want = inside ? original.Row(y - dy)[x - dx] : original.Row(y)[x];
          ASSERT_EQ(s.Row(y)[x], want) << "shift " << dx << "," << dy << " pixel " << x << "," << y;
        }
    }
}

// Entries of deleted objects and released DCs are reused for new ones: a
// new one must not inherit anything, and the old handle stays dead.
TEST(RasterReferenceTest, ObjectsAndDCsMadeAfterDeletionsStartAfresh) {
  platform::headless::Use();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  HGDIOBJ defaultBitmap = SelectObject(dc, bitmap);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SetPolyFillMode(dc, WINDING);
  MoveToEx(dc, 2, 2, nullptr);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, defaultBitmap);
  ASSERT_TRUE(DeleteObject(pen));
  ASSERT_TRUE(DeleteObject(brush));
  ASSERT_TRUE(DeleteObject(bitmap));
  ASSERT_TRUE(DeleteDC(dc));

  HDC fresh = CreateCompatibleDC(screen);
  EXPECT_NE(fresh, dc);
  EXPECT_EQ(GetPolyFillMode(fresh), ALTERNATE);
  POINT at{-1, -1};
  ASSERT_TRUE(GetCurrentPositionEx(fresh, &at));
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  EXPECT_EQ(GetCurrentObject(fresh, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(fresh, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetObjectType(dc), 0u);

  // A new brush and bitmap paint with their own colour and size.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBITMAP wide = CreateCompatibleBitmap(screen, 3, 1);
  EXPECT_NE(red, brush);
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(GetObjectType(red), static_cast<DWORD>(OBJ_BRUSH));
  SelectObject(fresh, wide);
  const RECT all{0, 0, 10, 10};
  EXPECT_EQ(FillRect(fresh, &all, red), 1);
  EXPECT_EQ(GetPixel(fresh, 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(fresh, 3, 0), CLR_INVALID);
  EXPECT_EQ(FillRect(fresh, &all, brush), 0);  // the deleted brush paints nothing

  SelectObject(fresh, defaultBitmap);
  DeleteObject(wide);
  DeleteObject(red);
  DeleteDC(fresh);
  ReleaseDC(nullptr, screen);
}

}  // namespace
