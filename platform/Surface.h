#pragma once
// A 32-bit pixel buffer (internal to platform/): the pixels of a bitmap or
// of a window's client area, 0x00RRGGBB, rows top to bottom.
#include <cstdint>
#include <vector>

#include "platform/Win32.h"

namespace platform::detail {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  // What changed since a whole-surface copy, so that copying this surface
  // again onto the same copy need only look where this one was drawn on.
  // `drawn` bounds every pixel written since this surface was last copied
  // out whole, and `stamp` names the state it was in then (0: never);
  // `copyOf` is the stamp of the surface that this one is an exact copy
  // of, 0 when it is none or was written since. Stamps are unique for the
  // whole process, so a surface that dies and another born at its address
  // are never mistaken for each other. The rasteriser keeps these; any
  // other writer of pixels calls Wrote. They are bookkeeping, not content,
  // hence mutable: reading a surface out whole advances its stamp.
  mutable RECT drawn{0, 0, 0, 0};
  mutable uint64_t stamp = 0;
  uint64_t copyOf = 0;

  Surface() = default;
  Surface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }

  // Records that pixels inside `box` (within the surface) were written.
  void Wrote(const RECT& box) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    copyOf = 0;
    if (drawn.right <= drawn.left) {
      drawn = box;
      return;
    }
    if (box.left < drawn.left) drawn.left = box.left;
    if (box.top < drawn.top) drawn.top = box.top;
    if (box.right > drawn.right) drawn.right = box.right;
    if (box.bottom > drawn.bottom) drawn.bottom = box.bottom;
  }
};

// COLORREF 0x00BBGGRR to pixel 0x00RRGGBB and back.
inline uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace platform::detail
