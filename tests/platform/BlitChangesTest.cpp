// What a block transfer reports as changed: the box it hands the back end
// must hold every pixel whose value it changed and nothing else may change,
// and the shortcut for a surface copied again onto its own copy must give
// the same pixels as a plain copy, however the two were drawn on in
// between. Where every pixel is compared the box is exactly that of the
// changed pixels; the bands, when given, hold every one of them without
// overlapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/draw/RasterDriver.h"
#include "tests/platform/SeededInts.h"

namespace {

using platform::detail::RasterBlit;
using platform::detail::RasterFillRect;
using platform::detail::RasterLine;
using platform::detail::RasterPolygon;
using platform::detail::Surface;
using platform::detail::Touched;

using Random = tesra_test::SeededInts;

// Draws a few random shapes, some of them reaching past the edges.
void Scribble(Surface& s, Random& rnd) {
  const int shapes = rnd(0, 3);
  for (int i = 0; i < shapes; ++i) {
    const uint32_t ink = static_cast<uint32_t>(rnd(0, 3)) * 0x00405060u;
    switch (rnd(0, 2)) {
      case 0:
        RasterFillRect(s, rnd(-5, 40), rnd(-5, 30), rnd(-5, 40), rnd(-5, 30), ink, nullptr);
        break;
      case 1:
        RasterLine(s, rnd(-5, 40), rnd(-5, 30), rnd(-5, 40), rnd(-5, 30), rnd(1, 3), ink, nullptr);
        break;
      default: {
        const POINT p[3] = {
            {rnd(-5, 40), rnd(-5, 30)}, {rnd(-5, 40), rnd(-5, 30)}, {rnd(-5, 40), rnd(-5, 30)}};
        RasterPolygon(s, p, 3, false, ink, nullptr);
      }
    }
  }
}

// The bands of a transfer are apart, sorted by top then left, equally tall
// where their tops are equal, and every pixel that changed lies in one.
void ExpectBandsHoldTheChanges(const Surface& before, const Surface& dest, const Touched& t) {
  for (size_t i = 1; i < t.bands.size(); ++i) {
    const RECT& a = t.bands[i - 1];
    const RECT& b = t.bands[i];
    if (b.top == a.top) {
      EXPECT_EQ(b.bottom, a.bottom);
      EXPECT_GE(b.left, a.right);
    } else {
      EXPECT_GE(b.top, a.bottom);
    }
  }
  for (int py = 0; py < dest.height; ++py)
    for (int px = 0; px < dest.width; ++px) {
      if (dest.Row(py)[px] == before.Row(py)[px]) continue;
      bool held = false;
      for (const RECT& b : t.bands)
        held = held || (px >= b.left && px < b.right && py >= b.top && py < b.bottom);
      ASSERT_TRUE(held) << "pixel " << px << "," << py << " changed outside the bands";
    }
}

// Checks one transfer of the rectangle (x, y, w, h) from `source` at
// (sx, sy): `dest` must equal the plain copy of `before`, and `box` must be
// the smallest box around the pixels that differ from `before` or, when
// `drawnBox` is given, that box, which must hold every one of them; with
// `around`, any box that holds them.
void ExpectCopyAndExactBox(const Surface& before, const Surface& dest, const Surface& source, int x,
                           int y, int w, int h, int sx, int sy, const RECT& box,
                           const RECT* drawnBox = nullptr, bool around = false) {
  int left = dest.width, top = dest.height, right = 0, bottom = 0;
  for (int py = 0; py < dest.height; ++py)
    for (int px = 0; px < dest.width; ++px) {
      uint32_t want = before.Row(py)[px];
      const int qx = px - x + sx, qy = py - y + sy;
      if (px >= x && px < x + w && py >= y && py < y + h && qx >= 0 && qy >= 0 &&
          qx < source.width && qy < source.height)
        want = source.Row(qy)[qx];
      ASSERT_EQ(dest.Row(py)[px], want) << "pixel " << px << "," << py;
      if (want != before.Row(py)[px]) {
        left = std::min(left, px);
        top = std::min(top, py);
        right = std::max(right, px + 1);
        bottom = std::max(bottom, py + 1);
      }
    }
  if (drawnBox) {
    const bool empty = drawnBox->right <= drawnBox->left || drawnBox->bottom <= drawnBox->top;
    if (empty) {
      EXPECT_LE(box.right, box.left) << "nothing was drawn, yet a box was reported";
    } else {
      EXPECT_EQ(box.left, drawnBox->left);
      EXPECT_EQ(box.top, drawnBox->top);
      EXPECT_EQ(box.right, drawnBox->right);
      EXPECT_EQ(box.bottom, drawnBox->bottom);
    }
    if (right != 0) {
      EXPECT_TRUE(left >= box.left && top >= box.top && right <= box.right && bottom <= box.bottom)
          << "a changed pixel lies outside the reported box";
    }
    return;
  }
  if (around) {
    if (right != 0) {
      EXPECT_TRUE(left >= box.left && top >= box.top && right <= box.right && bottom <= box.bottom)
          << "a changed pixel lies outside the reported box";
    }
    return;
  }
  if (right == 0) {
    EXPECT_LE(box.right, box.left) << "nothing changed, yet a box was reported";
    return;
  }
  EXPECT_EQ(box.left, left);
  EXPECT_EQ(box.top, top);
  EXPECT_EQ(box.right, right);
  EXPECT_EQ(box.bottom, bottom);
}

// Frames drawn in a memory surface and copied whole to a window's surface,
// as the saver does, with now and then a drawing straight on the window
// (which must end the shortcut) or a frame that changes nothing.
TEST(BlitChangesTest, RepeatedWholeCopiesMatchPlainCopiesAndReportTheirBoxes) {
  Random rnd{12345};
  Surface frame(37, 23), window(37, 23);
  for (int round = 0; round < 400; ++round) {
    Scribble(frame, rnd);
    if (rnd(0, 9) == 0) Scribble(window, rnd);
    const Surface before = window;
    Touched touched;
    RasterBlit(window, 0, 0, 37, 23, frame, 0, 0, &touched);
    ExpectCopyAndExactBox(before, window, frame, 0, 0, 37, 23, 0, 0, touched.box, nullptr,
                          /*around=*/true);
    ExpectBandsHoldTheChanges(before, window, touched);
    if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "round " << round;
  }
}

// A frame copied again after drawing one small shape reports that shape's
// columns over the rows of its damage band, not the window's: the
// shortcut is taken, and the box stays small.
TEST(BlitChangesTest, ACopyAgainReportsOnlyWhatWasDrawnSince) {
  Surface frame(40, 30), window(40, 30);
  RasterFillRect(frame, 0, 0, 40, 30, 0x00112233u, nullptr);
  Touched first;
  RasterBlit(window, 0, 0, 40, 30, frame, 0, 0, &first);
  EXPECT_EQ(first.box.right - first.box.left, 40);
  RasterFillRect(frame, 5, 6, 9, 8, 0x00445566u, nullptr);
  const Surface before = window;
  Touched again;
  RasterBlit(window, 0, 0, 40, 30, frame, 0, 0, &again);
  const RECT drawn{5, 0, 9, platform::detail::Damage::kBandRows};
  ExpectCopyAndExactBox(before, window, frame, 0, 0, 40, 30, 0, 0, again.box, &drawn);
  // Nothing drawn since: nothing to show.
  Touched none;
  RasterBlit(window, 0, 0, 40, 30, frame, 0, 0, &none);
  EXPECT_LE(none.box.right, none.box.left);
}

// One source copied whole to two windows in turn: each copy must still be
// checked against its own contents, not the other's.
TEST(BlitChangesTest, OneSourceCopiedToTwoWindowsInTurn) {
  Random rnd{99};
  Surface frame(20, 16), a(20, 16), b(20, 16);
  for (int round = 0; round < 200; ++round) {
    Scribble(frame, rnd);
    Surface& dest = rnd(0, 1) ? a : b;
    const Surface before = dest;
    Touched touched;
    RasterBlit(dest, 0, 0, 20, 16, frame, 0, 0, &touched);
    ExpectCopyAndExactBox(before, dest, frame, 0, 0, 20, 16, 0, 0, touched.box, nullptr,
                          /*around=*/true);
    if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "round " << round;
  }
}

// After one whole copy, frames copied to the window area by area, as the
// saver copies each monitor's changed box: only the source's damage is
// looked at, and what is left outside one transfer must still reach the
// window with a later one. Now and then the window is drawn on (which ends
// the shortcut) or copied to whole.
TEST(BlitChangesTest, AreaByAreaCopiesOntoACopyMatchPlainCopies) {
  Random rnd{4321};
  Surface frame(61, 43), window(61, 43), mirror(61, 43);
  Touched first;
  RasterBlit(window, 0, 0, 61, 43, frame, 0, 0, &first);
  for (int round = 0; round < 400; ++round) {
    Scribble(frame, rnd);
    if (rnd(0, 19) == 0) Scribble(window, rnd);
    const int pieces = rnd(1, 3);
    for (int i = 0; i < pieces; ++i) {
      const bool whole = rnd(0, 15) == 0;
      const int x = whole ? 0 : rnd(-3, 50), y = whole ? 0 : rnd(-3, 35);
      const int w = whole ? 61 : rnd(1, 40), h = whole ? 43 : rnd(1, 30);
      const Surface before = window;
      Touched touched;
      RasterBlit(window, x, y, w, h, frame, x, y, &touched);
      // Only the source's damage is copied, so the box is the damage's:
      // it must hold the changes.
      ExpectCopyAndExactBox(before, window, frame, x, y, w, h, x, y, touched.box, nullptr,
                            /*around=*/true);
      ExpectBandsHoldTheChanges(before, window, touched);
    }
    if (rnd(0, 3) == 0) {
      // The window copied on in turn: what changed on it must reach its
      // own copy, though the window notes no damage of its own.
      const Surface before = mirror;
      Touched touched;
      RasterBlit(mirror, 0, 0, 61, 43, window, 0, 0, &touched);
      ExpectCopyAndExactBox(before, mirror, window, 0, 0, 61, 43, 0, 0, touched.box, nullptr,
                            /*around=*/true);
    }
    if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "round " << round;
  }
}

// Partial and clipped transfers onto a window, from sources of other sizes.
TEST(BlitChangesTest, PartialTransfersReportTheBoxOfWhatTheyChanged) {
  Random rnd{7};
  Surface window(30, 20);
  for (int round = 0; round < 300; ++round) {
    Surface source(rnd(1, 35), rnd(1, 25));
    Scribble(source, rnd);
    const int x = rnd(-10, 30), y = rnd(-10, 20), w = rnd(0, 40), h = rnd(0, 30);
    const int sx = rnd(-5, 10), sy = rnd(-5, 10);
    const Surface before = window;
    Touched touched;
    RasterBlit(window, x, y, w, h, source, sx, sy, &touched);
    ExpectCopyAndExactBox(before, window, source, x, y, w, h, sx, sy, touched.box);
    ExpectBandsHoldTheChanges(before, window, touched);
    if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "round " << round;
  }
}

}  // namespace
