// Shapes drawn by the X server. A block transfer of a memory bitmap onto a
// window that already shows it, when the bitmap changed since only by the
// shapes it keeps (ShapeLog), sends those shapes as requests instead of
// pixels: lines as PolySegment, rectangles as PolyFillRectangle, polygons
// as the rectangles of the rows of pixels the rasteriser fills (the
// server's own polygons set other pixels at the edges). A frame then costs
// this process no pixels, and the server only those it paints, as a saver
// that draws with X requests costs it.
//
// The picture must stay the rasteriser's to the pixel. X leaves the pixels
// of thin (width 0) lines to the server; those of ours follow Raster.h: at
// each step along the major axis the minor coordinate is the ideal line's,
// halves rounded up. A server's lines walk the same way but may round a
// half in the direction of travel, so a line in such an octant is sent
// reversed. Which octants are which is found once per connection by
// drawing lines with halves in every octant, both ways and through a clip,
// on a pixmap, and comparing them with the rasteriser's; a server whose
// lines match neither way in some octant draws no shapes, and the core
// shows pixels as before.
//
// A pen of width w paints its nib at every pixel of the thin line and at
// its end point: the union of the thin line (end point included, CapButt)
// moved by every offset of the nib, of which fewer copies suffice
// (CoverOf). The thin pen leaves the end point out (CapNotLast); sent
// reversed, its end point comes first and is kept off by the clip.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <vector>

#include "platform/Raster.h"
#include "platform/WindowStore.h"
#include "platform/x11/X11State.h"

namespace platform::x11 {
namespace {

using platform::detail::Shape;
using platform::detail::Surface;

// The octant of a line: bit 0 x decreases, bit 1 y decreases, bit 2 it runs
// more down than across.
int Octant(int64_t dx, int64_t dy) {
  return (dx < 0 ? 1 : 0) | (dy < 0 ? 2 : 0) | (std::llabs(dy) > std::llabs(dx) ? 4 : 0);
}

// Whether some step of a line lands on a half, where the rounding rule
// decides: i d / n = k + 1/2 for some i, which needs n even and gcd(d, n)
// dividing n / 2.
bool HasHalves(int64_t dx, int64_t dy) {
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const int64_t n = std::max(adx, ady), d = std::min(adx, ady);
  if (n < 2 || n % 2 != 0) return false;
  return (n / 2) % std::gcd(d, n) == 0;
}

// ---- the check of the server's lines ----

constexpr int kProbeLength = 8;                 // longest major run of a probe line
constexpr int kProbeCell = 2 * kProbeLength + 3;  // lines start at a cell's centre
constexpr int kProbeClip = 5;  // a clipped cell keeps columns within this of its centre

struct ProbeLine {
  int dx, dy;
};

// Every line of every octant up to kProbeLength long, those along the axes
// and the diagonals too.
std::vector<ProbeLine> ProbeLines() {
  std::vector<ProbeLine> lines;
  for (int oct = 0; oct < 8; ++oct) {
    for (int n = 1; n <= kProbeLength; ++n) {
      for (int d = 0; d <= n; ++d) {
        int dx = oct & 4 ? d : n, dy = oct & 4 ? n : d;
        if (oct & 1) dx = -dx;
        if (oct & 2) dy = -dy;
        lines.push_back({dx, dy});
      }
    }
  }
  return lines;
}

// Draws the probe lines on `pixmap`: four blocks of cells, the lines as
// given and reversed, each unclipped and through a clip. Our pixels for
// the same go into `ours`.
void DrawProbe(State& st, Pixmap pixmap, GC gc, const std::vector<ProbeLine>& lines, int columns,
               int blockWidth, int blockHeight, Surface* ours) {
  XSetForeground(st.display, gc, 0);
  XSetClipMask(st.display, gc, None);
  XFillRectangle(st.display, pixmap, gc, 0, 0, static_cast<unsigned>(2 * blockWidth),
                 static_cast<unsigned>(2 * blockHeight));
  XSetForeground(st.display, gc, 0xFFFFFF);
  XSetLineAttributes(st.display, gc, 0, LineSolid, CapButt, JoinMiter);
  for (int block = 0; block < 4; ++block) {
    const bool reversed = block & 1, clipped = block & 2;
    const int bx = reversed ? blockWidth : 0, by = clipped ? blockHeight : 0;
    std::vector<XSegment> segments;
    std::vector<XRectangle> clip;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int cx = bx + static_cast<int>(i % columns) * kProbeCell + kProbeLength + 1;
      const int cy = by + static_cast<int>(i / columns) * kProbeCell + kProbeLength + 1;
      const int ex = cx + lines[i].dx, ey = cy + lines[i].dy;
      segments.push_back(reversed ? XSegment{static_cast<short>(ex), static_cast<short>(ey),
                                             static_cast<short>(cx), static_cast<short>(cy)}
                                  : XSegment{static_cast<short>(cx), static_cast<short>(cy),
                                             static_cast<short>(ex), static_cast<short>(ey)});
      // Our line, with its end point (CapButt keeps it).
      Surface line(kProbeCell, kProbeCell);
      const int ox = cx - kProbeLength - 1, oy = cy - kProbeLength - 1;
      platform::detail::RasterLine(line, cx - ox, cy - oy, ex - ox, ey - oy, 1, 0xFFFFFF, nullptr);
      line.Row(ey - oy)[ex - ox] = 0xFFFFFF;
      for (int y = 0; y < kProbeCell; ++y) {
        for (int x = 0; x < kProbeCell; ++x) {
          if (clipped && std::abs(x - (kProbeLength + 1)) > kProbeClip) continue;
          if (line.Row(y)[x]) ours->Row(oy + y)[ox + x] = 0xFFFFFF;
        }
      }
      if (clipped)
        clip.push_back(XRectangle{static_cast<short>(cx - kProbeClip), static_cast<short>(oy),
                                  static_cast<unsigned short>(2 * kProbeClip + 1),
                                  static_cast<unsigned short>(kProbeCell)});
    }
    if (clipped)
      XSetClipRectangles(st.display, gc, 0, 0, clip.data(), static_cast<int>(clip.size()),
                         Unsorted);
    XDrawSegments(st.display, pixmap, gc, segments.data(), static_cast<int>(segments.size()));
    XSetClipMask(st.display, gc, None);
  }
}

// Finds the direction in which each octant's lines with halves come out as
// ours; every other line must come out as ours both ways.
bool Probe(State& st) {
  if (!st.directPixels) return false;
  const std::vector<ProbeLine> lines = ProbeLines();
  const int columns = 16;
  const int rows = static_cast<int>((lines.size() + columns - 1) / columns);
  const int blockWidth = columns * kProbeCell, blockHeight = rows * kProbeCell;
  const Pixmap pixmap =
      XCreatePixmap(st.display, st.root, static_cast<unsigned>(2 * blockWidth),
                    static_cast<unsigned>(2 * blockHeight), static_cast<unsigned>(st.depth));
  Surface ours(2 * blockWidth, 2 * blockHeight);
  DrawProbe(st, pixmap, st.shapeGc, lines, columns, blockWidth, blockHeight, &ours);
  ClearError();
  XImage* image = XGetImage(st.display, pixmap, 0, 0, static_cast<unsigned>(2 * blockWidth),
                            static_cast<unsigned>(2 * blockHeight), AllPlanes, ZPixmap);
  XFreePixmap(st.display, pixmap);
  if (!image) return false;
  // Per octant: whether its lines came out as ours as given, and reversed.
  bool given[8], reversed[8], others = true;
  std::fill(given, given + 8, true);
  std::fill(reversed, reversed + 8, true);
  for (int block = 0; block < 4; ++block) {
    const int bx = block & 1 ? blockWidth : 0, by = block & 2 ? blockHeight : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int ox = bx + static_cast<int>(i % columns) * kProbeCell;
      const int oy = by + static_cast<int>(i / columns) * kProbeCell;
      bool same = true;
      for (int y = oy; y < oy + kProbeCell && same; ++y)
        for (int x = ox; x < ox + kProbeCell && same; ++x)
          same = ((XGetPixel(image, x, y) & 0xFFFFFF) != 0) == (ours.Row(y)[x] != 0);
      if (!HasHalves(lines[i].dx, lines[i].dy)) {
        others = others && same;
        continue;
      }
      bool* ok = block & 1 ? reversed : given;
      ok[Octant(lines[i].dx, lines[i].dy)] &= same;
    }
  }
  XDestroyImage(image);
  if (!others) return false;
  for (int oct = 0; oct < 8; ++oct) {
    if (!given[oct] && !reversed[oct]) return false;
    st.lineReversed[oct] = !given[oct];
  }
  return true;
}

// ---- drawing ----

// The copies of a line that make a wide pen's line. A copy moved by offset
// o is left out when, for every step s a line of its octant can take, o + s
// is a copy still sent: each of its pixels but the first is then that
// copy's pixel one step back. Its first pixel goes as a point. For the
// two-pixel pen that is three lines and a point instead of four lines.
struct Cover {
  std::vector<POINT> nib;     // every offset of the nib
  std::vector<POINT> lines;   // offsets of the copies sent
  std::vector<POINT> points;  // offsets from the start point of the first pixels left out
};

// The cover of a pen's lines that step by (sx, 0) when xMajor, (0, sy) when
// yMajor, and (sx, sy) when neither coordinate stays; worked out once.
const Cover& CoverOf(int width, int sx, int sy, bool xMajor, bool yMajor) {
  // A map, so that a cover stays where it is while others are added.
  static std::map<int, Cover> made;
  const int key = width * 64 + (sx + 1) * 16 + (sy + 1) * 4 + (xMajor ? 2 : 0) + (yMajor ? 1 : 0);
  auto found = made.find(key);
  if (found != made.end()) return found->second;
  Cover& cover = made[key];
  platform::detail::NibPixels(width, &cover.nib);
  std::vector<POINT> steps;
  if (xMajor) steps.push_back(POINT{sx, 0});
  if (yMajor) steps.push_back(POINT{0, sy});
  if (sx != 0 && sy != 0) steps.push_back(POINT{sx, sy});
  std::vector<POINT> kept = cover.nib;
  auto has = [&](LONG x, LONG y) {
    return std::any_of(kept.begin(), kept.end(),
                       [&](const POINT& p) { return p.x == x && p.y == y; });
  };
  for (size_t i = 0; i < kept.size();) {
    const POINT o = kept[i];
    kept.erase(kept.begin() + static_cast<ptrdiff_t>(i));
    const bool covered = std::all_of(steps.begin(), steps.end(),
                                     [&](const POINT& st) { return has(o.x + st.x, o.y + st.y); });
    if (covered) {
      cover.points.push_back(o);
    } else {
      kept.insert(kept.begin() + static_cast<ptrdiff_t>(i), o);
      ++i;
    }
  }
  cover.lines = kept;
  return cover;
}

bool Fits(int64_t v) {
  return v >= -32768 && v <= 32767;
}

XSegment Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return XSegment{static_cast<short>(x0), static_cast<short>(y0), static_cast<short>(x1),
                  static_cast<short>(y1)};
}

// The requests of one colour's shapes, which may go in any order: the
// same colour painted over itself is the same whatever comes first.
struct Batch {
  std::vector<XSegment> notLast;  // thin pen, as given
  std::vector<XSegment> butt;     // copies of wide lines
  std::vector<XPoint> points;     // wide nibs of lines of no length
  std::vector<XSegment> endKept;  // thin pen reversed: its first point clipped off
  std::vector<XRectangle> rects;  // rectangles and the rows of polygons
  void Clear() {
    notLast.clear();
    butt.clear();
    points.clear();
    endKept.clear();
    rects.clear();
  }
  bool Empty() const {
    return notLast.empty() && butt.empty() && points.empty() && endKept.empty() && rects.empty();
  }
};

XRectangle Rect(int left, int top, int right, int bottom) {
  return XRectangle{static_cast<short>(left), static_cast<short>(top),
                    static_cast<unsigned short>(right - left),
                    static_cast<unsigned short>(bottom - top)};
}

// A filled shape's requests: its pixels within `clip`, which holds only
// coordinates that fit a request.
void AddFill(const Shape& s, const RECT& clip, Batch* batch) {
  if (s.kind == Shape::kRect) {
    const int l = std::max<int>(s.x0, clip.left), t = std::max<int>(s.y0, clip.top);
    const int r = std::min<int>(s.x1, clip.right), b = std::min<int>(s.y1, clip.bottom);
    if (r > l && b > t) batch->rects.push_back(Rect(l, t, r, b));
    return;
  }
  // A row's span goes on the rectangle of the row above where it repeats
  // it, as the rows of a rectangle's sides do.
  std::vector<XRectangle>& rects = batch->rects;
  const size_t first = rects.size();
  platform::detail::PolygonSpans(s, clip.right, clip.bottom, [&](int y, int a, int b) {
    if (y < clip.top) return;
    a = std::max<int>(a, clip.left);
    if (b <= a) return;
    if (rects.size() > first) {
      XRectangle& last = rects.back();
      if (last.x == a && last.width == b - a && last.y + last.height == y) {
        ++last.height;
        return;
      }
    }
    rects.push_back(Rect(a, y, b, y + 1));
  });
}

// Adds a line's requests to the batch; false when its coordinates do not
// fit a request's 16 bits.
bool AddLine(const State& st, const Shape& s, Batch* batch) {
  const int64_t dx = int64_t{s.x1} - s.x0, dy = int64_t{s.y1} - s.y0;
  const bool reverse = HasHalves(dx, dy) && st.lineReversed[Octant(dx, dy)];
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const Cover& cover = CoverOf(std::max(s.width, 1), dx > 0 ? 1 : dx < 0 ? -1 : 0,
                               dy > 0 ? 1 : dy < 0 ? -1 : 0, adx > ady, ady > adx);
  for (const POINT& o : cover.nib) {
    if (!Fits(s.x0 + int64_t{o.x}) || !Fits(s.y0 + int64_t{o.y}) || !Fits(s.x1 + int64_t{o.x}) ||
        !Fits(s.y1 + int64_t{o.y}))
      return false;
  }
  if (s.width <= 1) {
    if (reverse)
      batch->endKept.push_back(Segment(s.x1, s.y1, s.x0, s.y0));
    else
      batch->notLast.push_back(Segment(s.x0, s.y0, s.x1, s.y1));
    return true;
  }
  if (dx == 0 && dy == 0) {
    for (const POINT& o : cover.nib)
      batch->points.push_back(
          XPoint{static_cast<short>(s.x0 + o.x), static_cast<short>(s.y0 + o.y)});
    return true;
  }
  for (const POINT& o : cover.lines) {
    const int64_t ax = s.x0 + int64_t{o.x}, ay = s.y0 + int64_t{o.y};
    const int64_t bx = s.x1 + int64_t{o.x}, by = s.y1 + int64_t{o.y};
    batch->butt.push_back(reverse ? Segment(bx, by, ax, ay) : Segment(ax, ay, bx, by));
  }
  for (const POINT& o : cover.points)
    batch->points.push_back(XPoint{static_cast<short>(s.x0 + o.x), static_cast<short>(s.y0 + o.y)});
  return true;
}

// The clip less one pixel, as banded rectangles.
int ClipWithout(const XRectangle& c, int px, int py, XRectangle out[4]) {
  int n = 0;
  const int left = c.x, top = c.y, right = c.x + c.width, bottom = c.y + c.height;
  auto add = [&](int l, int t, int r, int b) {
    if (r > l && b > t)
      out[n++] = XRectangle{static_cast<short>(l), static_cast<short>(t),
                            static_cast<unsigned short>(r - l), static_cast<unsigned short>(b - t)};
  };
  if (py < top || py >= bottom || px < left || px >= right) {
    out[n++] = c;
    return n;
  }
  add(left, top, right, py);
  add(left, py, px, py + 1);
  add(px + 1, py, right, py + 1);
  add(left, py + 1, right, bottom);
  return n;
}

void Send(State& st, Window xid, uint32_t pixel, const Batch& b, const XRectangle& clip) {
  Display* d = st.display;
  GC gc = st.shapeGc;
  XSetForeground(d, gc, ServerPixel(st, pixel));
  if (!b.notLast.empty()) {
    XSetLineAttributes(d, gc, 0, LineSolid, CapNotLast, JoinMiter);
    XDrawSegments(d, xid, gc, const_cast<XSegment*>(b.notLast.data()),
                  static_cast<int>(b.notLast.size()));
  }
  if (!b.butt.empty() || !b.endKept.empty())
    XSetLineAttributes(d, gc, 0, LineSolid, CapButt, JoinMiter);
  if (!b.butt.empty())
    XDrawSegments(d, xid, gc, const_cast<XSegment*>(b.butt.data()), static_cast<int>(b.butt.size()));
  if (!b.rects.empty())
    XFillRectangles(d, xid, gc, const_cast<XRectangle*>(b.rects.data()),
                    static_cast<int>(b.rects.size()));
  if (!b.points.empty())
    XDrawPoints(d, xid, gc, const_cast<XPoint*>(b.points.data()), static_cast<int>(b.points.size()),
                CoordModeOrigin);
  for (const XSegment& s : b.endKept) {
    XRectangle rects[4];
    const int n = ClipWithout(clip, s.x1, s.y1, rects);
    XSetClipRectangles(d, gc, 0, 0, rects, n, YXBanded);
    XDrawSegments(d, xid, gc, const_cast<XSegment*>(&s), 1);
  }
  if (!b.endKept.empty()) XSetClipRectangles(d, gc, 0, 0, const_cast<XRectangle*>(&clip), 1, YXBanded);
}

}  // namespace

bool DrawsShapes() {
  State& st = Get();
  if (!Live()) return false;
  if (st.lineCheck == 0) {
    // Off on request, to compare or to rule a server's drawing out.
    const char* off = std::getenv("TESRA_X11_NO_SHAPES");
    if (off && *off && *off != '0') {
      st.lineCheck = -1;
      return false;
    }
    if (!st.shapeGc) {
      XGCValues values{};
      values.graphics_exposures = False;
      st.shapeGc = XCreateGC(st.display, st.root, GCGraphicsExposures, &values);
    }
    st.lineCheck = Probe(st) ? 1 : -1;
  }
  return st.lineCheck > 0;
}

bool WindowDrawn(HWND handle, const Shape* shapes, int count, const RECT& clip) {
  State& st = Get();
  XWindowRecord* rec = Find(handle);
  auto w = platform::detail::FindWindowRecord(handle);
  // Only over a window that shows its whole surface, as for a put.
  if (!rec || !w || !w->surface || rec->dialog || !ShowsItsSurface(*rec, *w->surface) ||
      !DrawsShapes())
    return false;
  const RECT c{std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
               std::min<LONG>(clip.right, w->surface->width),
               std::min<LONG>(clip.bottom, w->surface->height)};
  if (c.right <= c.left || c.bottom <= c.top) return true;
  const XRectangle rect{static_cast<short>(c.left), static_cast<short>(c.top),
                        static_cast<unsigned short>(c.right - c.left),
                        static_cast<unsigned short>(c.bottom - c.top)};
  // Every shape must fit before any is sent.
  static std::vector<Batch> batches;
  static std::vector<uint32_t> colours;
  size_t used = 0;
  for (int i = 0; i < count; ++i) {
    if (used == 0 || colours[used - 1] != shapes[i].pixel) {
      if (batches.size() <= used) {
        batches.emplace_back();
        colours.push_back(0);
      }
      batches[used].Clear();
      colours[used] = shapes[i].pixel;
      ++used;
    }
    if (shapes[i].kind == Shape::kLine) {
      if (!AddLine(st, shapes[i], &batches[used - 1])) return false;
    } else {
      AddFill(shapes[i], c, &batches[used - 1]);
    }
  }
  XSetClipRectangles(st.display, st.shapeGc, 0, 0, const_cast<XRectangle*>(&rect), 1, YXBanded);
  for (size_t k = 0; k < used; ++k) {
    if (!batches[k].Empty()) Send(st, rec->xid, colours[k], batches[k], rect);
  }
  ++st.shapeShows;
  st.shapesDrawn += static_cast<unsigned long>(count);
  XFlush(st.display);
  return true;
}

}  // namespace platform::x11
