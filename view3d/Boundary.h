#pragma once
// Half-planes and half-spaces for polygon clipping.
//
// A point p is inside a boundary when normal·p ≤ offset: the normal points
// out of the kept region, and a point on the boundary is kept.
#include "view3d/Vector2.h"
#include "view3d/Vector3.h"

namespace view3d {

struct Boundary2 {
  Vector2 normal;
  double offset = 0;

  Boundary2() = default;
  Boundary2(const Vector2& n, double off) : normal(n), offset(off) {}

  bool Inside(const Point2& p) const { return normal * p <= offset; }
  // The two points lie on different sides.
  bool Between(const Point2& p, const Point2& q) const { return Inside(p) != Inside(q); }
};

struct Boundary3 {
  Vector3 normal;
  double offset = 0;

  Boundary3() = default;
  Boundary3(const Vector3& n, double off) : normal(n), offset(off) {}

  bool Inside(const Point3& p) const { return normal * p <= offset; }
  bool Between(const Point3& p, const Point3& q) const { return Inside(p) != Inside(q); }
};

// The point where the segment p→q crosses the boundary, for points that the
// boundary separates. The parameter along p→q is taken from the two signed
// distances, which have opposite signs, so it cannot cancel to a zero
// denominator and stays within [0, 1]; an end exactly on the boundary is
// returned as it is.
namespace detail {
template <class Point, class Boundary>
Point Intersect(const Boundary& b, const Point& p, const Point& q) {
  const double hp = b.normal * p - b.offset;
  const double hq = b.normal * q - b.offset;
  const double t = hp / (hp - hq);
  if (!(t > 0)) return p;
  if (!(t < 1)) return q;
  return p + t * (q - p);
}
}  // namespace detail

inline Point2 Intersect(const Boundary2& b, const Point2& p, const Point2& q) {
  return detail::Intersect(b, p, q);
}
inline Point3 Intersect(const Boundary3& b, const Point3& p, const Point3& q) {
  return detail::Intersect(b, p, q);
}

}  // namespace view3d
