// The raster driver: the pixel rules on the surface's own array, and the
// notes of what changed that let a later copy look only there.
#include "platform/draw/RasterDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/draw/PixelRules.h"

namespace platform::detail {

namespace {

// Records a line's pixels, which lie in `box`, as damage band by band:
// in each band only the columns that the line crosses there, widened by
// the nib. A nib centre in row y lies within half a pixel of the ideal
// line's crossing of that row (or, for a line that runs more across than
// down, its row is the ideal row rounded), so the ideal line's columns
// over the band's rows, widened by one pixel more, hold every pixel set.
void NoteLine(Surface& s, const RECT& box, int64_t x0, int64_t y0, int64_t dx, int64_t dy,
              int nibLo, int nibHi) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  s.changes.copyOf = 0;
  s.blank = false;
  Damage& damage = s.changes.damage;
  damage.AddBox(box);
  constexpr int kRows = Damage::kBandRows;
  const int firstBand = box.top / kRows, lastBand = (box.bottom - 1) / kRows;
  if (dy == 0) {
    for (int b = firstBand; b <= lastBand; ++b) damage.AddToBand(b, box.left, box.right, s.height);
    return;
  }
  // The ideal line's column at the first and the last centre row whose nib
  // reaches a band's rows, carried from band to band: a band's rows move
  // by kRows, its columns by kRows times the slope. The rounding of the
  // sums is far below the pixel of margin taken.
  const double slope = static_cast<double>(dx) / static_cast<double>(dy);
  const double bandStep = kRows * slope;
  auto columnAt = [&](double row) {
    return static_cast<double>(x0) + (row - static_cast<double>(y0)) * slope;
  };
  auto floorOf = [](double v) {
    const int64_t t = static_cast<int64_t>(v);
    return t - (static_cast<double>(t) > v ? 1 : 0);
  };
  double xa = 0, xb = 0;
  for (int b = firstBand; b <= lastBand; ++b) {
    const int rowA = std::max<int>(b * kRows, box.top), rowB = std::min<int>((b + 1) * kRows, box.bottom);
    if (b == firstBand || b == lastBand || b == firstBand + 1) {
      // The clipped first and last bands, and the first whole one, from
      // scratch.
      xa = columnAt(rowA - nibHi - 0.5);
      xb = columnAt(rowB - 1 - nibLo + 0.5);
    } else {
      xa += bandStep;
      xb += bandStep;
    }
    const double l = std::min(xa, xb), h = std::max(xa, xb);
    // floor(l) - 1 and ceil(h) + 1, widened by the nib and one more.
    const int64_t lo = floorOf(l) - 1 + nibLo, hi = floorOf(h) + 3 + nibHi;
    const int left = static_cast<int>(std::clamp<int64_t>(lo, box.left, box.right));
    const int right = static_cast<int>(std::clamp<int64_t>(hi, box.left, box.right));
    damage.AddToBand(b, left, right, s.height);
  }
}

}  // namespace

void NoteLineChanges(Surface& s, const RECT& box, int x0, int y0, int x1, int y1, int width) {
  int lo = 0, hi = 0;
  NibBounds(width, &lo, &hi);
  NoteLine(s, box, x0, y0, int64_t{x1} - x0, int64_t{y1} - y0, lo, hi);
}

void RasterFillRect(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
                    Touched* touched) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (right <= left || bottom <= top) return;
  // Black on a surface that was never drawn on changes nothing; leaving
  // its memory untouched keeps the pages that no picture reaches
  // unallocated. A window is still told to show the box.
  if (!(pixel == 0 && s.blank)) s.Wrote(FillRectPixels(s, left, top, right, bottom, pixel));
  if (touched) touched->AddRect(left, top, right, bottom);
}

void RasterLine(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
                Touched* touched) {
  const RECT box = LinePixels(s, x0, y0, x1, y1, width, pixel);
  if (box.right <= box.left) return;
  int lo = 0, hi = 0;
  NibBounds(width, &lo, &hi);
  NoteLine(s, box, x0, y0, int64_t{x1} - x0, int64_t{y1} - y0, lo, hi);
  if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
}

void RasterPolygon(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                   Touched* touched) {
  static_assert(kPolygonBandRows == Damage::kBandRows, "a polygon's bands are the damage's");
  Damage& damage = s.changes.damage;
  const RECT box = PolygonPixels(s, points, count, winding, pixel, [&](int b, int l, int r) {
    damage.AddToBand(b, l, r, s.height);
  });
  if (box.right <= box.left) return;
  // The damage was noted band by band above.
  s.blank = false;
  s.changes.copyOf = 0;
  damage.AddBox(box);
  if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
}

void RasterBlit(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
                int sourceY, Touched* touched) {
  // A source of another driver brings its pixels into its array first.
  const DrawDriver& from = DriverOf(source);
  if (&from != &RasterDriver() && from.readBack) from.readBack(source);
  BlitPixels(dest, x, y, width, height, source, sourceX, sourceY, touched);
}

namespace {

void SetPixelInArray(Surface& s, int x, int y, uint32_t pixel) {
  s.Row(y)[x] = pixel;
  s.Wrote(RECT{x, y, x + 1, y + 1});
}

uint32_t GetPixelOfArray(Surface& s, int x, int y) {
  return s.Row(y)[x];
}

void NothingToReadBack(Surface&) {}

const DrawDriver kRaster = [] {
  DrawDriver d;
  d.name = "raster";
  d.line = RasterLine;
  d.fillRect = RasterFillRect;
  d.polygon = RasterPolygon;
  d.blit = RasterBlit;
  d.setPixel = SetPixelInArray;
  d.getPixel = GetPixelOfArray;
  d.readBack = NothingToReadBack;
  return d;
}();

}  // namespace

const DrawDriver& RasterDriver() {
  return kRaster;
}

const DrawDriver& DriverOf(const Surface& s) {
  return s.driver ? *s.driver : kRaster;
}

}  // namespace platform::detail
