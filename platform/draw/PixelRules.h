#pragma once
// The pixel rules of our GDI (internal to platform/): how a rectangle, a
// line of a pen and a polygon set the pixels of a surface's own array. They
// write pixels and report where, nothing else: what a surface must note of
// its changes is its driver's business (platform/draw/RasterDriver.h). All
// drawing is clipped to the surface; coordinates may be anywhere in the
// 32-bit range without cost, since only the part inside the surface is
// walked.
//
// Pixel rules. Pixel (x, y) is the unit square [x, x+1) x [y, y+1); its
// centre is (x + 0.5, y + 0.5).
// - Rectangles are half-open: left and top edges are filled, right and
//   bottom are not; one with right <= left or bottom <= top fills nothing.
// - A line of width 1 from (x0, y0) to (x1, y1) sets max(|dx|, |dy|)
//   pixels: the start point is set, the end point is not (so the lines of
//   a closed figure meet without setting a pixel twice). Along the major
//   axis it steps one pixel at a time; the minor coordinate of step i is
//   the ideal line's value rounded to the nearest integer, halves rounded
//   away from the start (the way the minor coordinate moves towards the
//   end), as the X servers' thin lines do, so that the server driver can
//   send every thin line as one segment.
// - A wide pen (width w >= 2) paints its nib at every pixel of that line
//   and at the end point too (its round cap covers it). The nib is the set
//   of pixels whose centres lie within w/2 of the nib centre: the pixel
//   centre for odd w, the pixel's top-left corner for even w (a width-2
//   nib is the 2 x 2 square with the line pixel at its bottom right).
// - A polygon fills the pixels whose centres lie inside it, under the
//   even-odd (ALTERNATE) or the non-zero (WINDING) rule. A centre exactly
//   on an edge belongs to the span that begins there, not to one that ends
//   there, so shapes that share an edge never both set a pixel.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Surface.h"

namespace platform::detail {

// Each call returns the box around the pixels it set (the union of its
// steps' bounds, so it may hold pixels left alone: a diagonal line's
// corners); empty (right <= left) when it set none.
RECT FillRectPixels(Surface& s, int left, int top, int right, int bottom, uint32_t pixel);
RECT LinePixels(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel);
// `band(b, left, right)`: the columns painted in the rows of band b, bands
// of kPolygonBandRows rows, each band once and top to bottom.
constexpr int kPolygonBandRows = 16;
RECT PolygonPixels(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                   const std::function<void(int band, int left, int right)>& band);

// The minor offset from the start of step i of a line whose minor
// coordinate moves by d over its n steps along the major axis: the thin
// line's rule above, floor((2 i d + n - [d < 0]) / 2n).
int64_t StepOffset(int64_t i, int64_t d, int64_t n);
// Sets the n pixels from p on.
void FillSpan(uint32_t* p, size_t n, uint32_t pixel);
// The offsets from a nib centre of the pixels of a pen's nib, and their
// smallest and largest value in x or y.
void NibPixels(int width, std::vector<POINT>* offsets);
void NibBounds(int width, int* lo, int* hi);
// The pixels a polygon fills within a width x height surface, row by row
// as column spans [left, right), each row's in column order.
void PolygonSpans(const POINT* points, int count, bool winding, int width, int height,
                  const std::function<void(int y, int left, int right)>& span);

}  // namespace platform::detail
