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
  s.changes.damage.AddBox(box);
  constexpr int kRows = Damage::kBandRows;
  for (int b = box.top / kRows; b <= (box.bottom - 1) / kRows; ++b) {
    if (dy == 0) {
      s.changes.damage.AddToBand(b, box.left, box.right, s.height);
      continue;
    }
    // Centre rows whose nib reaches the band's rows within the box.
    const int rowA = std::max<int>(b * kRows, box.top), rowB = std::min<int>((b + 1) * kRows, box.bottom);
    const double cy0 = rowA - nibHi - 0.5, cy1 = rowB - 1 - nibLo + 0.5;
    const double slope = static_cast<double>(dx) / static_cast<double>(dy);
    const double xa = static_cast<double>(x0) + (cy0 - static_cast<double>(y0)) * slope;
    const double xb = static_cast<double>(x0) + (cy1 - static_cast<double>(y0)) * slope;
    const double lo = std::floor(std::min(xa, xb)) - 1 + nibLo;
    const double hi = std::ceil(std::max(xa, xb)) + 2 + nibHi;
    const int left = static_cast<int>(std::clamp<double>(lo, box.left, box.right));
    const int right = static_cast<int>(std::clamp<double>(hi, box.left, box.right));
    s.changes.damage.AddToBand(b, left, right, s.height);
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
