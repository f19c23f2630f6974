// Reading pixels back from windows and bitmaps.
#include "platform/Image.h"

#include "platform/GdiStore.h"
#include "platform/draw/Driver.h"
#include "platform/WindowStore.h"

namespace platform {
namespace {

// Copies the pixels held in this process, so the caller must have called readBack on the surface
// first.
void CopySurface(const detail::Surface& s, Image* image) {
  image->width = s.width;
  image->height = s.height;
  image->pixels = s.pixels;
}

}  // namespace

COLORREF Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  // Rows follow one another without gaps: in an image 4 wide, (1, 2) is pixel 2 * 4 + 1 = 9. The
  // cast makes the product a size_t before it can overflow an int.
  return detail::ToColorRef(pixels[static_cast<size_t>(y) * width + x]);
}

int Image::Count(COLORREF color) const {
  const uint32_t p = detail::ToPixel(color);
  int n = 0;
  for (uint32_t q : pixels) n += q == p;
  return n;
}

bool CaptureWindow(HWND window, Image* image) {
  auto w = detail::FindWindowRecord(window);
  if (!w || !image) return false;
  auto s = detail::ClientSurface(*w);
  detail::DriverOf(*s).readBack(*s);
  CopySurface(*s, image);
  return true;
}

bool CaptureBitmap(HBITMAP bitmap, Image* image) {
  auto o = detail::FindGdiObject(bitmap);
  // The kind check also guards the dereference below, as pens and brushes have no surface.
  if (!o || o->kind != detail::GdiKind::Bitmap || !image) return false;
  detail::DriverOf(*o->surface).readBack(*o->surface);
  CopySurface(*o->surface, image);
  return true;
}

}  // namespace platform
