#pragma once
// Polygon clipping in the plane against up to four half-planes.
#include "view3d/Boundary.h"
#include "view3d/PolygonClipper.h"

namespace view3d {

struct Clipper2 : PolygonClipper<Point2, Boundary2, 4> {};

}  // namespace view3d
