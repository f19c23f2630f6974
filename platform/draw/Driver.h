#pragma once
// The drawing driver of a surface (internal to platform/): the one place
// that decides how the pixels of a GDI call are made. GdiDraw.cpp calls
// these slots for the surface a DC draws on and nothing else; each driver
// owns every pixel of the surfaces it draws on, so no pixel lives in two
// places at once. The raster driver (platform/draw/RasterDriver.h) draws
// with our rasteriser into the surface's own pixel array.
#include <cstdint>

#include "platform/Surface.h"
#include "platform/draw/Transfer.h"

namespace platform::detail {

struct DrawDriver {
  const char* name = nullptr;
  // A line of a solid pen `width` pixels wide (PixelRules.h's rules).
  void (*line)(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
               Touched* touched) = nullptr;
  // A filled rectangle, half-open.
  void (*fillRect)(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
                   Touched* touched) = nullptr;
  // A filled polygon under the even-odd or the winding rule.
  void (*polygon)(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                  Touched* touched) = nullptr;
  // Copies a rectangle of `source` (of any driver) to (x, y) of `dest`,
  // a surface of this driver; as BlitPixels in Transfer.h.
  void (*blit)(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
               int sourceY, Touched* touched) = nullptr;
  // One pixel written and read (x, y inside the surface).
  void (*setPixel)(Surface& s, int x, int y, uint32_t pixel) = nullptr;
  uint32_t (*getPixel)(Surface& s, int x, int y) = nullptr;
  // Makes the surface's pixel array hold its pixels, for a caller that
  // reads it whole (a capture, a copy by another driver).
  void (*readBack)(Surface& s) = nullptr;
  // A copy of `source`, a surface of this driver, onto the surface of
  // `window`, made where this driver keeps its pixels (the display); the
  // window's pixels then live there too. False (or a null slot): the
  // window's driver makes the copy.
  bool (*blitOut)(HWND window, Surface& dest, int x, int y, int width, int height,
                  Surface& source, int sourceX, int sourceY) = nullptr;
};

// What a driver other than the raster driver keeps for a surface of its
// own (Surface::device): where its pixels are.
class DeviceSurface {
 public:
  virtual ~DeviceSurface() = default;
};

// The driver of `s`: its own, else the raster driver.
const DrawDriver& DriverOf(const Surface& s);

}  // namespace platform::detail
