#pragma once
// Polygon clipping in space against up to six half-spaces.
#include "view3d/Boundary.h"
#include "view3d/PolygonClipper.h"

namespace view3d {

struct Clipper3 : PolygonClipper<Point3, Boundary3, 6> {};

}  // namespace view3d
