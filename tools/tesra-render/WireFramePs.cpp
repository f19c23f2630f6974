#include "tools/tesra-render/WireFramePs.h"

#include <algorithm>
#include <cstdio>

#include "render/Projection.h"
#include "render/Scene.h"
#include "view3d/Context.h"

namespace tesra_render {

namespace {

// Page box in PostScript points: a letter page less half-inch margins also
// fits A4.
constexpr double kMargin = 36, kPageWidth = 540, kPageHeight = 720;

struct PenColour {
  HPEN pen;
  COLORREF colour;
};

// The 3-D point of vertex v before the camera, as the projection stage
// computes it. The context then takes it through the same camera as the
// screen picture.
view3d::Point3 WorldPoint(int v) {
  return render::CentralProjection(render::Rotated4.vertices[v], render::Eye4);
}

void Edge(view3d::Context& ps, int e) {
  const polytope::Face& edge = render::Polytope.faceLists[1].faces[e];
  ps.MoveTo(WorldPoint(edge.facets[0].face->base));
  ps.LineTo(WorldPoint(edge.facets[1].face->base));
  ps.Stroke();
}

}  // namespace

bool WriteWireFramePs(const std::string& path) {
  const double width = render::ClientRect.right - render::ClientRect.left;
  const double height = render::ClientRect.bottom - render::ClientRect.top;
  const double scale = std::min(kPageWidth / width, kPageHeight / height);
  const double x0 = kMargin, y0 = kMargin + kPageHeight - height * scale;
  const double x1 = x0 + width * scale, y1 = y0 + height * scale;

  // The saver's camera and window, mapped onto the page box.
  view3d::Context ps(render::ViewContext);
  ps.SetViewport(x0, y0, x1, y1);
  if (ps.Open(path.c_str()) == nullptr) return false;
  // The saver draws on black; without it the white edges would vanish.
  std::fprintf(
      ps.psFile,
      "0 0 0 setrgbcolor %g %g moveto %g %g lineto %g %g lineto %g %g lineto closepath fill\n", x0,
      y0, x1, y0, x1, y1, x0, y1);

  const PenColour pens[] = {{render::PenHidden, render::kPenHiddenSpec.colour},
                            {render::PenFront, render::kPenFrontSpec.colour},
                            {render::PenBack, render::kPenBackSpec.colour},
                            {render::PenVisible, render::kPenVisibleSpec.colour}};
  auto colour = [&](HPEN pen) {
    for (const PenColour& p : pens) {
      if (p.pen == pen)
        ps.SetRgb(GetRValue(p.colour) / 255.0, GetGValue(p.colour) / 255.0,
                  GetBValue(p.colour) / 255.0);
    }
  };
  const int count = static_cast<int>(render::EdgePen.size());
  // The order of the painting: hidden rim edges, the others back to front,
  // the visible rim on top.
  colour(render::PenHidden);
  for (int e = 0; e < count; ++e) {
    if (render::EdgePen[e] == render::PenHidden) Edge(ps, e);
  }
  for (int i = 0; i < count; ++i) {
    const int e = render::EdgeOrder[i];
    const HPEN pen = render::EdgePen[e];
    if (pen == render::PenHidden || pen == render::PenVisible || pen == nullptr) continue;
    colour(pen);
    Edge(ps, e);
  }
  colour(render::PenVisible);
  for (int e = 0; e < count; ++e) {
    if (render::EdgePen[e] == render::PenVisible) Edge(ps, e);
  }
  return ps.Close();
}

}  // namespace tesra_render
