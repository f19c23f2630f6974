#include "render/Areas.h"

#include <algorithm>
#include <cmath>

#include "render/Paint.h"
#include "render/Scene.h"

namespace render {

std::vector<Area> Areas;
int MainArea = 0;

namespace {

std::vector<MonitorArea> Requested;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

long long Pixels(const RECT& r) {
  return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

// The monitors within the client area; mirrored monitors show the same
// pixels and are drawn once.
std::vector<Area> Clipped() {
  std::vector<Area> out;
  for (const MonitorArea& m : Requested) {
    RECT r = {std::max<LONG>(m.left, ClientRect.left), std::max<LONG>(m.top, ClientRect.top),
              std::min<LONG>(m.right, ClientRect.right),
              std::min<LONG>(m.bottom, ClientRect.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) continue;
    const bool seen =
        std::any_of(out.begin(), out.end(), [&](const Area& a) { return SameRect(a.rect, r); });
    if (seen) continue;
    Area a{};
    a.rect = r;
    // A scale that is not a positive number would make no pen at all.
    a.scale = m.scale > 0 && m.scale < 64 ? m.scale : 1.0;
    out.push_back(std::move(a));
  }
  if (out.empty()) {
    Area a{};
    a.rect = ClientRect;
    a.scale = 1.0;
    out.push_back(std::move(a));
  }
  return out;
}

void MakePens(double scale, HPEN* back, HPEN* hidden, HPEN* visible, HPEN* front) {
  *visible = CreatePen(PS_SOLID, PenWidth(kPenVisibleSpec.width, scale), kPenVisibleSpec.colour);
  *back = CreatePen(PS_SOLID, PenWidth(kPenBackSpec.width, scale), kPenBackSpec.colour);
  *hidden = CreatePen(PS_SOLID, PenWidth(kPenHiddenSpec.width, scale), kPenHiddenSpec.colour);
  *front = CreatePen(PS_SOLID, PenWidth(kPenFrontSpec.width, scale), kPenFrontSpec.colour);
}

}  // namespace

void SetMonitors(const std::vector<MonitorArea>& monitors) {
  Requested = monitors;
}

int PenWidth(int width, double scale) {
  return std::max(1, static_cast<int>(std::lround(width * scale)));
}

void MapToArea(view3d::Context& context, const RECT& area) {
  const double width = area.right - area.left;
  const double height = area.bottom - area.top;
  // The window keeps the area's proportions: the specified height on a
  // landscape area, the specified width on a portrait one, so a square area
  // maps exactly (-1, -1)-(1, 1).
  if (width >= height) {
    const double a = height > 0 ? width / height : 1.0;
    context.SetWindow(-a, -1, a, 1);
  } else {
    const double a = height / width;
    context.SetWindow(-1, -a, 1, a);
  }
  // Device y grows upward and is turned over within the whole client area
  // when painted, so an area's viewport is its rectangle turned over.
  const LONG flip = ClientRect.top + ClientRect.bottom;
  context.SetViewport(area.left, flip - area.bottom, area.right, flip - area.top);
}

void SetUpAreas() {
  Areas = Clipped();
  MainArea = 0;
  for (int i = 1; i < static_cast<int>(Areas.size()); ++i) {
    if (Pixels(Areas[i].rect) > Pixels(Areas[MainArea].rect)) MainArea = i;
  }
  MapToArea(ViewContext, Areas[MainArea].rect);
  const double mainScale = Areas[MainArea].scale;
  MakePens(mainScale, &PenBack, &PenHidden, &PenVisible, &PenFront);
  for (Area& a : Areas) {
    a.erc = a.rect;
    // A wide pen is centred on its line: half its width on either side.
    a.margin = std::max(1, (PenWidth(2, a.scale) + 1) / 2);
    a.mapping = ViewContext;
    MapToArea(a.mapping, a.rect);
    a.device = std::make_unique<polytope::PComplexT>();
    if (a.scale == mainScale) {
      a.back = PenBack;
      a.hidden = PenHidden;
      a.visible = PenVisible;
      a.front = PenFront;
    } else {
      MakePens(a.scale, &a.back, &a.hidden, &a.visible, &a.front);
    }
  }
}

void ReleaseAreas() {
  ReleaseBrushes();
  for (Area& a : Areas) {
    for (const auto& [width, pen] : a.blackPens) DeleteObject(pen);
    a.blackPens.clear();
    if (a.back == PenBack) continue;
    for (HPEN pen : {a.back, a.hidden, a.visible, a.front}) {
      if (pen) DeleteObject(pen);
    }
  }
  Areas.clear();
  MainArea = 0;
}

int AreaPenWidth(const Area& area, HPEN pen) {
  if (pen == area.back) return PenWidth(kPenBackSpec.width, area.scale);
  if (pen == area.hidden) return PenWidth(kPenHiddenSpec.width, area.scale);
  if (pen == area.front) return PenWidth(kPenFrontSpec.width, area.scale);
  return PenWidth(kPenVisibleSpec.width, area.scale);
}

HPEN AreaPen(const Area& area, HPEN pen) {
  if (pen == PenBack) return area.back;
  if (pen == PenHidden) return area.hidden;
  if (pen == PenVisible) return area.visible;
  if (pen == PenFront) return area.front;
  return pen;
}

}  // namespace render
