#include "render/Motion.h"

#include <cmath>

#include "linalg/Geometry.h"
#include "numeric/Random.h"
#include "render/Options.h"
#include "render/Scene.h"

namespace render {

namespace {

struct Rgb {
  double r, g, b;
};

// The 4-cube's cells 1 to 6 take bits 0, 1, 2 of their number as red, green
// and blue; cells 0 and 7, the two that would be black and white, get a warm
// brown and a light grey. The simplex's cell c takes the bits of c + 1.
const Rgb kCubeColours[] = {{0.8, 0.6, 0.4}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                            {0, 0, 1},       {1, 0, 1}, {0, 1, 1}, {0.9, 0.9, 0.9}};
const Rgb kSimplexColours[] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}};

template <int N>
void Fill(const Rgb (&table)[N]) {
  if (CellRed.size() < kCellColours) {
    CellRed.resize(kCellColours);
    CellGreen.resize(kCellColours);
    CellBlue.resize(kCellColours);
  }
  for (int c = 0; c < kCellColours; ++c) {
    const Rgb colour = c < N ? table[c] : Rgb{0, 0, 0};
    CellRed[c] = colour.r;
    CellGreen[c] = colour.g;
    CellBlue[c] = colour.b;
  }
}

void Step4() {
  Redraw = true;
  // Snapping to the grid of the current step makes the angle land on 360
  // exactly after a change of speed, since every step divides 360.
  iTheta = std::floor(iTheta / dTheta4 + 0.5) * dTheta4;
  iTheta += dTheta4;
  if (iTheta >= 360) {
    iTheta -= 360;
    if (!Hold) ++Revolutions;
  }
  if (Change && iTheta == 0) {
    Revolutions = RevolutionsPerPlane;
    Change = false;
  }
  if (Revolutions >= RevolutionsPerPlane) {
    Revolutions = 0;
    double x, y, z;
    GetRandom(x, y, z);
    Plane4U[0] = x;
    Plane4U[1] = y;
    Plane4U[2] = z;
    Plane4U[3] = 0;
  }
  Rot4 = linalg::Rotate(iTheta * DegToRad, Plane4U, Plane4V);
}

void Turn3() {
  Redraw = true;
  Theta3 += dTheta3;
  Rot3 = linalg::Rotate(Theta3 * DegToRad, Plane3U, Plane3V);
  EyeTurned = Rot3 * EyeBase;
  ViewContext.from = view3d::Point3(EyeTurned[0], EyeTurned[1], EyeTurned[2]);
  ViewContext.Set();
}

}  // namespace

void FillCellColours(bool cube) {
  if (cube) {
    Fill(kCubeColours);
  } else {
    Fill(kSimplexColours);
  }
}

void AdvanceMotion() {
  const double length = std::sqrt(LX * LX + LY * LY + LZ * LZ);
  Light[0] = LX / length;
  Light[1] = LY / length;
  Light[2] = LZ / length;
  if (Turn4 && dTheta4 != 0) Step4();
  if (Rotate3D) Turn3();
}

void GetRandom(double& x, double& y, double& z) {
  do {
    x = 2 * numeric::Random() - 1;
    y = 2 * numeric::Random() - 1;
    z = 2 * numeric::Random() - 1;
  } while (x * x + y * y + z * z > 1);
}

}  // namespace render
