/*
 * Sends one polygon through four clipping stages and prints the resulting vertices in order.
 */
#include "view3d/Test3d.h"

#include "view3d/Clipper2.h"

namespace view3d {

int Test3d() {
  Clipper2 clip;
  clip.nBound = 4;
  clip.bound[0] = Boundary2(Vector2(1, 0), 1);   // x ≤ 1
  clip.bound[1] = Boundary2(Vector2(-1, 0), 0);  // x ≥ 0
  clip.bound[2] = Boundary2(Vector2(0, 1), 1);   // y ≤ 1
  clip.bound[3] = Boundary2(Vector2(0, -1), 0);  // y ≥ 0

  Point2 in[20] = {{2, 2}, {0.5, 0.9}, {-1, 0.5}, {-1, -1}, {2, -1}, {0.9, 0.5}};
  Point2 out[60];
  // Passes 6, not 20: the unused elements of in are zero points, not vertices.
  const int n = clip.PolygonClip(6, in, out);
  for (int k = 0; k < n; ++k) Print(out[k]);
  return 0;
}

}  // namespace view3d
