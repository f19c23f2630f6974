#pragma once
// Block transfers between surfaces' own pixel arrays (internal to
// platform/), and the boxes a drawing call reports as changed.
#include <cstddef>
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

// Copies a rectangle of `source` to (x, y) of `dest`. Where a Touched is
// asked for, or the whole of one surface goes onto the whole of another of
// its size, only differing pixels are written; a rectangle copied to the
// same place on an earlier copy of the source copies only the source's
// damage inside it. The source's changes are consumed by a copy (not its
// pixels), hence not const.
void BlitPixels(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
                int sourceY, Touched* touched);

// The boxes of dest that a copy of source made by another means than
// this process's memory (a display server's copy) must take, as bands of
// a Touched, with the bookkeeping of the copy done as BlitPixels does it:
// onto an earlier copy of the source at the same place, the source's
// damage there; else the whole clipped rectangle. False when nothing of
// it lies on both surfaces.
bool PlanCopy(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
              int sourceY, Touched* boxes);

}  // namespace platform::detail
