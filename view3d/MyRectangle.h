#pragma once
// An axis-aligned rectangle given by its low and high corners.
#include <algorithm>

#include "view3d/Vector2.h"

namespace view3d {

struct MyRectangle {
  Point2 lo;
  Point2 hi;

  MyRectangle() = default;
  // Takes any two opposite corners and orders them, so that lo ≤ hi.
  MyRectangle(double x1, double y1, double x2, double y2)
      : lo(std::min(x1, x2), std::min(y1, y2)), hi(std::max(x1, x2), std::max(y1, y2)) {}
};

}  // namespace view3d
