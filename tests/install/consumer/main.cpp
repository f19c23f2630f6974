// Uses the installed libraries through their installed headers and checks a
// few results of each; ends with status 1 when one is wrong. Every
// installed header is included, so each must compile on its own terms, and
// each library is called, so what its headers declare must link.
#include <cmath>
#include <cstdio>

#include "all_headers.h"

namespace {

int failures = 0;

// Prints a line for each result and carries on after a wrong one, so a single run shows every
// failure.
void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "WRONG", what);
  if (!ok) ++failures;
}

}  // namespace

int main() {
  linalg::Column x(4), w(4);
  x.Zero();
  w.Zero();
  x[0] = 1;
  w[3] = 1;
  const linalg::Matrix r = linalg::Rotate(std::acos(-1.0) / 2, x, w);
  const linalg::Column turned = r * x;
  Check(std::fabs(turned[3] - 1) < 1e-15 && std::fabs(turned[0]) < 1e-15,
        "a quarter turn carries x onto w");
  Check(std::fabs(linalg::det(r) - 1) < 1e-14, "the rotation has determinant 1");

  linalg::Matrix a(2, 2);
  a[0][0] = 1;
  a[0][1] = 2;
  a[1][0] = 3;
  a[1][1] = 4;
  Check(linalg::det(a) == -2, "det of (1 2; 3 4) is -2");
  const linalg::Matrix product = a * linalg::Inv(a);
  Check(std::fabs(product[0][0] - 1) < 1e-14 && std::fabs(product[0][1]) < 1e-14,
        "a matrix times its inverse is the identity");

  Check(numeric::Factorial(5) == 120, "5! is 120");
  Check(numeric::BinCof(10, 3) == 120, "C(10, 3) is 120");

  // The default camera maps the window (-1, -1)-(1, 1) onto the unit square.
  const view3d::Context context;
  const view3d::Point2 d = context.Device(view3d::Point3(0.5, 0.25, -1));
  Check(d.x == 0.75 && d.y == 0.625, "the default context maps (0.5, 0.25, -1) to (0.75, 0.625)");

  // The tesseract through the three stages of the projection.
  polytope::PComplex cube;
  cube.HyperCube(4, 1);
  Check(cube.VertexCount() == 16 && std::fabs(polytope::Volume(cube) - 16) < 1e-12,
        "the tesseract of side 2 has 16 vertices and volume 16");
  linalg::Matrix identity(4, 4);
  identity = 1;
  linalg::Column eye(4);
  eye.Zero();
  eye[3] = 3;
  polytope::PComplexT rotated, projected, device;
  rotated.Transform(cube, identity);
  projected.Project(rotated, eye, context);
  device.Device(projected, context);
  bool inside = device.VertexCount() == 16;
  for (int v = 0; inside && v < 16; ++v)
    inside = device.vertices[v].rows == 2 && device.vertices[v][0] >= 0 &&
             device.vertices[v][0] <= 1 && device.vertices[v][1] >= 0 && device.vertices[v][1] <= 1;
  Check(inside, "the projected tesseract lies within the viewport");
  return failures == 0 ? 0 : 1;
}
