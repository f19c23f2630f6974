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

  Surface() = default;
  Surface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// COLORREF 0x00BBGGRR to pixel 0x00RRGGBB and back.
inline uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace platform::detail
