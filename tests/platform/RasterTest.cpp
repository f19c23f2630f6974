// Pixel rules of the GDI calls, checked pixel by pixel on small bitmaps:
// lines of width 1 and 2 in every octant, even-odd and winding polygons,
// FillRect at the bitmap's edges and BitBlt with clipping. The pictures
// below are the expected pixels: '#' is the drawing colour, '.' black.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"

namespace {

constexpr COLORREF kInk = RGB(255, 255, 255);

// A memory DC with a black bitmap of the given size selected.
class Canvas {
 public:
  Canvas(int w, int h) {
    screen_ = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen_);
    bitmap_ = CreateCompatibleBitmap(screen_, w, h);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, w, h};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(nullptr, screen_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  platform::Image image() const {
    platform::Image img;
    EXPECT_TRUE(platform::CaptureBitmap(bitmap_, &img));
    return img;
  }
  // The picture as rows of '#' (kInk), '.' (black) and '?' (anything else).
  std::string picture() const {
    platform::Image img = image();
    std::string s;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const COLORREF c = img.At(x, y);
        s += c == kInk ? '#' : c == 0 ? '.' : '?';
      }
      s += '\n';
    }
    return s;
  }

 private:
  HDC screen_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + "\n";
  return s;
}

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::Use(); }
};

void Line(HDC dc, int width, int x0, int y0, int x1, int y1) {
  HPEN pen = CreatePen(PS_SOLID, width, kInk);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The eight octants around (8, 8), each a line of 6 steps along the major
// axis and 3 along the minor one.
struct Octant {
  int dx, dy;
};
const Octant kOctants[] = {{6, 3}, {3, 6}, {-3, 6}, {-6, 3}, {-6, -3}, {-3, -6}, {3, -6}, {6, -3}};

TEST_F(RasterTest, ThinLineInEveryOctantSetsStartNotEndOnePixelPerStepNearTheLine) {
  for (const Octant& o : kOctants) {
    SCOPED_TRACE(::testing::Message() << "octant dx=" << o.dx << " dy=" << o.dy);
    Canvas c(17, 17);
    Line(c.dc(), 1, 8, 8, 8 + o.dx, 8 + o.dy);
    platform::Image img = c.image();
    const int steps = std::max(std::abs(o.dx), std::abs(o.dy));
    EXPECT_EQ(img.Count(kInk), steps);
    EXPECT_EQ(img.At(8, 8), kInk);
    EXPECT_EQ(img.At(8 + o.dx, 8 + o.dy), 0u) << "the last pixel is excluded";
    // Each set pixel lies within half a pixel of the ideal line, measured
    // along the minor axis; one pixel per step along the major one.
    const bool xMajor = std::abs(o.dx) >= std::abs(o.dy);
    for (int i = 0; i < steps; ++i) {
      int hits = 0;
      for (int m = 0; m < 17; ++m) {
        const int x = xMajor ? 8 + i * (o.dx > 0 ? 1 : -1) : m;
        const int y = xMajor ? m : 8 + i * (o.dy > 0 ? 1 : -1);
        if (img.At(x, y) != kInk) continue;
        ++hits;
        const double ideal = xMajor ? 8 + o.dy * double(i) / steps : 8 + o.dx * double(i) / steps;
        EXPECT_LE(std::abs(m - ideal), 0.5) << "step " << i;
      }
      EXPECT_EQ(hits, 1) << "step " << i;
    }
  }
}

TEST_F(RasterTest, ThinLineRoundsHalvesAwayFromItsStart) {
  // The ideal y at x = 1 and x = 3 lies on a half: it is rounded the way
  // the line goes, as X servers draw their thin lines.
  Canvas down(6, 3), up(6, 3);
  Line(down.dc(), 1, 0, 0, 4, 2);  // y 0.5 at x=1, 1.5 at x=3
  EXPECT_EQ(down.picture(), Rows({
                                "#.....",
                                ".##...",
                                "...#..",
                            }));
  Line(up.dc(), 1, 0, 2, 4, 0);  // y 1.5 at x=1, 0.5 at x=3
  EXPECT_EQ(up.picture(), Rows({
                              "...#..",
                              ".##...",
                              "#.....",
                          }));
}

TEST_F(RasterTest, WideLineInEveryOctantCoversThinLineWithItsNibAndBothEnds) {
  for (const Octant& o : kOctants) {
    SCOPED_TRACE(::testing::Message() << "octant dx=" << o.dx << " dy=" << o.dy);
    Canvas thin(17, 17), wide(17, 17);
    Line(thin.dc(), 1, 8, 8, 8 + o.dx, 8 + o.dy);
    Line(wide.dc(), 2, 8, 8, 8 + o.dx, 8 + o.dy);
    platform::Image t = thin.image(), w = wide.image();
    // The 2 x 2 nib has the line pixel at its bottom right.
    auto nibAt = [&](int x, int y) {
      for (int ny = y - 1; ny <= y; ++ny)
        for (int nx = x - 1; nx <= x; ++nx) EXPECT_EQ(w.At(nx, ny), kInk) << nx << "," << ny;
    };
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x)
        if (t.At(x, y) == kInk) nibAt(x, y);
    nibAt(8 + o.dx, 8 + o.dy);  // the end is capped
    // Nothing lies farther than a nib's reach from the ideal segment.
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x) {
        if (w.At(x, y) != kInk) continue;
        const double px = x + 0.5 - 8, py = y + 0.5 - 8;  // pixel centre from the start corner
        const double len2 = o.dx * o.dx + o.dy * o.dy;
        const double u = std::clamp((px * o.dx + py * o.dy) / len2, 0.0, 1.0);
        const double d = std::hypot(px - u * o.dx, py - u * o.dy);
        EXPECT_LE(d, 1.6) << x << "," << y;
      }
  }
}

TEST_F(RasterTest, WideHorizontalLineIsTwoRowsUpToAndIncludingTheEnd) {
  Canvas c(7, 4);
  Line(c.dc(), 2, 1, 2, 4, 2);
  EXPECT_EQ(c.picture(), Rows({".......", "#####..", "#####..", "......."}));
}

TEST_F(RasterTest, LinesWithFarEndPointsAreClippedWithoutWalkingThem) {
  Canvas c(8, 4);
  Line(c.dc(), 1, -2000000000, 1, 2000000000, 1);
  Line(c.dc(), 2, 3, -2000000000, 3, 2000000000);
  EXPECT_EQ(c.picture(), Rows({"..##....", "########", "..##....", "..##...."}));
}

TEST_F(RasterTest, NullPenDrawsNothingButMovesThePosition) {
  Canvas c(4, 4);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  MoveToEx(c.dc(), 0, 0, nullptr);
  EXPECT_TRUE(LineTo(c.dc(), 3, 3));
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 3);
  EXPECT_EQ(c.image().Count(kInk), 0);
}

void Fill(HDC dc, const POINT* p, int n, int mode) {
  HBRUSH brush = CreateSolidBrush(kInk);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  SetPolyFillMode(dc, mode);
  EXPECT_TRUE(Polygon(dc, p, n));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

TEST_F(RasterTest, SquareFillsThePixelsInsideItsCorners) {
  Canvas c(7, 7);
  const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  Fill(c.dc(), square, 4, ALTERNATE);
  EXPECT_EQ(c.picture(),
            Rows({".......", ".####..", ".####..", ".####..", ".####..", ".......", "......."}));
}

TEST_F(RasterTest, TriangleFillsPixelCentresInsideAndSharedEdgesOnlyOnce) {
  Canvas c(8, 6);
  const POINT left[] = {{0, 0}, {6, 0}, {0, 6}};
  const POINT right[] = {{6, 0}, {6, 6}, {0, 6}};
  Fill(c.dc(), left, 3, ALTERNATE);
  // Centres on the diagonal lie on this triangle's right edge: not filled.
  EXPECT_EQ(c.picture(),
            Rows({"#####...", "####....", "###.....", "##......", "#.......", "........"}));
  // The other half of the square covers exactly the rest: together 36
  // pixels, none set twice.
  HBRUSH other = CreateSolidBrush(RGB(0, 255, 0));
  HGDIOBJ old = SelectObject(c.dc(), other);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Polygon(c.dc(), right, 3);
  SelectObject(c.dc(), old);
  DeleteObject(other);
  platform::Image img = c.image();
  EXPECT_EQ(img.Count(kInk), 15);
  EXPECT_EQ(img.Count(RGB(0, 255, 0)), 21);
}

TEST_F(RasterTest, SelfCrossingPolygonLeavesItsCoreEmptyEvenOddButNotWinding) {
  // A pentagram: its inner pentagon is wound twice.
  const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  Canvas even(21, 21), wind(21, 21);
  Fill(even.dc(), star, 5, ALTERNATE);
  Fill(wind.dc(), star, 5, WINDING);
  EXPECT_EQ(even.image().At(10, 11), 0u);
  EXPECT_EQ(wind.image().At(10, 11), kInk);
  EXPECT_EQ(even.image().At(10, 3), kInk);  // a tip is filled either way
  EXPECT_EQ(wind.image().At(10, 3), kInk);
}

TEST_F(RasterTest, PolygonWithPenOutlinesEveryEdgeOnce) {
  Canvas c(6, 6);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  SelectObject(c.dc(), pen);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  EXPECT_TRUE(Polygon(c.dc(), square, 4));
  EXPECT_EQ(c.picture(), Rows({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST_F(RasterTest, FillRectIsHalfOpenAndClippedToTheBitmap) {
  struct Case {
    RECT r;
    int expected;
  } cases[] = {
      {{1, 1, 3, 2}, 2},          // right and bottom edges excluded
      {{-5, -5, 2, 100}, 2 * 4},  // clipped at three edges
      {{-1, -1, 9, 9}, 8 * 4},    // the first erase of a frame: one pixel beyond all round
      {{7, 3, 1, 1}, 0},          // an empty rectangle grown by one is still empty
      {{2, 2, 2, 4}, 0},          // zero width
      {{8, 0, 20, 4}, 0},         // wholly outside
  };
  for (const Case& k : cases) {
    Canvas c(8, 4);
    HBRUSH brush = CreateSolidBrush(kInk);
    EXPECT_EQ(FillRect(c.dc(), &k.r, brush), 1);
    EXPECT_EQ(c.image().Count(kInk), k.expected)
        << k.r.left << "," << k.r.top << "," << k.r.right << "," << k.r.bottom;
    DeleteObject(brush);
  }
}

TEST_F(RasterTest, BitBltCopiesTheOverlapAndClipsBothSides) {
  Canvas src(4, 4), dst(5, 5);
  SetPixel(src.dc(), 0, 0, kInk);
  SetPixel(src.dc(), 3, 3, kInk);
  SetPixel(src.dc(), 1, 2, RGB(1, 2, 3));
  EXPECT_TRUE(BitBlt(dst.dc(), 2, 1, 4, 4, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.image().At(2, 1), kInk);
  EXPECT_EQ(dst.image().At(3, 3), RGB(1, 2, 3));
  EXPECT_EQ(dst.image().At(5, 4), CLR_INVALID);  // (3,3) falls outside: nothing written
  EXPECT_EQ(dst.image().Count(kInk), 1);
  // A negative destination and a source rectangle partly outside.
  Canvas d2(3, 3);
  EXPECT_TRUE(BitBlt(d2.dc(), -1, -1, 10, 10, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(d2.picture(), Rows({"...", "?..", "..#"}));
}

TEST_F(RasterTest, BitBltWithinOneBitmapCopiesAsIfAtOnce) {
  Canvas c(6, 1);
  SetPixel(c.dc(), 0, 0, kInk);
  SetPixel(c.dc(), 1, 0, RGB(0, 0, 255));
  EXPECT_TRUE(BitBlt(c.dc(), 1, 0, 5, 1, c.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(c.image().At(1, 0), kInk);
  EXPECT_EQ(c.image().At(2, 0), RGB(0, 0, 255));
}

// ---- handles ----

TEST_F(RasterTest, BadDeviceContextsAndObjectsFailWithoutHarm) {
  Canvas c(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  const HDC bad[] = {nullptr, gone, reinterpret_cast<HDC>(pen), reinterpret_cast<HDC>(0x1234)};
  const POINT tri[] = {{0, 0}, {3, 0}, {0, 3}};
  RECT r{0, 0, 2, 2};
  for (HDC dc : bad) {
    EXPECT_FALSE(MoveToEx(dc, 1, 1, nullptr));
    EXPECT_FALSE(LineTo(dc, 2, 2));
    EXPECT_FALSE(Polygon(dc, tri, 3));
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 0);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, c.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 2, 2, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    EXPECT_EQ(SetPolyFillMode(dc, ALTERNATE), 0);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), nullptr);
  }
  const HGDIOBJ badObjects[] = {nullptr, reinterpret_cast<HGDIOBJ>(c.dc()),
                                reinterpret_cast<HGDIOBJ>(0x4321)};
  for (HGDIOBJ o : badObjects) {
    EXPECT_EQ(SelectObject(c.dc(), o), nullptr);
    EXPECT_FALSE(DeleteObject(o));
  }
  EXPECT_EQ(FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(pen)), 0);  // a pen is no brush
  EXPECT_EQ(c.image().Count(kInk), 0);
  DeleteObject(pen);
  EXPECT_EQ(SelectObject(c.dc(), pen), nullptr) << "a deleted pen is stale";
}

TEST_F(RasterTest, SelectedObjectsCannotBeDeletedAndStockObjectsSurviveDeletion) {
  Canvas c(2, 2);
  HPEN pen = CreatePen(PS_SOLID, 2, kInk);
  HGDIOBJ previous = SelectObject(c.dc(), pen);
  EXPECT_EQ(previous, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(c.dc(), previous), pen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(c.bitmap())) << "still selected";
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  RECT r{0, 0, 2, 2};
  EXPECT_EQ(FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(c.image().Count(kInk), 4);
}

TEST_F(RasterTest, ABitmapLivesInOneMemoryDCAtATime) {
  Canvas c(2, 2);
  HDC other = CreateCompatibleDC(c.dc());
  EXPECT_EQ(SelectObject(other, c.bitmap()), nullptr);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(SelectObject(screen, c.bitmap()), nullptr) << "only memory DCs take bitmaps";
  ReleaseDC(nullptr, screen);
  DeleteDC(other);
}

TEST_F(RasterTest, CreateCompatibleBitmapSizes) {
  HDC dc = CreateCompatibleDC(nullptr);
  platform::Image img;
  HBITMAP zero = CreateCompatibleBitmap(dc, 0, 5);
  ASSERT_TRUE(platform::CaptureBitmap(zero, &img));
  EXPECT_EQ(img.width, 1);  // a zero size gives a 1 x 1 bitmap
  EXPECT_EQ(img.height, 1);
  EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 1 << 20, 1 << 20), nullptr);
  DeleteObject(zero);
  DeleteDC(dc);
}

}  // namespace

namespace {

// An independent check of the scanline fill: a pixel is filled when an odd
// number of edges cross the horizontal line through its centre strictly to
// the right of the centre (so a centre on a left edge is inside, on a
// right edge outside), worked out in exact integer arithmetic.
bool InsideEvenOdd(const POINT* p, int n, int x, int y) {
  const int64_t cx2 = 2 * int64_t{x} + 1, cy2 = 2 * int64_t{y} + 1;  // doubled centre
  int crossings = 0;
  for (int i = 0; i < n; ++i) {
    const POINT a = p[i], b = p[(i + 1) % n];
    const int64_t ay2 = 2 * int64_t{a.y}, by2 = 2 * int64_t{b.y};
    if (!((ay2 < cy2 && cy2 < by2) || (by2 < cy2 && cy2 < ay2))) continue;
    // Crossing x (doubled) > cx2  <=>  (2ax - cx2)(by - ay) + (cy2 - 2ay)(bx - ax) > 0,
    // with the sign of (by - ay) folded in.
    const int64_t dy = by2 - ay2, dx = 2 * (int64_t{b.x} - a.x);
    const int64_t lhs = (2 * int64_t{a.x} - cx2) * dy + (cy2 - ay2) * dx;
    if (dy > 0 ? lhs > 0 : lhs < 0) ++crossings;
  }
  return crossings % 2 == 1;
}

TEST_F(RasterTest, RandomPolygonsFillExactlyThePixelsWhoseCentresAreInside) {
  uint32_t seed = 12345;
  auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int round = 0; round < 300; ++round) {
    const int n = next(3, 6);
    POINT p[6];
    // Corners partly outside the 24 x 20 bitmap, so that clipping is tried.
    for (int i = 0; i < n; ++i) p[i] = {next(-8, 32), next(-8, 28)};
    Canvas c(24, 20);
    Fill(c.dc(), p, n, ALTERNATE);
    platform::Image img = c.image();
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 24; ++x)
        ASSERT_EQ(img.At(x, y) == kInk, InsideEvenOdd(p, n, x, y))
            << "round " << round << " pixel " << x << "," << y;
  }
}

}  // namespace

namespace {

// The clipped, incremental line walk against the plain rule worked out for
// every step: floor((2 i d + n - [d < 0]) / 2n) along the minor axis, the nib of a
// width-2 pen at each step and at the end.
TEST_F(RasterTest, RandomClippedLinesMatchTheRuleStepByStep) {
  uint32_t seed = 99;
  auto next = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  const int W = 32, H = 24;
  for (int round = 0; round < 400; ++round) {
    const int width = next(1, 2);
    const int x0 = next(-300, 300), y0 = next(-300, 300), x1 = next(-300, 300),
              y1 = next(-300, 300);
    Canvas c(W, H);
    Line(c.dc(), width, x0, y0, x1, y1);
    std::vector<bool> expected(W * H, false);
    const int dx = x1 - x0, dy = y1 - y0;
    const int n = std::max(std::abs(dx), std::abs(dy));
    auto floorDiv = [](long long a, long long b) { return a / b - ((a % b != 0) && (a < 0)); };
    const int last = width == 1 ? n - 1 : n;
    for (int i = 0; i <= last; ++i) {
      int x, y;
      if (std::abs(dx) >= std::abs(dy)) {
        x = x0 + (dx < 0 ? -i : i);
        y = y0 + (n ? static_cast<int>(floorDiv(2LL * i * dy + n - (dy < 0), 2LL * n)) : 0);
      } else {
        y = y0 + (dy < 0 ? -i : i);
        x = x0 + static_cast<int>(floorDiv(2LL * i * dx + n - (dx < 0), 2LL * n));
      }
      for (int oy = width == 2 ? -1 : 0; oy <= 0; ++oy)
        for (int ox = width == 2 ? -1 : 0; ox <= 0; ++ox)
          if (x + ox >= 0 && x + ox < W && y + oy >= 0 && y + oy < H)
            expected[(y + oy) * W + x + ox] = true;
    }
    platform::Image img = c.image();
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_EQ(img.At(x, y) == kInk, expected[y * W + x])
            << "round " << round << " width " << width << " from " << x0 << "," << y0 << " to "
            << x1 << "," << y1 << " pixel " << x << "," << y;
  }
}

}  // namespace
