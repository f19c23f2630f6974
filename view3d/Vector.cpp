/*
 * Prints points and vectors in the same format; the leading newline leaves a blank line between
 * one print and the next.
 */
#include "view3d/Vector2.h"
#include "view3d/Vector3.h"

#include <cstdio>

namespace view3d {

void Print(const Point2& p) {
  std::printf("\n(%.6f, %.6f)\n", p.x, p.y);
}
void Print(const Vector2& v) {
  std::printf("\n(%.6f, %.6f)\n", v.x, v.y);
}
void Print(const Point3& p) {
  std::printf("\n(%.6f, %.6f, %.6f)\n", p.x, p.y, p.z);
}
void Print(const Vector3& v) {
  std::printf("\n(%.6f, %.6f, %.6f)\n", v.x, v.y, v.z);
}

}  // namespace view3d
