#pragma once
// GDI objects and device contexts (internal to platform/).
#include <memory>

#include "platform/Surface.h"
#include "platform/Win32.h"

namespace platform::detail {

enum class GdiKind { Pen, Brush, Bitmap };

struct GdiObject {
  GdiKind kind = GdiKind::Pen;
  bool stock = false;
  int style = PS_SOLID;              // pens
  int width = 1;                     // pens
  COLORREF color = 0;                // pens and brushes
  bool hollow = false;               // null pen or null brush: draws nothing
  std::shared_ptr<Surface> surface;  // bitmaps
  int selections = 0;                // device contexts that have it selected
};

struct DeviceContext {
  HDC handle = nullptr;
  bool memory = false;    // from CreateCompatibleDC
  HWND window = nullptr;  // from GetDC (the desktop for GetDC(NULL))
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ bitmap = nullptr;  // memory DCs
  POINT position{0, 0};
  int fillMode = ALTERNATE;
};

std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ handle);
std::shared_ptr<DeviceContext> FindDC(HDC handle);
// The surface a DC draws on (null when its window has gone), its memory
// ready to be written; `window` is set for window DCs so that the back end
// can be told what changed.
std::shared_ptr<Surface> DrawingSurface(const DeviceContext& dc, HWND* window);
// Tells the back end that a window DC's surface changed.
void NotifyPainted(HWND window, const RECT& box);
// The same for pixels changed in several boxes (apart, sorted by top then
// left, equally tall where their tops are equal): shown as that region
// where the back end can, else their union.
void NotifyPaintedBands(HWND window, const RECT& box, const RECT* bands, int count);
// Forgets every DC and non-stock object.
void ResetGdi();

}  // namespace platform::detail
