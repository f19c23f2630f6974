#pragma once
// The software rasteriser of our GDI (internal to platform/). All drawing
// is clipped to the surface; coordinates may be anywhere in the 32-bit
// range without cost, since only the part inside the surface is walked.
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
//   up (towards +x or +y).
// - A wide pen (width w >= 2) paints its nib at every pixel of that line
//   and at the end point too (its round cap covers it). The nib is the set
//   of pixels whose centres lie within w/2 of the nib centre: the pixel
//   centre for odd w, the pixel's top-left corner for even w (a width-2
//   nib is the 2 x 2 square with the line pixel at its bottom right).
// - A polygon fills the pixels whose centres lie inside it, under the
//   even-odd (ALTERNATE) or the non-zero (WINDING) rule. A centre exactly
//   on an edge belongs to the span that begins there, not to one that ends
//   there, so shapes that share an edge never both set a pixel.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Surface.h"

namespace platform::detail {

// A box around the pixels a drawing call set, for the back end to show: the
// union of each primitive's bounds within the surface, so it may hold
// pixels left alone (a diagonal line's corners). A block transfer reports
// exactly the box of the pixels whose value it changed, except onto an
// earlier copy of its source, where it reports the box of the source's
// damage that it copied. Empty (right <= left) when nothing was set.
// Callers that show nothing pass no Touched.
//
// A block transfer also reports the changed pixels as bands: boxes sorted
// by their top, then by their left side, apart, where boxes with the same
// top are equally tall (a region in the order a display server takes it
// fastest). A transfer that looks at every pixel makes boxes of whole rows,
// each around the changed spans of its rows, split where one more box to
// show costs less than the unchanged pixels it leaves out; one onto a copy
// of the source makes a box for each span of the source's damage, over the
// rows of its band. None for every other call.
struct Touched {
  static constexpr size_t kMaxBands = 32;
  RECT box{0, 0, 0, 0};
  std::vector<RECT> bands;
  void Add(int x, int y);
  void AddRect(int left, int top, int right, int bottom);
  // Row y changed in [left, right); rows come top to bottom.
  void AddSpan(int y, int left, int right);
};

// Writes a deferred black fill and pending shapes out (see DeferredFill
// and ShapeLog); every call below does so first where it needs to, and any
// other reader of a bitmap's pixels calls it. The surface's content does
// not change, hence const.
void Settle(const Surface& s);
// The same for shapes alone, which also become damage where no window has
// shown them yet.
void SettleShapes(const Surface& s);

// The box of the pixels a shape sets (a line's end point's nib included).
RECT ShapeBox(const Shape& shape);
// The offsets from a nib centre of the pixels of a pen's nib.
void NibPixels(int width, std::vector<POINT>* offsets);
// The pixels a polygon fills within a width x height surface, row by row
// as column spans [left, right), each row's in column order.
void PolygonSpans(const Shape& polygon, int width, int height,
                  const std::function<void(int y, int left, int right)>& span);

// On a bitmap that keeps shapes (ShapeLog::on), lines, rectangles and
// polygons are kept as shapes instead of being drawn at once.
void RasterFillRect(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
                    Touched* touched);
void RasterLine(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
                Touched* touched);
void RasterPolygon(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                   Touched* touched);
// Copies a rectangle of `source` to (x, y) of `dest`. Where a Touched is
// asked for, or the whole of one surface goes onto the whole of another of
// its size, only differing pixels are written; a rectangle copied to the
// same place on an earlier copy of the source copies only the source's
// damage inside it.
void RasterBlit(Surface& dest, int x, int y, int width, int height, const Surface& source,
                int sourceX, int sourceY, Touched* touched);

// A back end may show a bitmap's pixels in a window straight from the
// bitmap's memory instead of having them copied into the window's:
// - DamageTransfer: true when RasterBlit would make the transfer by
//   copying the source's damage (onto an earlier copy, at the same place),
//   with its rectangle clipped to both surfaces;
// - GatherDamage: the boxes of that damage, as RasterBlit reports them;
// - LeaveBehind: once the back end showed them, the bookkeeping of the
//   copy, with the window's memory left behind inside `box` (their box);
// - BringBack: writes what was left behind into the memory, from the
//   source while it is still the copy's source and not drawn on there
//   since, else from the display (unless `displayKept` is false: it lost
//   them), else from the source as it stands. False when nothing could
//   give them and the memory keeps older pixels. Whatever reads or writes
//   a window's memory calls it first (ClientSurface does).
bool DamageTransfer(const Surface& dest, int x, int y, int width, int height,
                    const Surface& source, int sourceX, int sourceY, RECT* rect);
void GatherDamage(const Surface& source, const RECT& rect, Touched* touched);
void LeaveBehind(Surface& dest, const RECT& rect, const std::shared_ptr<const Surface>& source,
                 const RECT& box);
bool BringBack(Surface& s, bool displayKept);

// A back end may also draw the shapes of a bitmap that keeps them
// (ShapeLog) instead of showing its pixels:
// - OwedShapes: for a transfer for which DamageTransfer gave `rect`, the
//   shapes that make the window's pixels there the source's, when nothing
//   but shapes changed there since the window's copy; null otherwise;
// - ShapesShown: once the back end drew them there, the bookkeeping of
//   the copy, with the window's memory left behind where they lie.
const std::vector<Shape>* OwedShapes(const Surface& source, const RECT& rect);
void ShapesShown(Surface& dest, const RECT& rect, const std::shared_ptr<const Surface>& source);

}  // namespace platform::detail
