#include "render/Scene.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "numeric/Constants.h"
#include "render/Areas.h"
#include "numeric/Random.h"
#include "render/Motion.h"
#include "render/Options.h"
#include "render/Entry.h"

namespace render {

// Objects are defined in the order in which they must be constructed; they
// are destroyed in reverse. The polytope comes first so that it outlives the
// working copies that borrow its face lists.
polytope::PComplex Polytope;
const double DegToRad = static_cast<double>(numeric::PI * (1.0L / 180.0L));
polytope::PComplexT Rotated4, Projected3, Device2;
linalg::Column Eye4(4), RotatedCentroid(4);
view3d::Context ViewContext;
linalg::Column Light(3);
linalg::Column Plane4U(4), Plane4V(4);
linalg::Column Plane3U(3), Plane3V(3), EyeTurned(3), EyeBase(3);
linalg::Matrix Rot4(4, 4), Rot3(3, 3);

double iTheta = 0;
double dTheta3 = 0;
double Theta3 = 0;

HPEN PenBack = nullptr, PenHidden = nullptr, PenVisible = nullptr, PenFront = nullptr;
std::vector<HPEN> EdgePen;
std::vector<int> EdgeOrder;
std::vector<bool> EdgeOnRim, EdgeOnVisibleRim;
std::vector<bool> FaceOnRim, FaceVisible;
std::vector<bool> CellFront;
std::vector<linalg::Column> CellCentroid;

std::vector<double> CellRed, CellGreen, CellBlue;

int Revolutions = 0;
int RevolutionsPerPlane = 2;
bool Redraw = false;
bool FirstFrame = true;

RECT ClientRect = {0, 0, 0, 0};
RECT Erc = {0, 0, 0, 0};
HDC MemDC = nullptr;
HBITMAP MemBitmap = nullptr;

namespace {

void Set(linalg::Column& c, double a, double b, double d) {
  c.ReSize(3, 1);
  c[0] = a;
  c[1] = b;
  c[2] = d;
}

void Set(linalg::Column& c, double a, double b, double d, double e) {
  c.ReSize(4, 1);
  c[0] = a;
  c[1] = b;
  c[2] = d;
  c[3] = e;
}

// The mean of the vertices of a cell, each counted once per edge end of each
// of its 2-faces. The cube and tetrahedron cells count every vertex equally
// often, so the mean is the centroid.
linalg::Column Centroid(const polytope::PComplex& p, const polytope::Face& cell) {
  const int n = p.vertices[0].rows;
  linalg::Column sum(n);
  sum.Zero();
  int count = 0;
  for (int i = 0; i < cell.count; ++i) {
    const polytope::Face* face = cell.facets[i].face;
    for (int j = 0; j < face->count; ++j) {
      const polytope::Face* edge = face->facets[j].face;
      for (int k = 0; k < edge->count; ++k) {
        const linalg::Column& v = p.vertices[edge->facets[k].face->base];
        for (int r = 0; r < n; ++r) sum[r] += v[r];
        ++count;
      }
    }
  }
  if (count > 0) sum *= 1.0 / count;
  return sum;
}

}  // namespace

namespace {
bool startSeeded = false;
unsigned startSeed = 0;
}  // namespace

void StartFromSeed(unsigned seed) {
  startSeeded = true;
  startSeed = seed;
}

void FixedStart() {
  startSeeded = false;
}

unsigned SeedFrom(long long time, unsigned long processId) {
  // The id is spread over all bits by an odd multiplier, so that neither
  // neighbouring ids nor neighbouring seconds give neighbouring seeds that
  // could meet.
  return static_cast<unsigned>(time) ^ (static_cast<unsigned>(processId) * 2654435761u);
}

void Initialize(HWND window) {
  if (!(dTheta4 > 0)) dTheta4 = 2.0;
  dTheta3 = 1.0;
  Turn4 = true;
  Hold = false;
  Change = false;

  const int edges = Polytope.faceLists[1].count;
  const int faces = Polytope.faceLists[2].count;
  const int cells = Polytope.faceLists[3].count;
  EdgeOrder.resize(edges);
  for (int e = 0; e < edges; ++e) EdgeOrder[e] = e;
  EdgeOnVisibleRim.assign(edges, false);
  FaceVisible.assign(faces, false);
  CellFront.assign(cells, false);
  EdgeOnRim.assign(edges, false);
  FaceOnRim.assign(faces, false);
  EdgePen.assign(edges, nullptr);
  CellCentroid.resize(cells);
  for (int c = 0; c < cells; ++c)
    CellCentroid[c] = Centroid(Polytope, Polytope.faceLists[3].faces[c]);

  std::srand(SeedFrom(static_cast<long long>(std::time(nullptr)), GetCurrentProcessId()));

  Set(Eye4, 0, 0, 0, 3);
  Set(EyeBase, 2, 3, 5);
  ViewContext.from = view3d::Point3(2, 3, 5);
  ViewContext.Set();
  ViewContext.distance = 5.0;
  ViewContext.Set();
  ViewContext.nearDist = 1.0;

  // The window on the projection plane and the viewport follow the areas
  // (the monitors, or the whole client area), and so do the pens' widths.
  GetClientRect(window, &ClientRect);
  Erc = ClientRect;
  SetUpAreas();

  Set(Plane4U, 1, 0, 0, 0);
  Set(Plane4V, 0, 0, 0, 1);
  iTheta = 0;
  Theta3 = 0;
  Revolutions = 0;
  Rot4.ReSize(4, 4);
  Rot4 = 1;
  Rot3.ReSize(3, 3);
  Rot3 = 1;
  Set(Plane3U, 1, 0, 0);
  Set(Plane3V, 0, 0, -1);
  RevolutionsPerPlane = 2;

  if (startSeeded) {
    std::srand(startSeed);
    double x, y, z;
    GetRandom(x, y, z);
    Set(Plane4U, x, y, z, 0);
    // On the grid of the step, where the turn keeps the angle.
    iTheta = std::floor(numeric::Random() * 360 / dTheta4) * dTheta4;
    Theta3 = std::floor(numeric::Random() * 360);
  }

  LX = 3;
  LY = 5;
  LZ = 8;
  const double length = std::sqrt(LX * LX + LY * LY + LZ * LZ);
  Set(Light, LX / length, LY / length, LZ / length);

  Redraw = true;
}

void Terminate() {
  if (FirstFrame) return;
  // The memory DC goes first, so that its bitmap and pens are no longer
  // selected into it when they are deleted. The handles are cleared, so a
  // later frame builds the scene and its buffer afresh.
  if (MemDC) DeleteDC(MemDC);
  MemDC = nullptr;
  if (MemBitmap) DeleteObject(MemBitmap);
  MemBitmap = nullptr;
  ReleaseAreas();
  for (HPEN* pen : {&PenBack, &PenHidden, &PenVisible, &PenFront}) {
    if (*pen) DeleteObject(*pen);
    *pen = nullptr;
  }
  EdgePen = {};
  EdgeOrder = {};
  CellCentroid = {};
  EdgeOnRim = {};
  FaceOnRim = {};
  EdgeOnVisibleRim = {};
  FaceVisible = {};
  CellFront = {};
  FirstFrame = true;
}

}  // namespace render
