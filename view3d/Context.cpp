/*
 * Takes a world point to device coordinates in two steps: Eye applies world and then view, and
 * Device divides by depth and applies the window mapping. The view matrix and that mapping are
 * derived values. The window and viewport setters refresh the mapping themselves, while a changed
 * from, at or up has no effect until Set runs.
 */
#include "view3d/Context.h"

#include <cmath>

namespace view3d {

// psFile must be null before Init runs, because Init begins with Close, which tests it.
Context::Context() : psFile(nullptr), pathLen(0) {
  Init();
}

Context::~Context() {
  Close();
}

Context::Context(const Context& other) : psFile(nullptr), pathLen(0) {
  CopyView(other);
}

Context& Context::operator=(const Context& other) {
  // Assigning a context to itself must not reach Close, which would end its open page.
  if (this != &other) {
    Close();
    CopyView(other);
  }
  return *this;
}

void Context::CopyView(const Context& other) {
  from = other.from;
  at = other.at;
  up = other.up;
  world = other.world;
  view = other.view;
  distance = other.distance;
  nearDist = other.nearDist;
  window = other.window;
  viewport = other.viewport;
  curPoint = other.curPoint;
  wvOffset = other.wvOffset;
  wvScale = other.wvScale;
  pathLen = 0;
}

void Context::Init() {
  Close();
  psFile = nullptr;
  from = Point3(0, 0, 1);
  at = Point3(0, 0, 0);
  up = Vector3(0, 1, 0);
  world = 1.0;
  view = 1.0;
  distance = 1.0;
  window = MyRectangle(-1, -1, 1, 1);
  // The window is set first because SetViewport runs SetWv, which divides by the window's extent.
  SetViewport(MyRectangle(0, 0, 1, 1));
  pathLen = 0;
  nearDist = 0.1;
  Set();
  SetWv();
  curPoint = Eye(at);
}

static double Length(const Vector3& v) {
  return std::sqrt(v * v);
}

// Needs from different from at, and up not parallel to the sight line; otherwise a zero length
// divides. With the defaults, w = (0,0,1), u = (1,0,0) and v = (0,1,0), already unit length.
void Context::Set() {
  Vector3 w = from - at;
  w /= Length(w);
  Vector3 u = w ^ up;
  u /= -Length(u);  // up × w: the camera's right direction
  const Vector3 v = w ^ u;
  view = 1.0;
  const Vector3* rows[3] = {&u, &v, &w};
  for (int r = 0; r < 3; ++r) {
    view.m[r][0] = rows[r]->x;
    view.m[r][1] = rows[r]->y;
    view.m[r][2] = rows[r]->z;
    view.m[r][3] = -(*rows[r] * from);
  }
}

// Window −1..1 onto viewport 0..1 gives scale 0.5 and offset 0.5. The window needs non-zero width
// and height.
void Context::SetWv() {
  wvScale.x = (viewport.hi.x - viewport.lo.x) / (window.hi.x - window.lo.x);
  wvScale.y = (viewport.hi.y - viewport.lo.y) / (window.hi.y - window.lo.y);
  wvOffset.x = viewport.lo.x - wvScale.x * window.lo.x;
  wvOffset.y = viewport.lo.y - wvScale.y * window.lo.y;
}

void Context::SetWindow(const MyRectangle& r) {
  window = r;
  SetWv();
}

void Context::SetWindow(double x1, double y1, double x2, double y2) {
  window.lo = Point2(x1, y1);
  window.hi = Point2(x2, y2);
  SetWv();
}

void Context::SetWindow(double w, double h) {
  SetWindow(-w, -h, w, h);
}

void Context::SetViewport(const MyRectangle& r) {
  viewport = r;
  SetWv();
}

void Context::SetViewport(double x1, double y1, double x2, double y2) {
  SetViewport(MyRectangle(x1, y1, x2, y2));
}

Point3 Context::World(const Point3& p) const {
  return world * p;
}

Point3 Context::Eye(const Point3& p) const {
  return view * (world * p);
}

Point2 Context::Device(const Point3& e) const {
  // The minus sign offsets the negative z of points in front of the eye, so x keeps its direction.
  const double px = -distance * e.x / e.z;
  const double py = -distance * e.y / e.z;
  return {wvScale.x * px + wvOffset.x, wvScale.y * py + wvOffset.y};
}

void Context::Translate(double dx, double dy, double dz) {
  world.m[0][3] += dx;
  world.m[1][3] += dy;
  world.m[2][3] += dz;
}

void Context::Scale(double sx, double sy, double sz) {
  Matrix3 S;
  view3d::Scale(S, sx, sy, sz);
  world = S * world;
}

void Context::Rotate(const Vector3& axis, double angle) {
  Matrix3 R;
  view3d::Rotate(R, axis, angle);
  world = R * world;
}

// With c.x = 2 and sx = 3, x = 3 goes to 1, 3, then 5.
void Context::Scale(const Point3& c, double sx, double sy, double sz) {
  Translate(-c.x, -c.y, -c.z);
  Scale(sx, sy, sz);
  Translate(c.x, c.y, c.z);
}

void Context::Rotate(const Point3& c, const Vector3& axis, double angle) {
  Translate(-c.x, -c.y, -c.z);
  Rotate(axis, angle);
  Translate(c.x, c.y, c.z);
}

void Context::PrintWorld() const {
  view3d::Print(world);
}

}  // namespace view3d
