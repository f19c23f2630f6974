// GDI drawing calls: lines, polygons, filled rectangles, pixels and block
// transfers, each made by the drawing driver of the surface the DC draws on
// (platform/draw/Driver.h); the pixel rules are in platform/draw/PixelRules.h.
#include "platform/GdiStore.h"
#include "platform/draw/Driver.h"

using namespace platform::detail;

namespace {

// The DC, its surface and its window, or nothing when any is gone.
struct Target {
  // Shared ownership keeps the DC's table entry from being cleared for reuse, and the surface
  // alive, until the drawing call ends.
  std::shared_ptr<DeviceContext> dc;
  std::shared_ptr<Surface> surface;
  // Stays null for a memory DC, and the notify calls then do nothing.
  HWND window = nullptr;
  explicit operator bool() const { return dc && surface; }
  // Where to gather the pixels a call sets: only a window's changes are
  // shown by the back end, so a memory DC gathers none.
  Touched* Gather(Touched& touched) const { return window ? &touched : nullptr; }
};

// A window DC that outlives its window still has its DC here but gets no surface, so the result
// tests false and the caller fails before it reaches Driver, which dereferences the surface.
Target Resolve(HDC handle) {
  Target t;
  t.dc = FindDC(handle);
  if (t.dc) t.surface = DrawingSurface(*t.dc, &t.window);
  return t;
}

const DrawDriver& Driver(const Target& t) {
  return DriverOf(*t.surface);
}

}  // namespace

int SetPolyFillMode(HDC dc, int mode) {
  auto d = FindDC(dc);
  // Zero is free to mean failure because neither ALTERNATE (1) nor WINDING (2) has that value.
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
  // A null pen draws nothing, but the call still succeeds and moves the position.
  if (pen && !pen->hollow)
    Driver(t).line(*t.surface, t.dc->position.x, t.dc->position.y, x, y, pen->width,
               ToPixel(pen->color), t.Gather(touched));
  // Moved only after the line is drawn, since the old position is its start; the next LineTo goes
  // on from here.
  t.dc->position = {x, y};
  NotifyPainted(t.window, touched.box);
  return TRUE;
}

// Works from the given points alone: the DC's current position is neither used nor moved. All
// segments gather into one Touched, so the back end is told once.
BOOL Polyline(HDC dc, const POINT* points, int count) {
  Target t = Resolve(dc);
  if (!t || !points || count < 2) return FALSE;
  auto pen = FindGdiObject(t.dc->pen);
  Touched touched;
  if (pen && !pen->hollow)
    for (int i = 0; i + 1 < count; ++i)
      Driver(t).line(*t.surface, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                     pen->width, ToPixel(pen->color), t.Gather(touched));
  NotifyPainted(t.window, touched.box);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  Target t = Resolve(dc);
  if (!t || !points || count < 2) return FALSE;
  Touched touched;
  auto brush = FindGdiObject(t.dc->brush);
  // The inside is filled before the outline is drawn, so that the pen's pixels end up on top of
  // the brush's.
  if (brush && !brush->hollow)
    Driver(t).polygon(*t.surface, points, count, t.dc->fillMode == WINDING,
                      ToPixel(brush->color), t.Gather(touched));
  auto pen = FindGdiObject(t.dc->pen);
  if (pen && !pen->hollow)
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      // The remainder closes the figure: with three points the edges run 0-1, 1-2 and 2-0.
      const POINT& q = points[(i + 1) % count];
      Driver(t).line(*t.surface, p.x, p.y, q.x, q.y, pen->width, ToPixel(pen->color),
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
  // COLOR_WINDOW is 5, so the value 6 means the window colour. These small values must be tested
  // before the lookup, which knows only real handles and would fail them.
  if (value == COLOR_WINDOW + 1) {
    color = RGB(255, 255, 255);
  } else if (value == COLOR_BTNFACE + 1) {
    color = RGB(240, 240, 240);
  } else {
    auto b = FindGdiObject(brush);
    // The kind is checked because pens and bitmaps live in the same table; a pen's handle fails
    // here. A null brush is a valid one, so the call succeeds without painting.
    if (!b || b->kind != GdiKind::Brush) return 0;
    if (b->hollow) return 1;
    color = b->color;
  }
  Touched touched;
  Driver(t).fillRect(*t.surface, rect->left, rect->top, rect->right, rect->bottom,
                     ToPixel(color), t.Gather(touched));
  NotifyPainted(t.window, touched.box);
  return 1;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  Target d = Resolve(dest);
  if (!d) return FALSE;
  Touched touched;
  if (rop == SRCCOPY) {
    Target s = Resolve(source);
    if (!s) return FALSE;
    // A source whose pixels live on the display goes onto a window there.
    const DrawDriver& from = Driver(s);
    // Tried only when the destination is a window. On success the function returns at once, with
    // no NotifyPainted; when blitOut is absent or declines, the copy falls through to the
    // destination's own driver.
    if (d.window && from.blitOut &&
        from.blitOut(d.window, *d.surface, x, y, width, height, *s.surface, sourceX, sourceY))
      return TRUE;
    Driver(d).blit(*d.surface, x, y, width, height, *s.surface, sourceX, sourceY,
                   d.Gather(touched));
    // Passes the separate boxes along with their union, so that a back end able to show a region
    // need not show all of the union. Returns here because the NotifyPainted at the end would
    // report the same pixels again.
    NotifyPaintedBands(d.window, touched.box, touched.bands.data(),
                       static_cast<int>(touched.bands.size()));
    return TRUE;
  } else if (rop == BLACKNESS || rop == WHITENESS) {
    // An empty or negative size paints nothing, yet the call still returns TRUE.
    if (width > 0 && height > 0)
      Driver(d).fillRect(*d.surface, x, y, static_cast<int>(int64_t{x} + width),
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
  // The driver is reached only with a point inside the surface; anything outside gives
  // CLR_INVALID.
  if (!t || x < 0 || y < 0 || x >= t.surface->width || y >= t.surface->height) return CLR_INVALID;
  Driver(t).setPixel(*t.surface, x, y, ToPixel(color));
  // The changed box is known without gathering: right and bottom are exclusive, so pixel (3, 4)
  // gives {3, 4, 4, 5}.
  NotifyPainted(t.window, RECT{x, y, x + 1, y + 1});
  // With the top byte cleared, a success can never equal CLR_INVALID, which is 0xFFFFFFFF.
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  Target t = Resolve(dc);
  if (!t || x < 0 || y < 0 || x >= t.surface->width || y >= t.surface->height) return CLR_INVALID;
  // Asks the driver instead of indexing the surface's pixels, since those may live on the display.
  return ToColorRef(Driver(t).getPixel(*t.surface, x, y));
}
