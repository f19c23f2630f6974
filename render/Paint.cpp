#include "render/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "render/Areas.h"
#include "render/Classify.h"
#include "render/Options.h"
#include "render/Scene.h"

namespace render {

namespace {

// Device coordinates stay within a few window sizes of the client area; the
// clamp only keeps the conversion to LONG defined for any double.
LONG ToPixel(double v) {
  constexpr double kLimit = 1e9;
  if (!(v > -kLimit)) return static_cast<LONG>(-kLimit);
  if (v > kLimit) return static_cast<LONG>(kLimit);
  return static_cast<LONG>(std::trunc(v));
}

// The area whose painting is being recorded, and the width of the pen
// its edges are drawn with; null outside PaintArea.
Area* Recording = nullptr;
int StrokeWidth = 1;

HPEN BlackPen(Area& area, int width) {
  for (const auto& [w, pen] : area.blackPens) {
    if (w == width) return pen;
  }
  const HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
  area.blackPens.emplace_back(width, pen);
  return pen;
}

// Black over what the last painting of area drew. After a wire frame,
// its lines again with black pens of their widths: every other pixel of
// the area is black already, so the bitmap is what a black rectangle over
// the last frame would leave, at the cost of the lines rather than of
// their bounding box. After opaque faces, which cover most of that box
// anyway, the rectangle: wide pens reach `margin` pixels beyond the points
// recorded in Erc, one at the specified widths, more on a scaled monitor.
void Erase(Area& area, int margin) {
  if (area.recorded) {
    for (const Area::Stroke& s : area.strokes) {
      SelectObject(MemDC, BlackPen(area, s.width));
      MoveToEx(MemDC, s.from.x, s.from.y, nullptr);
      LineTo(MemDC, s.to.x, s.to.y);
    }
  } else {
    Erc.left -= margin;
    Erc.top -= margin;
    Erc.right += margin;
    Erc.bottom += margin;
    FillRect(MemDC, &Erc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  area.strokes.clear();
  // Only a wire frame is recorded, line by line, as it is drawn.
  area.recorded = !Opaque;
  Erc.left = ClientRect.right;
  Erc.right = ClientRect.left;
  Erc.top = ClientRect.bottom;
  Erc.bottom = ClientRect.top;
}

// The face brushes of the last frame and of this one, by colour: a shade
// that lasts from frame to frame keeps its brush, and those no face used
// this frame are deleted at its end, so no more brushes live than one
// frame paints.
std::vector<std::pair<COLORREF, HBRUSH>> LastBrushes, FrameBrushes;

HBRUSH FaceBrush(COLORREF colour) {
  for (const auto& [c, brush] : FrameBrushes) {
    if (c == colour) return brush;
  }
  for (auto it = LastBrushes.begin(); it != LastBrushes.end(); ++it) {
    if (it->first != colour) continue;
    const HBRUSH brush = it->second;
    *it = LastBrushes.back();
    LastBrushes.pop_back();
    FrameBrushes.emplace_back(colour, brush);
    return brush;
  }
  const HBRUSH brush = CreateSolidBrush(colour);
  FrameBrushes.emplace_back(colour, brush);
  return brush;
}

void PaintFaces(const polytope::PComplex& device) {
  SetPolyFillMode(MemDC, ALTERNATE);
  SelectObject(MemDC, GetStockObject(NULL_PEN));
  const polytope::FaceList& faces = Polytope.faceLists[2];
  const polytope::FaceList& cells = Polytope.faceLists[3];
  // Only faces of the rim that face the eye are painted, and those of a
  // convex outline do not overlap, so no depth sorting is needed.
  for (int c = 0; c < cells.count; ++c) {
    if (!CellFront[c]) continue;
    const polytope::Face& cell = cells.faces[c];
    for (int k = 0; k < cell.count; ++k) {
      const int f = static_cast<int>(cell.facets[k].face - faces.faces);
      if (!FaceVisible[f]) continue;
      const double i = Intensity(Cos(Projected3, c, k, Light));
      SelectObject(MemDC, FaceBrush(RGB(static_cast<BYTE>(i * CellRed[c]),
                                        static_cast<BYTE>(i * CellGreen[c]),
                                        static_cast<BYTE>(i * CellBlue[c]))));
      DrawFace(MemDC, device, f);
    }
  }
  SelectObject(MemDC, GetStockObject(WHITE_BRUSH));
}

// Hidden rim edges first, then the inner edges back to front, and the
// visible rim on top, with the pens of the area.
void PaintEdges(const polytope::PComplex& device, const Area& area) {
  const int count = Polytope.faceLists[1].count;
  SelectObject(MemDC, area.hidden);
  StrokeWidth = AreaPenWidth(area, area.hidden);
  for (int e = 0; e < count; ++e) {
    if (EdgePen[e] == PenHidden) DrawEdge(MemDC, device, e);
  }
  for (int i = 0; i < count; ++i) {
    const int e = EdgeOrder[i];
    if (EdgePen[e] == PenVisible || EdgePen[e] == PenHidden || EdgePen[e] == nullptr) continue;
    const HPEN pen = AreaPen(area, EdgePen[e]);
    SelectObject(MemDC, pen);
    StrokeWidth = AreaPenWidth(area, pen);
    DrawEdge(MemDC, device, e);
  }
  SelectObject(MemDC, area.visible);
  StrokeWidth = AreaPenWidth(area, area.visible);
  for (int e = 0; e < count; ++e) {
    if (EdgePen[e] == PenVisible) DrawEdge(MemDC, device, e);
  }
}

RECT Grown(const RECT& r, int margin) {
  return RECT{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

bool IsEmpty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

// The smallest rectangle around a and b within `limit`; Erc-style
// rectangles are inclusive, so they are given one more column and row.
RECT Union(const RECT& a, const RECT& b, const RECT& limit) {
  RECT r;
  if (IsEmpty(a)) {
    r = b;
  } else if (IsEmpty(b)) {
    r = a;
  } else {
    r = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
             std::max(a.bottom, b.bottom)};
  }
  r = RECT{std::max(r.left, limit.left), std::max(r.top, limit.top), std::min(r.right, limit.right),
           std::min(r.bottom, limit.bottom)};
  return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

// Each area erases and records its own drawing, so the black between the
// pictures of two monitors is never filled again, and notes what it changed
// for the copy to the window.
void PaintArea(Area& area, const polytope::PComplex& device) {
  Erc = area.erc;
  const RECT erased = Grown(area.erc, area.margin);
  Erase(area, area.margin);
  Recording = &area;
  if (Opaque) {
    PaintFaces(device);
  } else {
    PaintEdges(device, area);
  }
  Recording = nullptr;
  area.erc = Erc;
  // Erc bounds points; the pixels lie up to the margin beyond, and its
  // right and bottom are the last column and row, hence one more.
  RECT drawn = Grown(Erc, area.margin);
  drawn.right += 1;
  drawn.bottom += 1;
  RECT before = erased;
  before.right += 1;
  before.bottom += 1;
  area.changed = Union(before, drawn, area.rect);
}

}  // namespace

void UpdateErc(int x, int y) {
  if (Erc.left > Erc.right) {
    Erc.left = Erc.right = x;
    Erc.top = Erc.bottom = y;
    return;
  }
  if (x < Erc.left) {
    Erc.left = x;
  } else if (x > Erc.right) {
    Erc.right = x;
  }
  if (y < Erc.top) {
    Erc.top = y;
  } else if (y > Erc.bottom) {
    Erc.bottom = y;
  }
}

POINT ScreenPoint(const linalg::Column& device) {
  POINT p;
  p.x = ToPixel(device[0]);
  p.y = ToPixel(ClientRect.bottom - (device[1] - ClientRect.top));
  return p;
}

void DrawEdge(HDC dc, const polytope::PComplex& complex, int e) {
  const polytope::Face& edge = complex.faceLists[1].faces[e];
  POINT ends[2];
  for (int k = 0; k < 2; ++k) {
    const int v = static_cast<int>(edge.facets[k].face - complex.faceLists[0].faces);
    const POINT p = ScreenPoint(complex.vertices[v]);
    if (k == 0) {
      MoveToEx(dc, p.x, p.y, nullptr);
    } else {
      LineTo(dc, p.x, p.y);
    }
    UpdateErc(p.x, p.y);
    ends[k] = p;
  }
  if (Recording) Recording->strokes.push_back({ends[0], ends[1], StrokeWidth});
}

void DrawFace(HDC dc, const polytope::PComplex& complex, int f) {
  const polytope::Face& face = complex.faceLists[2].faces[f];
  const int n = face.count;
  if (n < 3) return;
  // Scratch kept between calls, so that painting allocates nothing once the
  // largest face has been seen.
  static std::vector<int> v;
  static std::vector<bool> used;
  static std::vector<POINT> points;
  v.resize(n);
  used.assign(n, false);
  points.resize(n);

  const polytope::Face* first = face.facets[0].face;
  v[0] = first->facets[0].face->base;
  v[1] = first->facets[1].face->base;
  used[0] = true;
  for (int i = 2; i < n; ++i) {
    int next = -1;
    for (int j = 1; j < n && next < 0; ++j) {
      if (used[j]) continue;
      const polytope::Face* edge = face.facets[j].face;
      const int p = edge->facets[0].face->base, q = edge->facets[1].face->base;
      if (p == v[i - 1]) {
        next = q;
      } else if (q == v[i - 1]) {
        next = p;
      }
      if (next >= 0) used[j] = true;
    }
    if (next < 0) {
      PostQuitMessage(0);
      MessageBeep(MB_ICONERROR);
      return;
    }
    v[i] = next;
  }
  for (int i = 0; i < n; ++i) {
    points[i] = ScreenPoint(complex.vertices[v[i]]);
    UpdateErc(points[i].x, points[i].y);
  }
  Polygon(dc, points.data(), n);
}

void PaintMemory() {
  for (int i = 0; i < static_cast<int>(Areas.size()); ++i) {
    Area& area = Areas[i];
    if (i == MainArea) {
      PaintArea(area, Device2);
    } else {
      area.device->Device(Projected3, area.mapping);
      PaintArea(area, *area.device);
    }
  }
  // The brushes no face took this frame; none is selected any more.
  for (const auto& [colour, brush] : LastBrushes) DeleteObject(brush);
  LastBrushes.clear();
  LastBrushes.swap(FrameBrushes);
}

void ReleaseBrushes() {
  for (auto* list : {&LastBrushes, &FrameBrushes}) {
    for (const auto& [colour, brush] : *list) DeleteObject(brush);
    list->clear();
  }
}

void CopyToWindow(HDC dc, bool whole) {
  if (whole) {
    BitBlt(dc, 0, 0, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top, MemDC,
           0, 0, SRCCOPY);
    return;
  }
  // Each area copies what its painting changed: the window already holds
  // every other pixel of the memory bitmap, so the picture is the same as
  // after a copy of the whole area, at the cost of what moved.
  for (const Area& a : Areas) {
    if (IsEmpty(a.changed)) continue;
    BitBlt(dc, a.changed.left, a.changed.top, a.changed.right - a.changed.left,
           a.changed.bottom - a.changed.top, MemDC, a.changed.left, a.changed.top, SRCCOPY);
  }
}

bool Repaint(HWND window) {
  if (MemDC == nullptr) return false;
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const RECT& r = ps.rcPaint;
  if (dc != nullptr && r.right > r.left && r.bottom > r.top)
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, MemDC, r.left, r.top, SRCCOPY);
  EndPaint(window, &ps);
  return true;
}

void Paint(HWND window, const polytope::PComplex& complex) {
  (void)complex;  // the faces painted are those of Polytope, shared by Device2
  const HDC dc = GetDC(window);
  const int width = ClientRect.right - ClientRect.left;
  const int height = ClientRect.bottom - ClientRect.top;
  const bool fresh = MemDC == nullptr;
  if (MemDC == nullptr) {
    MemDC = CreateCompatibleDC(dc);
    if (MemDC == nullptr) {
      MessageBoxA(GetDesktopWindow(), "Cannot create mdc", "Error", MB_OK);
      std::exit(0);
    }
    MemBitmap = CreateCompatibleBitmap(dc, width, height);
    SelectObject(MemDC, MemBitmap);
  }
  PaintMemory();
  CopyToWindow(dc, fresh);
  ReleaseDC(window, dc);
  Redraw = false;
}

}  // namespace render
