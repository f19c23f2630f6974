#pragma once
// The parts of the drawing area that each show the whole picture: one per
// monitor of the full-screen window, or the whole client area.
//
// Every area maps the projection plane's window onto its own rectangle,
// keeping the area's proportions, so the mappings of any two areas differ by
// a uniform scale and a shift. The classification (and with it the edge
// order) is therefore done once, on the largest area, whose mapping is
// ViewContext's and whose device coordinates are Device2; every other area
// only maps the same eye coordinates to its own device coordinates.
#include <memory>
#include <utility>
#include <vector>

#include "platform/Win32.h"
#include "polytope/PComplex.h"
#include "render/Entry.h"
#include "view3d/Context.h"

namespace render {

struct Area {
  RECT rect;     // client coordinates
  double scale;  // pen widths are multiplied by it
  // The window-to-viewport mapping of this area (its distance, window and
  // viewport; the camera is ViewContext's).
  view3d::Context mapping;
  // The frame in this area's device coordinates; unused for the largest
  // area, which paints Device2.
  std::unique_ptr<polytope::PComplexT> device;
  RECT erc;      // what this area drew in the last frame, as Erc
  int margin;    // how far its widest pen reaches beyond the points drawn
  RECT changed;  // what the last painting erased or drew, within rect
  // The lines the last painting drew with their pen widths, when it was a
  // wire frame (`recorded`), so that the next erases exactly their pixels;
  // otherwise the erase is the rectangle.
  struct Stroke {
    POINT from, to;
    int width;
  };
  std::vector<Stroke> strokes;
  bool recorded = false;
  // Black pens of the widths erased so far, made when first needed.
  std::vector<std::pair<int, HPEN>> blackPens;
  // The pens of this area; the global ones when its scale is the largest
  // area's.
  HPEN back, hidden, visible, front;
};

extern std::vector<Area> Areas;  // set up by Initialize
extern int MainArea;             // index of the largest area

// Pixels of a pen of the given nominal width at a scale factor: never
// thinner than one pixel.
int PenWidth(int width, double scale);

// Sets context's window on the projection plane to the proportions of area
// (client coordinates) and its viewport to area, with device y growing
// upward within the client area.
void MapToArea(view3d::Context& context, const RECT& area);

// Builds Areas from the monitors set by SetMonitors, or from ClientRect, and
// creates the pens; ViewContext takes the largest area's mapping.
void SetUpAreas();
// Deletes the pens that SetUpAreas made and the face brushes, and forgets
// the areas.
void ReleaseAreas();

// The width in pixels of pen, one of area's four.
int AreaPenWidth(const Area& area, HPEN pen);

// The pen of area that stands for the class pen `pen` (one of the global
// four, as the classification chose it).
HPEN AreaPen(const Area& area, HPEN pen);

}  // namespace render
