#pragma once
// Pixels of windows and bitmaps, read back for tests and tools, and their
// PNG form. Every surface of our layer holds 32-bit pixels 0x00RRGGBB (the
// layout of a 32-bit top-down DIB on a little-endian machine); Image::At
// converts to COLORREF so that results compare with RGB(...).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Win32.h"

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows top to bottom, 0x00RRGGBB

  // The pixel at (x, y) as a COLORREF; CLR_INVALID outside the image.
  COLORREF At(int x, int y) const;
  // How many pixels have colour `color`.
  int Count(COLORREF color) const;
};

// Copies the client-area pixels of a window (any window of our layer,
// dialogs included). False for a handle that is not a live window.
bool CaptureWindow(HWND window, Image* image);
// Copies the pixels of a bitmap from CreateCompatibleBitmap.
bool CaptureBitmap(HBITMAP bitmap, Image* image);

// Writes an 8-bit RGB PNG. False when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);
// Reads a PNG in any colour type into 0x00RRGGBB pixels (alpha dropped).
bool ReadPng(const std::string& path, Image* image);

}  // namespace platform
