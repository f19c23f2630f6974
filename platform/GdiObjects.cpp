// GDI objects and device contexts: creation, selection and deletion.
//
// Deleting an object that a device context still has selected fails and
// leaves the object alive (Win32 asks programs never to do it); stock
// objects ignore DeleteObject. A bitmap can be selected into one memory DC
// at a time.
#include <map>
#include <vector>

#include "platform/Backend.h"
#include "platform/GdiStore.h"
#include "platform/Handles.h"
#include "platform/WindowStore.h"
#include "platform/CoreState.h"

namespace platform::detail {
namespace {

constexpr int kStockCount = 9;
constexpr int kDefaultBitmap = kStockCount;  // the 1 x 1 bitmap of a new memory DC
constexpr uintptr_t kStockBase = 0x00090000;
// Largest bitmap we make: 32768 x 32768 pixels would take 4 GiB.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;
// Smaller bitmaps (patterns, icons) are read more than they are shown, and
// keep their pixels in this process.
constexpr int64_t kDeviceBitmapPixels = 256 * 256;

// The renderer makes and deletes a brush per face and gets a window DC per
// frame; the table entries of deleted objects and released DCs are kept and
// reused, so that this costs no heap allocation once a frame has run.
constexpr size_t kSpareEntries = 64;

template <typename T>
struct Table {
  using Map = std::map<uintptr_t, std::shared_ptr<T>>;
  Map live;
  std::vector<typename Map::node_type> spare;

  // Adds a default-made T under a new handle value and returns it.
  T& Add(uintptr_t value) {
    if (spare.empty()) return *live.emplace(value, std::make_shared<T>()).first->second;
    typename Map::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = value;
    if (!node.mapped()) node.mapped() = std::make_shared<T>();
    return *live.insert(std::move(node)).position->second;
  }
  void Remove(typename Map::iterator it) {
    typename Map::node_type node = live.extract(it);
    if (spare.size() >= kSpareEntries) return;
    // An object that a caller still holds is left to that caller unchanged;
    // one that nobody holds is cleared for reuse, which lets go of a
    // bitmap's pixels now.
    if (node.mapped().use_count() == 1) {
      *node.mapped() = T{};
    } else {
      node.mapped().reset();
    }
    if (spare.capacity() == 0) spare.reserve(kSpareEntries);
    spare.push_back(std::move(node));
  }
  void Clear() {
    live.clear();
    spare.clear();
  }
};

struct GdiState {
  Table<GdiObject> objects;
  Table<DeviceContext> dcs;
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
    GdiObject& o = st.objects.Add(FromHandle(StockHandle(index)));
    o.kind = kind;
    o.stock = true;
    o.color = color;
    o.hollow = hollow;
    if (kind == GdiKind::Bitmap) o.surface = std::make_shared<Surface>(1, 1);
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

// A new object under a new handle, filled in by `fill`.
template <typename Fill>
HGDIOBJ AddObject(Fill fill) {
  MakeStock();
  const uintptr_t value = NewHandleValue();
  fill(State().objects.Add(value));
  return ToHandle<HGDIOBJ>(value);
}

void CountSelection(HGDIOBJ handle) {
  State().objects.live.at(FromHandle(handle))->selections++;
}

HDC NewDC(bool memory, HWND window) {
  MakeStock();
  const uintptr_t value = NewHandleValue();
  DeviceContext& dc = State().dcs.Add(value);
  dc.handle = ToHandle<HDC>(value);
  dc.memory = memory;
  dc.window = window;
  dc.pen = StockHandle(BLACK_PEN);
  dc.brush = StockHandle(WHITE_BRUSH);
  CountSelection(dc.pen);
  CountSelection(dc.brush);
  if (memory) {
    dc.bitmap = StockHandle(kDefaultBitmap);
    CountSelection(dc.bitmap);
  }
  return dc.handle;
}

void ReleaseSelections(DeviceContext& dc) {
  for (HGDIOBJ h : {dc.pen, dc.brush, dc.bitmap}) {
    if (auto o = FindGdiObject(h)) o->selections--;
  }
  dc.pen = dc.brush = dc.bitmap = nullptr;
}

bool RemoveDC(HDC handle) {
  auto& dcs = State().dcs;
  auto it = dcs.live.find(FromHandle(handle));
  if (it == dcs.live.end()) return false;
  ReleaseSelections(*it->second);
  dcs.Remove(it);
  return true;
}

}  // namespace

std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ handle) {
  MakeStock();
  const auto& live = State().objects.live;
  auto it = live.find(FromHandle(handle));
  return it == live.end() ? nullptr : it->second;
}

std::shared_ptr<DeviceContext> FindDC(HDC handle) {
  const auto& live = State().dcs.live;
  auto it = live.find(FromHandle(handle));
  return it == live.end() ? nullptr : it->second;
}

std::shared_ptr<Surface> DrawingSurface(const DeviceContext& dc, HWND* window) {
  if (window) *window = nullptr;
  if (dc.memory) {
    auto bitmap = FindGdiObject(dc.bitmap);
    if (!bitmap || !bitmap->surface) return nullptr;
    return bitmap->surface;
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

void NotifyPaintedBands(HWND window, const RECT& box, const RECT* bands, int count) {
  if (!window || box.right <= box.left) return;
  const Backend* b = SelectedBackend();
  if (!b) return;
  if (count > 1 && b->windowPaintedBands) {
    b->windowPaintedBands(window, bands, count);
  } else {
    b->windowPainted(window, box);
  }
}

void ResetGdi() {
  GdiState& st = State();
  st.dcs.Clear();
  st.objects.Clear();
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
  d.reset();  // so that its entry can be reused
  return RemoveDC(dc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDC(dc)) return nullptr;
  if (Kernel().failCreateCompatibleDC) return nullptr;
  return NewDC(true, nullptr);
}

BOOL DeleteDC(HDC dc) {
  auto d = FindDC(dc);
  if (!d || !d->memory) return FALSE;  // window DCs go back with ReleaseDC
  d.reset();                           // so that its entry can be reused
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
  auto surface = std::make_shared<Surface>(width, height);
  // A bitmap for a window's frames may be drawn where the window is shown.
  auto d = FindDC(dc);
  const Backend* b = SelectedBackend();
  if (d && d->window && b && b->adoptBitmap && int64_t{width} * height >= kDeviceBitmapPixels)
    b->adoptBitmap(d->window, surface.get());
  return static_cast<HBITMAP>(AddObject([&](GdiObject& o) {
    o.kind = GdiKind::Bitmap;
    o.surface = std::move(surface);
  }));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  return static_cast<HPEN>(AddObject([&](GdiObject& o) {
    o.kind = GdiKind::Pen;
    o.style = style;
    // Width 0 is the one-pixel pen. Patterned styles draw solid here.
    o.width = width < 1 ? 1 : width;
    o.color = color & 0x00FFFFFF;
    o.hollow = style == PS_NULL;
  }));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(AddObject([&](GdiObject& o) {
    o.kind = GdiKind::Brush;
    o.color = color & 0x00FFFFFF;
  }));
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
  o.reset();
  auto& objects = State().objects;
  objects.Remove(objects.live.find(FromHandle(object)));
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
