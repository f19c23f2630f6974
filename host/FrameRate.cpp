#include "host/FrameRate.h"

#include <string>

#include "host/RunOverrides.h"

namespace {

// 3 x 5 cells per glyph, one row per entry, the high bit of three on the left.
struct Glyph {
  char c;
  unsigned char rows[5];
};
const Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'F', {7, 4, 6, 4, 4}}, {'P', {7, 5, 7, 4, 4}},
    {'S', {7, 4, 7, 1, 7}}, {'-', {0, 0, 7, 0, 0}}, {' ', {0, 0, 0, 0, 0}},
};
const int kCell = 2;  // pixels per font cell
const int kMargin = 4;

// The first figure comes once the frames have run for a quarter of a
// second, so that a saver whose first frame takes long (a large polytope
// on a busy machine) does not show "--" for seconds; then one a second.
const DWORD kFirstSpanMs = 250, kSpanMs = 1000;

bool started = false;
DWORD secondStart = 0;
int framesInSecond = 0;
int shownRate = -1;  // -1 until the first span has passed

// The box spans one cell beyond the glyphs at the top, left and bottom. "60 FPS" is 6 characters
// of 8 pixels plus 2, so it reaches from x 2 to 54.
void PaintText(HDC dc, const std::string& text) {
  const int width = static_cast<int>(text.size()) * 4 * kCell + kCell;
  const RECT back = {kMargin - kCell, kMargin - kCell, kMargin + width, kMargin + 6 * kCell};
  FillRect(dc, &back, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HBRUSH ink = CreateSolidBrush(RGB(255, 255, 255));
  int x = kMargin;
  for (char c : text) {
    for (const Glyph& g : kGlyphs) {
      // A character without a glyph paints nothing but still takes its width.
      if (g.c != c) continue;
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (g.rows[row] & (4 >> col)) {
            const RECT cell = {x + col * kCell, kMargin + row * kCell, x + (col + 1) * kCell,
                               kMargin + (row + 1) * kCell};
            FillRect(dc, &cell, ink);
          }
    }
    x += 4 * kCell;
  }
  // The solid brush is created on every call and must be deleted here; the stock black brush must
  // not be.
  DeleteObject(ink);
}

}  // namespace

void ResetFrameRate() {
  started = false;
  framesInSecond = 0;
  shownRate = -1;
}

void DrawFrameRate(HWND window) {
  if (!Overrides.frameRate) return;
  const DWORD now = GetTickCount();
  if (!started) {
    started = true;
    secondStart = now;
  } else {
    ++framesInSecond;
  }
  if (now - secondStart >= (shownRate < 0 ? kFirstSpanMs : kSpanMs)) {
    shownRate = static_cast<int>(framesInSecond * 1000LL / (now - secondStart));
    framesInSecond = 0;
    secondStart = now;
  }
  HDC dc = GetDC(window);
  if (!dc) return;
  PaintText(dc, (shownRate < 0 ? std::string("--") : std::to_string(shownRate)) + " FPS");
  ReleaseDC(window, dc);
}
