#pragma once
// The viewing context: world → eye → device coordinates, plus PostScript line
// output drawn through the same camera.
//
// Eye coordinates have the eye at the origin looking along −z, x to the right
// and y up; points in front of the eye have z < 0. Device coordinates are
// those of the viewport; a larger eye y gives a larger device y (no
// reflection), which is also the direction of PostScript page coordinates.
//
// Sections: camera and mappings (Context.cpp), clip codes and segment
// clipping (ContextClip.cpp), PostScript output (ContextPostScript.cpp).
#include <cstdio>

#include "view3d/Matrix3.h"
#include "view3d/MyRectangle.h"
#include "view3d/Vector2.h"
#include "view3d/Vector3.h"

namespace view3d {

// Bits of Context::ClipCode; 0 means inside the viewing pyramid.
enum ClipBit : int {
  kClipLeft = 1,
  kClipRight = 2,
  kClipBottom = 4,
  kClipTop = 8,
  kClipNear = 16,
};

class Context {
 public:
  Point3 from;           // eye position, world coordinates
  Point3 at;             // point looked at
  Vector3 up;            // up direction; need not be unit or orthogonal to the sight line
  Matrix3 world;         // modelling transform applied to every point first
  Matrix3 view;          // world to eye coordinates, computed by Set()
  double distance;       // eye to projection plane
  double nearDist;       // near clipping distance
  MyRectangle window;    // on the projection plane
  MyRectangle viewport;  // device rectangle the window maps onto
  std::FILE* psFile;     // open PostScript file, or null
  Point3 curPoint;       // last MoveTo/LineTo point, eye coordinates, before clipping
  int pathLen;           // path operators written since the last stroke
  Point2 wvOffset;       // window-to-viewport mapping, computed by SetWv()
  Vector2 wvScale;

  Context();
  // Finishes an open PostScript file (stroke, showpage) and closes it.
  ~Context();
  // A copy takes the camera, window and viewport but never the file: one
  // file has one owner, which finishes and closes it.
  Context(const Context& other);
  // Finishes this context's own file first, then copies as above.
  Context& operator=(const Context& other);

  // Restores every default; finishes an open PostScript file first.
  void Init();
  // Recomputes `view` from `from`, `at` and `up`; call after changing them.
  void Set();
  // Recomputes the window-to-viewport mapping.
  void SetWv();

  void SetWindow(const MyRectangle& r);
  // Stored exactly as passed (no reordering), so a reversed window mirrors.
  void SetWindow(double x1, double y1, double x2, double y2);
  // A window centred on the axis with half-width w and half-height h.
  void SetWindow(double w, double h);
  void SetViewport(const MyRectangle& r);
  // The corners are reordered to lo ≤ hi.
  void SetViewport(double x1, double y1, double x2, double y2);

  // world × p.
  Point3 World(const Point3& p) const;
  // view × (world × p): the point in eye coordinates.
  Point3 Eye(const Point3& p) const;
  // Perspective projection of an eye-space point onto the plane at `distance`,
  // then the window-to-viewport mapping. Nothing is rounded; e.z must not be 0.
  Point2 Device(const Point3& e) const;

  // Transforms of `world`, each applied after (on the left of) what is there.
  void Translate(double dx, double dy, double dz);
  void Scale(double sx, double sy, double sz);
  void Rotate(const Vector3& axis, double angle);
  // The same about a centre c.
  void Scale(const Point3& c, double sx, double sy, double sz);
  void Rotate(const Point3& c, const Vector3& axis, double angle);
  // "\n", then four rows of " %10.3g" elements of `world`, to standard output.
  void PrintWorld() const;

  // Outcode of an eye-space point against the viewing pyramid (bits 1, 2, 4, 8)
  // and the near plane (bit 16). A point on a boundary is inside.
  int ClipCode(const Point3& e) const;
  // Clips the eye-space segment p0–p1 to the viewing pyramid and the near
  // plane. Returns false when nothing of it is visible; otherwise p0 and p1
  // are replaced by the ends of the visible part.
  bool ClipSegment(Point3& p0, Point3& p1) const;

  // Creates or truncates the file and writes the header. A file already open
  // is closed unfinished. Returns the stream, or null when the file cannot be
  // created (the context is then closed and the drawing calls do nothing).
  std::FILE* Open(const char* fileName);
  // Strokes a pending path, writes "showpage\n" and closes the file. False
  // when a write to the file since Open, or its closing, failed (a full
  // disk, /dev/full): the file is then incomplete. True without a file.
  bool Close();
  // Ends the pending path with "stroke\n".
  void Stroke();
  // Sets the colour for the next stroke (components as passed).
  void SetRgb(double red, double green, double blue);
  // Starts a new path at a world point.
  void MoveTo(const Point3& p);
  // Draws from the current point to a world point, clipped to the view.
  void LineTo(const Point3& p);

 private:
  void CopyView(const Context& other);

  // Eye-space point at which the written path currently ends; meaningful
  // while pathLen > 0. A lineto continues the path only from there.
  Point3 penPoint_;
};

}  // namespace view3d
