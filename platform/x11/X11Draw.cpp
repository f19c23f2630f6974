// The server driver: a bitmap for a window's frames is an X Pixmap, and
// the GDI calls on it are requests that the server runs there. Lines go as
// thin lines (width 0), a wide pen's as copies of its thin line moved by
// the offsets of its nib; rectangles as rectangles; polygons as the
// rectangles of the rows of pixels our rules fill (the server's own
// polygons set other pixels at the edges). Xlib gathers consecutive
// requests of one colour into one (a GC per colour and cap), and they go
// out with the frame's copy onto the window: one XCopyArea through a clip
// of the boxes the frame changed, so the window only ever receives whole
// frames, erased and drawn off screen. The window's pixels then live on
// the server too; reading either back is an XGetImage, correct but rare.
//
// The picture must stay the rasteriser's to the pixel. X leaves the pixels
// of thin lines to the server; ours follow platform/draw/PixelRules.h: at
// each step along the major axis the minor coordinate is the ideal line's,
// halves rounded away from the start, as the servers we know walk; a
// server that rounds a half the other way in some octant is sent that
// octant's lines reversed. Which octants are which is found once per connection by
// drawing lines with halves in every octant, short ones of every slope and
// long ones of many, both ways and through a clip, on a pixmap, and
// comparing them with the rasteriser's; a server whose lines match
// neither way in some octant is not given bitmaps, and the raster driver
// draws them as before.
//
// A pen of width w paints its nib at every pixel of the thin line and at
// its end point: the union of the thin line (end point included, CapButt)
// moved by every offset of the nib, of which fewer copies suffice
// (CoverOf). The thin pen leaves the end point out (CapNotLast); one that
// would have to go reversed, or whose coordinates do not fit a request,
// goes as the points our rules set.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

#include "platform/Environment.h"
#include "platform/WindowStore.h"
#include "platform/draw/Driver.h"
#include "platform/draw/PixelRules.h"
#include "platform/draw/RasterDriver.h"
#include "platform/x11/X11State.h"

namespace platform::x11 {
namespace {

using platform::detail::DeviceSurface;
using platform::detail::DrawDriver;
using platform::detail::NibPixels;
using platform::detail::RasterLine;
using platform::detail::Surface;
using platform::detail::Touched;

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


struct ProbeLine {
  int dx, dy;
};

// The probe's lines: every line of every octant up to 8 long, those along
// the axes and the diagonals too; and lines of 9 to 40 with a sample of
// slopes in every octant, since a server's walk may go wrong only after
// many steps.
struct Probe {
  int length;  // longest major run of a line
  int step;    // of the slopes' minor runs, for lines longer than 8
  int cell() const { return 2 * length + 3; }  // lines start at a cell's centre
  int clip() const { return length / 2 + 1; }  // a clipped cell keeps columns within this of its centre
};

std::vector<ProbeLine> ProbeLines(const Probe& probe) {
  std::vector<ProbeLine> lines;
  for (int oct = 0; oct < 8; ++oct) {
    for (int n = probe.length > 8 ? 9 : 1; n <= probe.length; n += probe.length > 8 ? 8 : 1) {
      for (int d = 0; d <= n; d += probe.length > 8 ? probe.step : 1) {
        int dx = oct & 4 ? d : n, dy = oct & 4 ? n : d;
        if (oct & 1) dx = -dx;
        if (oct & 2) dy = -dy;
        lines.push_back({dx, dy});
      }
    }
  }
  return lines;
}

// Draws the probe lines on `pixmap`, a block of cells: the lines as given
// or reversed, unclipped or through a clip (bits 0 and 1 of `block`). Our
// pixels for the same go into `ours`.
void DrawProbe(State& st, Pixmap pixmap, GC gc, const Probe& probe,
               const std::vector<ProbeLine>& lines, int columns, int block, int blockWidth,
               int blockHeight, Surface* ours) {
  const int kProbeLength = probe.length, kProbeCell = probe.cell(), kProbeClip = probe.clip();
  XSetForeground(st.display, gc, 0);
  XSetClipMask(st.display, gc, None);
  XFillRectangle(st.display, pixmap, gc, 0, 0, static_cast<unsigned>(blockWidth),
                 static_cast<unsigned>(blockHeight));
  XSetForeground(st.display, gc, 0xFFFFFF);
  XSetLineAttributes(st.display, gc, 0, LineSolid, CapButt, JoinMiter);
  {
    const bool reversed = block & 1, clipped = block & 2;
    const int bx = 0, by = 0;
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
      RasterLine(line, cx - ox, cy - oy, ex - ox, ey - oy, 1, 0xFFFFFF, nullptr);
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
bool RunProbe(State& st, GC gc, const Probe& probe, bool given[8], bool reversed[8]) {
  const std::vector<ProbeLine> lines = ProbeLines(probe);
  const int kProbeCell = probe.cell();
  const int columns = 16;
  const int rows = static_cast<int>((lines.size() + columns - 1) / columns);
  const int blockWidth = columns * kProbeCell, blockHeight = rows * kProbeCell;
  // A block at a time, so that the check's pixels stay a few megabytes.
  bool others = true;
  for (int block = 0; block < 4; ++block) {
    const Pixmap pixmap =
        XCreatePixmap(st.display, st.root, static_cast<unsigned>(blockWidth),
                      static_cast<unsigned>(blockHeight), static_cast<unsigned>(st.depth));
    Surface ours(blockWidth, blockHeight);
    DrawProbe(st, pixmap, gc, probe, lines, columns, block, blockWidth, blockHeight, &ours);
    ClearError();
    XImage* image = XGetImage(st.display, pixmap, 0, 0, static_cast<unsigned>(blockWidth),
                              static_cast<unsigned>(blockHeight), AllPlanes, ZPixmap);
    XFreePixmap(st.display, pixmap);
    if (!image) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int ox = static_cast<int>(i % columns) * kProbeCell;
      const int oy = static_cast<int>(i / columns) * kProbeCell;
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
    XDestroyImage(image);
  }
  return others;
}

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
  NibPixels(width, &cover.nib);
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

// ---- the surfaces and their GCs ----

// A Pixmap of ours, or the X window a window's surface is shown in.
class XDevice : public DeviceSurface {
 public:
  XDevice(Drawable d, bool ownPixmap) : drawable(d), pixmap(ownPixmap), connection(CurrentConnection()) {}
  ~XDevice() override;
  XDevice(const XDevice&) = delete;
  XDevice& operator=(const XDevice&) = delete;
  bool Usable() const { return Live() && connection == CurrentConnection(); }
  const Drawable drawable;
  const bool pixmap;
  const uint64_t connection;
};

XDevice* DeviceOf(const Surface& s);

XDevice* DeviceOf(const Surface& s) {
  auto* d = dynamic_cast<XDevice*>(s.device.get());
  return d && d->Usable() ? d : nullptr;
}

// A GC per colour and cap style, so that a frame's requests of one pen
// are gathered by Xlib: a few, the least used of which takes a new colour
// when all are in use (opaque faces have a shade each), for the
// connection open now.
struct Gcs {
  static constexpr size_t kMany = 8;
  struct Entry {
    GC gc;
    uint32_t pixel;
    int cap;
    uint64_t used;
  };
  uint64_t connection = 0;
  // In the object itself, not on the heap: like the rest of the back end's
  // state, the GCs of a connection still open at exit stay referenced.
  Entry entries[kMany] = {};
  size_t count = 0;
  uint64_t clock = 0;
  GC copy = nullptr;  // copies between drawables, clipped to their boxes
};

Gcs& TheGcs() {
  static Gcs gcs;
  State& st = Get();
  if (gcs.connection != CurrentConnection()) {
    // GCs of a closed connection went with it (FreeDrawingGcs).
    gcs.count = 0;
    gcs.copy = nullptr;
    gcs.connection = CurrentConnection();
  }
  if (!gcs.copy) {
    XGCValues values{};
    values.graphics_exposures = False;
    gcs.copy = XCreateGC(st.display, st.root, GCGraphicsExposures, &values);
  }
  return gcs;
}

GC GcFor(uint32_t pixel, int cap) {
  Gcs& gcs = TheGcs();
  ++gcs.clock;
  for (size_t i = 0; i < gcs.count; ++i) {
    Gcs::Entry& e = gcs.entries[i];
    if (e.pixel == pixel && e.cap == cap) {
      e.used = gcs.clock;
      return e.gc;
    }
  }
  State& st = Get();
  XGCValues values{};
  values.graphics_exposures = False;
  values.foreground = ServerPixel(st, pixel);
  values.line_width = 0;
  values.cap_style = cap;
  const unsigned long mask = GCGraphicsExposures | GCForeground | GCLineWidth | GCCapStyle;
  if (gcs.count < Gcs::kMany) {
    gcs.entries[gcs.count] =
        Gcs::Entry{XCreateGC(st.display, st.root, mask, &values), pixel, cap, gcs.clock};
    return gcs.entries[gcs.count++].gc;
  }
  Gcs::Entry* least = &gcs.entries[0];
  for (size_t i = 1; i < gcs.count; ++i)
    if (gcs.entries[i].used < least->used) least = &gcs.entries[i];
  XChangeGC(st.display, least->gc, GCForeground | GCCapStyle, &values);
  *least = Gcs::Entry{least->gc, pixel, cap, gcs.clock};
  return least->gc;
}

// The lines of one colour drawn one after another on a Pixmap, sent as one
// request per kind when the colour changes or anything else is done there:
// the same colour painted over itself is the same in any order.
struct LineBatch {
  Drawable drawable = 0;
  uint32_t pixel = 0;
  std::vector<XSegment> notLast;  // the thin pen
  std::vector<XSegment> butt;     // copies of wide lines
  std::vector<XPoint> points;     // first pixels of copies left out, nibs of lines of no length
  bool Empty() const { return notLast.empty() && butt.empty() && points.empty(); }
};

LineBatch& TheBatch() {
  static LineBatch batch;
  return batch;
}

// Sends the batch; every request on a drawable other than a line of the
// batch's colour comes after this.
void SendLines() {
  LineBatch& b = TheBatch();
  if (b.Empty() || !Live()) {
    b.notLast.clear();
    b.butt.clear();
    b.points.clear();
    return;
  }
  Display* d = Get().display;
  if (!b.notLast.empty())
    XDrawSegments(d, b.drawable, GcFor(b.pixel, CapNotLast), b.notLast.data(),
                  static_cast<int>(b.notLast.size()));
  if (!b.butt.empty())
    XDrawSegments(d, b.drawable, GcFor(b.pixel, CapButt), b.butt.data(),
                  static_cast<int>(b.butt.size()));
  if (!b.points.empty())
    XDrawPoints(d, b.drawable, GcFor(b.pixel, CapButt), b.points.data(),
                static_cast<int>(b.points.size()), CoordModeOrigin);
  b.notLast.clear();
  b.butt.clear();
  b.points.clear();
}

// The batch for lines of `pixel` on `drawable`, sending what it held for
// another.
LineBatch& BatchFor(Drawable drawable, uint32_t pixel) {
  LineBatch& b = TheBatch();
  if (b.drawable != drawable || b.pixel != pixel) {
    SendLines();
    b.drawable = drawable;
    b.pixel = pixel;
  }
  return b;
}

XDevice::~XDevice() {
  // Lines not sent to a Pixmap that goes are nobody's.
  LineBatch& b = TheBatch();
  if (b.drawable == drawable) {
    SendLines();
    b.drawable = 0;
  }
  if (pixmap && Usable()) XFreePixmap(Get().display, drawable);
}

XSegment Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return XSegment{static_cast<short>(x0), static_cast<short>(y0), static_cast<short>(x1),
                  static_cast<short>(y1)};
}

RECT ClipTo(const Surface& s, int64_t l, int64_t t, int64_t r, int64_t b) {
  return RECT{static_cast<LONG>(std::max<int64_t>(l, 0)), static_cast<LONG>(std::max<int64_t>(t, 0)),
              static_cast<LONG>(std::min<int64_t>(r, s.width)),
              static_cast<LONG>(std::min<int64_t>(b, s.height))};
}

bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// ---- the driver's calls ----

// The points our rules set for a line, for a line the server cannot draw
// as ours.
void LineAsPoints(Drawable d, const RECT& box, int x0, int y0, int x1, int y1, int width,
                  uint32_t pixel) {
  thread_local std::vector<XPoint> points;
  points.clear();
  if (width <= 1) {
    // The thin pen's pixels are the steps of the walk itself: step i of n
    // along the major axis, the minor coordinate the ideal line's rounded,
    // halves away from the start (StepOffset); the end point left out.
    // Only the steps within the box are taken.
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1, delta = xMajor ? dy : dx;
    const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const int64_t lo = xMajor ? box.left : box.top, hi = (xMajor ? box.right : box.bottom) - 1;
    const int64_t minorLo = xMajor ? box.top : box.left;
    const int64_t minorHi = (xMajor ? box.bottom : box.right) - 1;
    int64_t first = step > 0 ? lo - major0 : major0 - hi, last = step > 0 ? hi - major0 : major0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, n - 1);
    for (int64_t i = first; i <= last; ++i) {
      const int64_t minor = minor0 + platform::detail::StepOffset(i, delta, n);
      const int64_t major = major0 + i * step;
      if (minor < minorLo || minor > minorHi) continue;
      const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
      points.push_back(XPoint{static_cast<short>(x), static_cast<short>(y)});
    }
    if (!points.empty())
      XDrawPoints(Get().display, d, GcFor(pixel, CapButt), points.data(),
                  static_cast<int>(points.size()), CoordModeOrigin);
    return;
  }
  Surface scratch(box.right - box.left, box.bottom - box.top);
  RasterLine(scratch, x0 - box.left, y0 - box.top, x1 - box.left, y1 - box.top, width, 1,
             nullptr);
  for (int y = 0; y < scratch.height; ++y)
    for (int x = 0; x < scratch.width; ++x)
      if (scratch.Row(y)[x])
        points.push_back(XPoint{static_cast<short>(box.left + x), static_cast<short>(box.top + y)});
  if (!points.empty())
    XDrawPoints(Get().display, d, GcFor(pixel, CapButt), points.data(),
                static_cast<int>(points.size()), CoordModeOrigin);
}

void Line(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel, Touched* touched) {
  XDevice* dev = DeviceOf(s);
  if (!dev) return;
  State& st = Get();
  width = std::max(width, 1);
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  // The thin pen sets nothing on a line of no length.
  if (width == 1 && dx == 0 && dy == 0) return;
  int lo = 0, hi = 0;
  platform::detail::NibBounds(width, &lo, &hi);
  const RECT box = ClipTo(s, std::min(x0, x1) + int64_t{lo}, std::min(y0, y1) + int64_t{lo},
                          std::max(x0, x1) + int64_t{hi} + 1, std::max(y0, y1) + int64_t{hi} + 1);
  if (Empty(box)) return;
  const bool reverse = HasHalves(dx, dy) && st.lineReversed[Octant(dx, dy)];
  const bool fits = Fits(x0 + int64_t{lo}) && Fits(y0 + int64_t{lo}) && Fits(x1 + int64_t{hi}) &&
                    Fits(y1 + int64_t{hi}) && Fits(x0 + int64_t{hi}) && Fits(y0 + int64_t{hi}) &&
                    Fits(x1 + int64_t{lo}) && Fits(y1 + int64_t{lo});
  if (!fits || (width == 1 && reverse)) {
    SendLines();
    LineAsPoints(dev->drawable, box, x0, y0, x1, y1, width, pixel);
  } else {
    LineBatch& b = BatchFor(dev->drawable, pixel);
    if (width == 1) {
      b.notLast.push_back(Segment(x0, y0, x1, y1));
    } else {
      const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
      const Cover& cover = CoverOf(width, dx > 0 ? 1 : dx < 0 ? -1 : 0,
                                   dy > 0 ? 1 : dy < 0 ? -1 : 0, adx > ady, ady > adx);
      if (dx == 0 && dy == 0) {
        for (const POINT& o : cover.nib)
          b.points.push_back(XPoint{static_cast<short>(x0 + o.x), static_cast<short>(y0 + o.y)});
      } else {
        for (const POINT& o : cover.lines) {
          b.butt.push_back(reverse ? Segment(x1 + o.x, y1 + o.y, x0 + o.x, y0 + o.y)
                                   : Segment(x0 + o.x, y0 + o.y, x1 + o.x, y1 + o.y));
        }
        for (const POINT& o : cover.points)
          b.points.push_back(XPoint{static_cast<short>(x0 + o.x), static_cast<short>(y0 + o.y)});
      }
    }
    // What is drawn on a window is seen at once.
    if (!dev->pixmap) SendLines();
  }
  platform::detail::NoteLineChanges(s, box, x0, y0, x1, y1, width);
  if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
}

void FillRect(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
              Touched* touched) {
  XDevice* dev = DeviceOf(s);
  if (!dev) return;
  SendLines();
  const RECT box = ClipTo(s, left, top, right, bottom);
  if (Empty(box)) return;
  XFillRectangle(Get().display, dev->drawable, GcFor(pixel, CapButt), box.left, box.top,
                 static_cast<unsigned>(box.right - box.left),
                 static_cast<unsigned>(box.bottom - box.top));
  s.Wrote(box);
  if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
}

void Polygon(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
             Touched* touched) {
  XDevice* dev = DeviceOf(s);
  if (!dev || count < 3) return;
  SendLines();
  thread_local std::vector<XRectangle> rects;
  rects.clear();
  constexpr int kRows = platform::detail::Damage::kBandRows;
  platform::detail::Damage& damage = s.changes.damage;
  int band = -1, bandLeft = 0, bandRight = 0;
  RECT box{s.width, s.height, 0, 0};
  auto endBand = [&] {
    if (band >= 0 && bandRight > bandLeft) damage.AddToBand(band, bandLeft, bandRight, s.height);
  };
  platform::detail::PolygonSpans(points, count, winding, s.width, s.height, [&](int y, int a, int b) {
    if (y / kRows != band) {
      endBand();
      band = y / kRows;
      bandLeft = a;
      bandRight = b;
    }
    bandLeft = std::min(bandLeft, a);
    bandRight = std::max(bandRight, b);
    box = RECT{std::min<LONG>(box.left, a), std::min<LONG>(box.top, y),
               std::max<LONG>(box.right, b), std::max<LONG>(box.bottom, y + 1)};
    // A row's span goes on the rectangle of the row above where it
    // repeats it, as the rows of a rectangle's sides do.
    for (size_t k = rects.size(); k-- > 0;) {
      XRectangle& r = rects[k];
      if (r.y + r.height < y) break;
      if (r.y + r.height == y && r.x == a && r.width == b - a) {
        ++r.height;
        return;
      }
    }
    rects.push_back(XRectangle{static_cast<short>(a), static_cast<short>(y),
                               static_cast<unsigned short>(b - a), 1});
  });
  endBand();
  if (rects.empty()) return;
  XFillRectangles(Get().display, dev->drawable, GcFor(pixel, CapButt), rects.data(),
                  static_cast<int>(rects.size()));
  s.blank = false;
  s.changes.copyOf = 0;
  damage.AddBox(box);
  if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
}

// The rectangle of a transfer within both surfaces, as dest's; empty
// when none of it is.
RECT TransferRect(const Surface& dest, int x, int y, int width, int height, const Surface& source,
                  int sourceX, int sourceY, int* sx, int* sy) {
  int64_t dx0 = x, dy0 = y, sx0 = sourceX, sy0 = sourceY, w = width, h = height;
  auto clip = [](int64_t& a, int64_t& b, int64_t& len, int64_t limitA, int64_t limitB) {
    if (a < 0) { b -= a; len += a; a = 0; }
    if (b < 0) { a -= b; len += b; b = 0; }
    len = std::min(len, limitA - a);
    len = std::min(len, limitB - b);
  };
  clip(sx0, dx0, w, source.width, dest.width);
  clip(sy0, dy0, h, source.height, dest.height);
  if (w <= 0 || h <= 0) return RECT{0, 0, 0, 0};
  *sx = static_cast<int>(sx0);
  *sy = static_cast<int>(sy0);
  return RECT{static_cast<LONG>(dx0), static_cast<LONG>(dy0), static_cast<LONG>(dx0 + w),
              static_cast<LONG>(dy0 + h)};
}

void Blit(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
          int sourceY, Touched* touched) {
  XDevice* dev = DeviceOf(dest);
  if (!dev || width <= 0 || height <= 0) return;
  SendLines();
  State& st = Get();
  int sx = 0, sy = 0;
  const RECT r = TransferRect(dest, x, y, width, height, source, sourceX, sourceY, &sx, &sy);
  if (Empty(r)) return;
  const unsigned w = static_cast<unsigned>(r.right - r.left), h = static_cast<unsigned>(r.bottom - r.top);
  if (XDevice* from = DeviceOf(source)) {
    XCopyArea(st.display, from->drawable, dev->drawable, TheGcs().copy, sx, sy, w, h, r.left, r.top);
  } else {
    // Our own pixels go up as an image of the source's memory.
    XImage* image = XCreateImage(st.display, st.visual, static_cast<unsigned>(st.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(source.pixels.data()),
                                 static_cast<unsigned>(source.width),
                                 static_cast<unsigned>(source.height), 32, source.width * 4);
    if (!image) return;
    XPutImage(st.display, dev->drawable, TheGcs().copy, image, sx, sy, r.left, r.top, w, h);
    image->data = nullptr;
    XDestroyImage(image);
  }
  dest.Wrote(r);
  if (touched) touched->AddRect(r.left, r.top, r.right, r.bottom);
}

void SetPixel(Surface& s, int x, int y, uint32_t pixel) {
  XDevice* dev = DeviceOf(s);
  if (!dev) return;
  SendLines();
  XDrawPoint(Get().display, dev->drawable, GcFor(pixel, CapButt), x, y);
  s.Wrote(RECT{x, y, x + 1, y + 1});
}

uint32_t GetPixel(Surface& s, int x, int y) {
  XDevice* dev = DeviceOf(s);
  if (!dev) return 0;
  SendLines();
  XImage* image = XGetImage(Get().display, dev->drawable, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const uint32_t p = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0x00FFFFFFu;
  XDestroyImage(image);
  return p;
}

void ReadBack(Surface& s) {
  XDevice* dev = DeviceOf(s);
  if (!dev || s.width <= 0 || s.height <= 0) return;
  SendLines();
  ClearError();
  XImage* image = XGetImage(Get().display, dev->drawable, 0, 0, static_cast<unsigned>(s.width),
                            static_cast<unsigned>(s.height), AllPlanes, ZPixmap);
  if (!image) return;
  for (int y = 0; y < s.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        image->data + static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line));
    uint32_t* to = s.Row(y);
    // The byte above the colour is padding that a server may fill.
    for (int x = 0; x < s.width; ++x) to[x] = row[x] & 0x00FFFFFFu;
  }
  XDestroyImage(image);
  s.blank = false;
}

const DrawDriver& ServerDriver();

bool BlitOut(HWND window, Surface& dest, int x, int y, int width, int height, Surface& source,
             int sourceX, int sourceY) {
  State& st = Get();
  XDevice* from = DeviceOf(source);
  XWindowRecord* rec = Find(window);
  if (!from || !from->pixmap || !rec || !rec->xid || !rec->mapped || rec->dialog) return false;
  SendLines();
  if (!DeviceOf(dest)) {
    // From now on the window's pixels are those the server shows.
    dest.device = std::make_shared<XDevice>(rec->xid, false);
    dest.driver = &ServerDriver();
  }
  Touched boxes;
  if (!platform::detail::PlanCopy(dest, x, y, width, height, source, sourceX, sourceY, &boxes))
    return true;
  thread_local std::vector<XRectangle> rects;
  rects.clear();
  const RECT& a = boxes.box;
  for (const RECT& b : boxes.bands) {
    // Rows that start and end on 16 bytes are copied by the server's wide
    // moves alone, not a pixel at a time at either end: worth the few
    // pixels more, which share the same cache lines anyway. Spans of a
    // band lie far enough apart not to meet for it.
    const LONG left = std::max<LONG>(a.left, b.left & ~LONG{3});
    const LONG right = std::min<LONG>(a.right, (b.right + 3) & ~LONG{3});
    rects.push_back(XRectangle{static_cast<short>(left), static_cast<short>(b.top),
                               static_cast<unsigned short>(right - left),
                               static_cast<unsigned short>(b.bottom - b.top)});
  }
  if (rects.empty()) return true;
  const GC gc = TheGcs().copy;
  const int dx = x - sourceX, dy = y - sourceY;
  const bool clipped = rects.size() > 1;
  if (clipped) XSetClipRectangles(st.display, gc, 0, 0, rects.data(), static_cast<int>(rects.size()), ClipOrder(rects));
  XCopyArea(st.display, from->drawable, rec->xid, gc, a.left - dx, a.top - dy,
            static_cast<unsigned>(a.right - a.left), static_cast<unsigned>(a.bottom - a.top), a.left,
            a.top);
  if (clipped) XSetClipMask(st.display, gc, None);
  ++st.stats.serverCopies;
  Flush();
  return true;
}

const DrawDriver& ServerDriver() {
  static const DrawDriver driver = [] {
    DrawDriver d;
    d.name = "x11";
    d.line = Line;
    d.fillRect = FillRect;
    d.polygon = Polygon;
    d.blit = Blit;
    d.setPixel = SetPixel;
    d.getPixel = GetPixel;
    d.readBack = ReadBack;
    d.blitOut = BlitOut;
    return d;
  }();
  return driver;
}

}  // namespace

void FreeDrawingGcs() {
  Gcs& gcs = TheGcs();
  // Lines not yet sent go with the connection.
  LineBatch& b = TheBatch();
  b.notLast.clear();
  b.butt.clear();
  b.points.clear();
  b.drawable = 0;
  for (size_t i = 0; i < gcs.count; ++i) XFreeGC(Get().display, gcs.entries[i].gc);
  if (gcs.copy) XFreeGC(Get().display, gcs.copy);
  gcs.count = 0;
  gcs.copy = nullptr;
}

bool ServerDrawsOurPixels() {
  State& st = Get();
  if (!Live()) return false;
  if (st.lineCheck == 0) {
    st.lineCheck = -1;
    if (!st.directPixels) return false;
    XGCValues values{};
    values.graphics_exposures = False;
    const GC gc = XCreateGC(st.display, st.root, GCGraphicsExposures, &values);
    bool given[8], reversed[8];
    std::fill(given, given + 8, true);
    std::fill(reversed, reversed + 8, true);
    const bool ok = RunProbe(st, gc, Probe{8, 1}, given, reversed) &&
                    RunProbe(st, gc, Probe{33, 8}, given, reversed);
    XFreeGC(st.display, gc);
    if (!ok) return false;
    for (int oct = 0; oct < 8; ++oct) {
      if (!given[oct] && !reversed[oct]) return false;
      st.lineReversed[oct] = !given[oct];
    }
    st.lineCheck = 1;
  }
  return st.lineCheck > 0;
}

bool AdoptBitmap(HWND window, Surface* bitmap) {
  State& st = Get();
  XWindowRecord* rec = Find(window);
  if (platform::detail::RasterDrawingOnly() || !rec || !rec->xid || rec->dialog ||
      bitmap->width > 32767 || bitmap->height > 32767 || !ServerDrawsOurPixels())
    return false;
  const Pixmap pixmap =
      XCreatePixmap(st.display, rec->xid, static_cast<unsigned>(bitmap->width),
                    static_cast<unsigned>(bitmap->height), static_cast<unsigned>(st.depth));
  if (!pixmap) return false;
  // A new bitmap is black, as ours are; a new Pixmap holds anything.
  XFillRectangle(st.display, pixmap, GcFor(0, CapButt), 0, 0, static_cast<unsigned>(bitmap->width),
                 static_cast<unsigned>(bitmap->height));
  bitmap->device = std::make_shared<XDevice>(pixmap, true);
  bitmap->driver = &ServerDriver();
  return true;
}

}  // namespace platform::x11
