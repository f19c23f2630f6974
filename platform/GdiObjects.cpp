// GDI objects and device contexts: creation, selection and deletion.
//
// Deleting an object that a device context still has selected fails and
// leaves the object alive (Win32 asks programs never to do it); stock
// objects ignore DeleteObject. A bitmap can be selected into one memory DC
// at a time.
#include <map>

#include "platform/Backend.h"
#include "platform/GdiStore.h"
#include "platform/Handles.h"
#include "platform/WindowStore.h"
#include "platform/TestHooks.h"

namespace platform::detail {
namespace {

constexpr int kStockCount = 9;
constexpr int kDefaultBitmap = kStockCount;  // the 1 x 1 bitmap of a new memory DC
constexpr uintptr_t kStockBase = 0x00090000;
// Largest bitmap we make: 32768 x 32768 pixels would take 4 GiB.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;

struct GdiState {
  std::map<uintptr_t, std::shared_ptr<GdiObject>> objects;
  std::map<uintptr_t, std::shared_ptr<DeviceContext>> dcs;
  bool stockMade = false;
};

GdiState& State() {
  static GdiState state;
  return state;
}

HGDIOBJ StockHandle(int index) {
  return ToHandle<HGDIOBJ>(kStockBase + 16 * index);
}

void MakeStock() {
  GdiState& st = State();
  if (st.stockMade) return;
  st.stockMade = true;
  auto add = [&](int index, GdiKind kind, COLORREF color, bool hollow) {
    auto o = std::make_shared<GdiObject>();
    o->kind = kind;
    o->stock = true;
    o->color = color;
    o->hollow = hollow;
    if (kind == GdiKind::Bitmap) o->surface = std::make_shared<Surface>(1, 1);
    st.objects[FromHandle(StockHandle(index))] = o;
  };
  add(WHITE_BRUSH, GdiKind::Brush, RGB(255, 255, 255), false);
  add(LTGRAY_BRUSH, GdiKind::Brush, RGB(192, 192, 192), false);
  add(GRAY_BRUSH, GdiKind::Brush, RGB(128, 128, 128), false);
  add(DKGRAY_BRUSH, GdiKind::Brush, RGB(64, 64, 64), false);
  add(BLACK_BRUSH, GdiKind::Brush, RGB(0, 0, 0), false);
  add(NULL_BRUSH, GdiKind::Brush, 0, true);
  add(WHITE_PEN, GdiKind::Pen, RGB(255, 255, 255), false);
  add(BLACK_PEN, GdiKind::Pen, RGB(0, 0, 0), false);
  add(NULL_PEN, GdiKind::Pen, 0, true);
  add(kDefaultBitmap, GdiKind::Bitmap, 0, false);
}

HGDIOBJ AddObject(std::shared_ptr<GdiObject> o) {
  const uintptr_t value = NewHandleValue();
  State().objects[value] = std::move(o);
  return ToHandle<HGDIOBJ>(value);
}

HDC NewDC(bool memory, HWND window) {
  MakeStock();
  auto dc = std::make_shared<DeviceContext>();
  dc->handle = ToHandle<HDC>(NewHandleValue());
  dc->memory = memory;
  dc->window = window;
  dc->pen = StockHandle(BLACK_PEN);
  dc->brush = StockHandle(WHITE_BRUSH);
  State().objects[FromHandle(dc->pen)]->selections++;
  State().objects[FromHandle(dc->brush)]->selections++;
  if (memory) {
    dc->bitmap = StockHandle(kDefaultBitmap);
    State().objects[FromHandle(dc->bitmap)]->selections++;
  }
  State().dcs[FromHandle(dc->handle)] = dc;
  return dc->handle;
}

void ReleaseSelections(DeviceContext& dc) {
  for (HGDIOBJ h : {dc.pen, dc.brush, dc.bitmap}) {
    if (auto o = FindGdiObject(h)) o->selections--;
  }
  dc.pen = dc.brush = dc.bitmap = nullptr;
}

bool RemoveDC(HDC handle) {
  auto it = State().dcs.find(FromHandle(handle));
  if (it == State().dcs.end()) return false;
  ReleaseSelections(*it->second);
  State().dcs.erase(it);
  return true;
}

}  // namespace

std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ handle) {
  MakeStock();
  auto it = State().objects.find(FromHandle(handle));
  return it == State().objects.end() ? nullptr : it->second;
}

std::shared_ptr<DeviceContext> FindDC(HDC handle) {
  auto it = State().dcs.find(FromHandle(handle));
  return it == State().dcs.end() ? nullptr : it->second;
}

std::shared_ptr<Surface> DrawingSurface(const DeviceContext& dc, HWND* window) {
  if (window) *window = nullptr;
  if (dc.memory) {
    auto bitmap = FindGdiObject(dc.bitmap);
    return bitmap ? bitmap->surface : nullptr;
  }
  auto w = FindWindowRecord(dc.window);
  if (!w) return nullptr;
  if (window) *window = dc.window;
  return ClientSurface(*w);
}

void NotifyPainted(HWND window, const RECT& box) {
  if (!window || box.right <= box.left) return;
  if (const Backend* b = SelectedBackend()) b->windowPainted(window, box);
}

void ResetGdi() {
  GdiState& st = State();
  st.dcs.clear();
  st.objects.clear();
  st.stockMade = false;
  MakeStock();
}

}  // namespace platform::detail

using namespace platform::detail;

HDC GetDC(HWND window) {
  if (!window) {
    if (!CurrentBackend()) return nullptr;
    window = DesktopHandle();
  }
  if (!FindWindowRecord(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return NewDC(false, window);
}

int ReleaseDC(HWND window, HDC dc) {
  auto d = FindDC(dc);
  if (!d || d->memory) return 0;
  if (window && window != d->window) return 0;
  return RemoveDC(dc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDC(dc)) return nullptr;
  if (Hooks().failCreateCompatibleDC) return nullptr;
  return NewDC(true, nullptr);
}

BOOL DeleteDC(HDC dc) {
  auto d = FindDC(dc);
  if (!d || !d->memory) return FALSE;  // window DCs go back with ReleaseDC
  return RemoveDC(dc) ? TRUE : FALSE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!FindDC(dc) || width < 0 || height < 0) return nullptr;
  // A zero size gives a 1 x 1 bitmap, as Win32 documents.
  if (width == 0 || height == 0) width = height = 1;
  if (int64_t{width} * height > kMaxBitmapPixels) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto o = std::make_shared<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->surface = std::make_shared<Surface>(width, height);
  return static_cast<HBITMAP>(AddObject(std::move(o)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto o = std::make_shared<GdiObject>();
  o->kind = GdiKind::Pen;
  o->style = style;
  // Width 0 is the one-pixel pen. Patterned styles draw solid here.
  o->width = width < 1 ? 1 : width;
  o->color = color & 0x00FFFFFF;
  o->hollow = style == PS_NULL;
  return static_cast<HPEN>(AddObject(std::move(o)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto o = std::make_shared<GdiObject>();
  o->kind = GdiKind::Brush;
  o->color = color & 0x00FFFFFF;
  return static_cast<HBRUSH>(AddObject(std::move(o)));
}

HGDIOBJ GetStockObject(int index) {
  MakeStock();
  if (index < 0 || index >= kStockCount) return nullptr;
  return StockHandle(index);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto d = FindDC(dc);
  auto o = FindGdiObject(object);
  if (!d || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case GdiKind::Pen:
      slot = &d->pen;
      break;
    case GdiKind::Brush:
      slot = &d->brush;
      break;
    case GdiKind::Bitmap:
      if (!d->memory) return nullptr;
      if (d->bitmap == object) return object;
      // A bitmap lives in one memory DC at a time; the default bitmap is
      // shared by all.
      if (o->selections > 0 && object != StockHandle(kDefaultBitmap)) return nullptr;
      slot = &d->bitmap;
      break;
  }
  HGDIOBJ previous = *slot;
  if (previous == object) return previous;
  if (auto p = FindGdiObject(previous)) p->selections--;
  *slot = object;
  o->selections++;
  return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  auto d = FindDC(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return d->pen;
    case OBJ_BRUSH:
      return d->brush;
    case OBJ_BITMAP:
      return d->bitmap;
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  auto o = FindGdiObject(object);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->selections > 0) return FALSE;
  State().objects.erase(FromHandle(object));
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
  if (auto d = FindDC(static_cast<HDC>(object))) return d->memory ? OBJ_MEMDC : OBJ_DC;
  auto o = FindGdiObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case GdiKind::Pen:
      return OBJ_PEN;
    case GdiKind::Brush:
      return OBJ_BRUSH;
    case GdiKind::Bitmap:
      return OBJ_BITMAP;
  }
  return 0;
}
