// PostScript line output: one page of stroked paths in device coordinates.
#include <cmath>

#include "view3d/Context.h"

namespace view3d {

namespace {

bool Finite(const Point2& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

std::FILE* Context::Open(const char* fileName) {
  if (psFile) std::fclose(psFile);  // left unfinished on purpose
  psFile = nullptr;
  // A path pending in the old file has no current point in the new one.
  pathLen = 0;
  if (!fileName) return nullptr;
  psFile = std::fopen(fileName, "w");
  if (psFile) std::fputs("%!PS-Adobe-2.0\n0.5 setlinewidth\n", psFile);
  return psFile;
}

bool Context::Close() {
  if (!psFile) return true;
  if (pathLen > 0) Stroke();
  std::fputs("showpage\n", psFile);
  // The stream's error flag holds since Open; the close writes what is
  // still buffered.
  const bool written = std::ferror(psFile) == 0;
  const bool closed = std::fclose(psFile) == 0;
  psFile = nullptr;
  return written && closed;
}

void Context::Stroke() {
  if (!psFile || pathLen <= 0) return;
  std::fputs("stroke\n", psFile);
  pathLen = 0;
}

void Context::SetRgb(double red, double green, double blue) {
  if (!psFile) return;
  std::fprintf(psFile, "%.5g %.5g %.5g setrgbcolor ", red, green, blue);
}

void Context::MoveTo(const Point3& p) {
  if (pathLen > 1) Stroke();
  pathLen = 0;
  // The point is recorded even without a file, so that a LineTo after a
  // later Open starts where the caller last moved to.
  curPoint = Eye(p);
  if (!psFile || ClipCode(curPoint) != 0) return;
  const Point2 d = Device(curPoint);
  if (!Finite(d)) return;
  std::fprintf(psFile, "%.7g %.7g moveto ", d.x, d.y);
  pathLen = 1;
  penPoint_ = curPoint;
}

void Context::LineTo(const Point3& p) {
  const Point3 e = Eye(p);
  Point3 p0 = curPoint;
  Point3 p1 = e;
  curPoint = e;
  if (!psFile || !ClipSegment(p0, p1)) return;
  const Point2 d0 = Device(p0);
  const Point2 d1 = Device(p1);
  if (!Finite(d0) || !Finite(d1)) return;
  const bool continues = pathLen > 0 && p0 == penPoint_;
  // A visible part that is a single point away from the path draws nothing;
  // a moveto for it would only start an empty subpath.
  if (!continues && p0 == p1) return;
  if (!continues) {
    std::fprintf(psFile, "%.8f %.8f moveto ", d0.x, d0.y);
    pathLen = 1;
  }
  std::fprintf(psFile, "%.7g %.7g lineto ", d1.x, d1.y);
  ++pathLen;
  penPoint_ = p1;
}

}  // namespace view3d
