// GDI drawing calls: lines, polygons, filled rectangles, pixels and block
// transfers. The pixel rules are those of Raster.h.
#include "platform/Backend.h"
#include "platform/GdiStore.h"
#include "platform/Raster.h"

using namespace platform::detail;

namespace {

// The DC, its surface and its window, or nothing when any is gone.
struct Target {
  std::shared_ptr<DeviceContext> dc;
  std::shared_ptr<Surface> surface;
  HWND window = nullptr;
  explicit operator bool() const { return dc && surface; }
  // Where to gather the pixels a call sets: only a window's changes are
  // shown by the back end, so a memory DC gathers none.
  Touched* Gather(Touched& touched) const { return window ? &touched : nullptr; }
};

Target Resolve(HDC handle, bool bringBack = true) {
  Target t;
  t.dc = FindDC(handle);
  if (t.dc) t.surface = DrawingSurface(*t.dc, &t.window, bringBack);
  return t;
}

// A copy of a bitmap onto an earlier copy of it in a window, shown by the
// back end straight from the bitmap's memory: the window's memory is left
// behind (Surface::behind) instead of being written. False when the back
// end cannot or the transfer is not of that kind.
bool ShowStraight(const Target& d, int x, int y, int width, int height, const Target& s,
                  int sourceX, int sourceY) {
  const Backend* b = SelectedBackend();
  LentPixels* memory = s.surface->pixels.Lender();
  RECT rect;
  if (!d.window || !b || !b->windowShownFrom || !memory ||
      !DamageTransfer(*d.surface, x, y, width, height, *s.surface, sourceX, sourceY, &rect))
    return false;
  // What the display reads must be in the memory.
  Settle(*s.surface);
  Touched touched;
  GatherDamage(*s.surface, rect, &touched);
  if (!touched.bands.empty() &&
      !b->windowShownFrom(d.window, *memory, touched.bands.data(),
                          static_cast<int>(touched.bands.size())))
    return false;
  LeaveBehind(*d.surface, rect, s.surface, touched.box);
  return true;
}

// The same when the bitmap changed there only by shapes and the back end
// draws them: the display draws the shapes and no pixel is shown at all.
bool ShowShapes(const Target& d, int x, int y, int width, int height, const Target& s,
                 int sourceX, int sourceY) {
  const Backend* b = SelectedBackend();
  RECT rect;
  if (!d.window || !b || !b->windowDrawn || !s.surface->shapes.on ||
      !DamageTransfer(*d.surface, x, y, width, height, *s.surface, sourceX, sourceY, &rect))
    return false;
  const std::vector<Shape>* owed = OwedShapes(*s.surface, rect);
  if (!owed ||
      (!owed->empty() &&
       !b->windowDrawn(d.window, owed->data(), static_cast<int>(owed->size()), rect)))
    return false;
  ShapesShown(*d.surface, rect, s.surface);
  return true;
}

}  // namespace

int SetPolyFillMode(HDC dc, int mode) {
  auto d = FindDC(dc);
  if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
  const int previous = d->fillMode;
  d->fillMode = mode;
  return previous;
}

int GetPolyFillMode(HDC dc) {
  auto d = FindDC(dc);
  return d ? d->fillMode : 0;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  auto d = FindDC(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->position;
  d->position = {x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  auto d = FindDC(dc);
  if (!d || !position) return FALSE;
  *position = d->position;
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  Target t = Resolve(dc);
  if (!t) return FALSE;
  auto pen = FindGdiObject(t.dc->pen);
  Touched touched;
  if (pen && !pen->hollow)
    RasterLine(*t.surface, t.dc->position.x, t.dc->position.y, x, y, pen->width,
               ToPixel(pen->color), t.Gather(touched));
  t.dc->position = {x, y};
  NotifyPainted(t.window, touched.box);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  Target t = Resolve(dc);
  if (!t || !points || count < 2) return FALSE;
  auto pen = FindGdiObject(t.dc->pen);
  Touched touched;
  if (pen && !pen->hollow)
    for (int i = 0; i + 1 < count; ++i)
      RasterLine(*t.surface, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, pen->width,
                 ToPixel(pen->color), t.Gather(touched));
  NotifyPainted(t.window, touched.box);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  Target t = Resolve(dc);
  if (!t || !points || count < 2) return FALSE;
  Touched touched;
  auto brush = FindGdiObject(t.dc->brush);
  if (brush && !brush->hollow)
    RasterPolygon(*t.surface, points, count, t.dc->fillMode == WINDING, ToPixel(brush->color),
                  t.Gather(touched));
  auto pen = FindGdiObject(t.dc->pen);
  if (pen && !pen->hollow)
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % count];
      RasterLine(*t.surface, p.x, p.y, q.x, q.y, pen->width, ToPixel(pen->color),
                 t.Gather(touched));
    }
  NotifyPainted(t.window, touched.box);
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  Target t = Resolve(dc);
  if (!t || !rect) return 0;
  COLORREF color;
  // A brush may also be given as a system colour index plus one.
  const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  if (value == COLOR_WINDOW + 1) {
    color = RGB(255, 255, 255);
  } else if (value == COLOR_BTNFACE + 1) {
    color = RGB(240, 240, 240);
  } else {
    auto b = FindGdiObject(brush);
    if (!b || b->kind != GdiKind::Brush) return 0;
    if (b->hollow) return 1;
    color = b->color;
  }
  Touched touched;
  RasterFillRect(*t.surface, rect->left, rect->top, rect->right, rect->bottom, ToPixel(color),
                 t.Gather(touched));
  NotifyPainted(t.window, touched.box);
  return 1;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  Target d = Resolve(dest, false);
  if (!d) return FALSE;
  Touched touched;
  if (rop == SRCCOPY) {
    Target s = Resolve(source);
    if (!s) return FALSE;
    if (ShowShapes(d, x, y, width, height, s, sourceX, sourceY) ||
        ShowStraight(d, x, y, width, height, s, sourceX, sourceY))
      return TRUE;
    BringBack(*d.surface, true);
    RasterBlit(*d.surface, x, y, width, height, *s.surface, sourceX, sourceY, d.Gather(touched));
    NotifyPaintedBands(d.window, touched.box, touched.bands.data(),
                       static_cast<int>(touched.bands.size()));
    return TRUE;
  } else if (rop == BLACKNESS || rop == WHITENESS) {
    BringBack(*d.surface, true);
    if (width > 0 && height > 0)
      RasterFillRect(*d.surface, x, y, static_cast<int>(int64_t{x} + width),
                     static_cast<int>(int64_t{y} + height), rop == BLACKNESS ? 0u : 0x00FFFFFFu,
                     d.Gather(touched));
  } else {
    return FALSE;  // the other raster operations are not offered
  }
  NotifyPainted(d.window, touched.box);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  Target t = Resolve(dc);
  if (!t || x < 0 || y < 0 || x >= t.surface->width || y >= t.surface->height) return CLR_INVALID;
  Settle(*t.surface);
  t.surface->Row(y)[x] = ToPixel(color);
  t.surface->Wrote(RECT{x, y, x + 1, y + 1});
  NotifyPainted(t.window, RECT{x, y, x + 1, y + 1});
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Target t = Resolve(dc);
  if (!t || x < 0 || y < 0 || x >= t.surface->width || y >= t.surface->height) return CLR_INVALID;
  Settle(*t.surface);
  return ToColorRef(t.surface->Row(y)[x]);
}
