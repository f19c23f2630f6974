// The pixel rules of platform/draw/PixelRules.h, one pixel array at a time.
//
// Painting a frame runs through here dozens of times, so nothing below
// allocates once its scratch buffers have grown to the largest primitive
// seen, and each primitive's box is worked out once rather than per pixel.
// The rules touch only the surface they are given, so their scratch (here
// and in Transfer.cpp) is per thread: threads may draw on surfaces of
// their own at once.
//
// Sections: spans, rectangles, lines and nibs, polygons.
#include "platform/draw/PixelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::detail {

// ---- spans ----

namespace {

// floor(a / b) for b > 0. Wide division is a library call many times
// slower than the machine's, so it is kept for the operands that need it.
__int128 FloorDiv(__int128 a, __int128 b) {
  if (a >= INT64_MIN && a <= INT64_MAX && b <= INT64_MAX) {
    const int64_t a64 = static_cast<int64_t>(a), b64 = static_cast<int64_t>(b);
    int64_t q = a64 / b64;
    if ((a64 % b64 != 0) && (a64 < 0)) --q;
    return q;
  }
  __int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

// Spans shorter than this are set pixel by pixel; a library call costs more.
constexpr size_t kShortSpan = 24;
// Longer spans of a colour whose four bytes differ are copied from a row of
// that colour, in pieces of at most this many pixels, which stays in the
// first-level cache.
constexpr size_t kPatternPixels = 2048;

// The row that long spans are copied from. It is filled lazily, only as far
// as the longest span of the current colour needed, so that a new brush
// colour per polygon costs little.
struct Pattern {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kPatternPixels);
  uint32_t colour = 0;
  size_t valid = 0;

  const uint32_t* For(uint32_t pixel, size_t n) {
    if (pixel != colour) {
      colour = pixel;
      valid = 0;
    }
    if (valid < n) {
      std::fill_n(pixels.data() + valid, n - valid, pixel);
      valid = n;
    }
    return pixels.data();
  }
};

Pattern& ThePattern() {
  thread_local Pattern pattern;
  return pattern;
}

}  // namespace

// Sets the n pixels from p on. A library memset or memcpy writes a long
// row several times faster than a loop of 32-bit stores.
void FillSpan(uint32_t* p, size_t n, uint32_t pixel) {
  if (n < kShortSpan) {
    for (size_t i = 0; i < n; ++i) p[i] = pixel;
    return;
  }
  const uint32_t byte = pixel & 0xFF;
  if (pixel == byte * 0x01010101u) {
    std::memset(p, static_cast<int>(byte), n * sizeof(uint32_t));
    return;
  }
  Pattern& pattern = ThePattern();
  // The piece size is read from the pattern rather than from the constant:
  // a memcpy of a known small bound would be inlined as a string move,
  // which is much slower than the library's on long rows.
  const size_t limit = pattern.pixels.size();
  while (n > 0) {
    const size_t piece = std::min(n, limit);
    std::memcpy(p, pattern.For(pixel, piece), piece * sizeof(uint32_t));
    p += piece;
    n -= piece;
  }
}

// ---- rectangles ----

RECT FillRectPixels(Surface& s, int left, int top, int right, int bottom, uint32_t pixel) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (right <= left || bottom <= top) return RECT{0, 0, 0, 0};
  const size_t n = static_cast<size_t>(right - left);
  if (left == 0 && right == s.width) {
    // Whole rows are one block of memory.
    FillSpan(s.Row(top), n * static_cast<size_t>(bottom - top), pixel);
  } else {
    for (int y = top; y < bottom; ++y) FillSpan(s.Row(y) + left, n, pixel);
  }
  return RECT{left, top, right, bottom};
}

// ---- lines and nibs ----

namespace {

struct Nib {
  int width = 0;
  std::vector<POINT> offsets;
  int lo = 0, hi = 0;  // smallest and largest offset in x or y
  int reach = 0;       // largest |offset|
};

void MakeNib(int width, Nib* nib) {
  nib->width = width;
  nib->offsets.clear();
  nib->lo = nib->hi = nib->reach = 0;
  if (width <= 1) {
    nib->offsets.push_back({0, 0});
    return;
  }
  const bool even = width % 2 == 0;
  nib->lo = even ? -width / 2 : -(width - 1) / 2;
  nib->hi = even ? width / 2 - 1 : (width - 1) / 2;
  const double r2 = (width / 2.0) * (width / 2.0);
  for (int oy = nib->lo; oy <= nib->hi; ++oy) {
    for (int ox = nib->lo; ox <= nib->hi; ++ox) {
      const double cx = even ? ox + 0.5 : ox;
      const double cy = even ? oy + 0.5 : oy;
      if (cx * cx + cy * cy <= r2 + 1e-9) nib->offsets.push_back({ox, oy});
    }
  }
  nib->reach = std::max(-nib->lo, nib->hi);
}

// The nibs of the one- and two-pixel pens the saver draws with are made
// once; any other width is made when it is first asked for and kept until
// another width is.
const Nib& NibOf(int width) {
  static const Nib thin = [] {
    Nib n;
    MakeNib(1, &n);
    return n;
  }();
  static const Nib two = [] {
    Nib n;
    MakeNib(2, &n);
    return n;
  }();
  thread_local Nib other;
  if (width <= 1) return thin;
  if (width == 2) return two;
  if (other.width != width) MakeNib(width, &other);
  return other;
}

// The offsets of a nib's pixels within the pixel array of a surface, kept
// for the nib and surface width they were worked out for.
struct NibIndex {
  const Nib* nib = nullptr;
  int nibWidth = 0;
  int stride = 0;
  std::vector<ptrdiff_t> offsets;
};

const std::vector<ptrdiff_t>& IndexOf(const Nib& nib, int stride) {
  thread_local NibIndex index;
  if (index.nib != &nib || index.nibWidth != nib.width || index.stride != stride) {
    index.nib = &nib;
    index.nibWidth = nib.width;
    index.stride = stride;
    index.offsets.clear();
    for (const POINT& o : nib.offsets)
      index.offsets.push_back(static_cast<ptrdiff_t>(o.y) * stride + o.x);
  }
  return index.offsets;
}

// Paints the part of the nib centred on (x, y) that lies on the surface.
void StampClipped(Surface& s, const Nib& nib, int64_t x, int64_t y, uint32_t pixel) {
  for (const POINT& o : nib.offsets) {
    const int64_t px = x + o.x, py = y + o.y;
    if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
    s.Row(static_cast<int>(py))[px] = pixel;
  }
}

// The walk of a line: step i is at major coordinate major0 + i majorStep
// and minor coordinate minor0 + q, where q = floor((2 i d + n - [d < 0]) / 2n)
// is carried from step to step as quotient and remainder (0 <= r < den = 2n).
struct LineWalk {
  int64_t major0 = 0, majorStep = 0, minor0 = 0;
  int64_t q = 0, r = 0, den = 0, stepQ = 0, stepR = 0;

  void Step() {
    // The carry is taken without a branch: for most slopes it follows no
    // pattern that a predictor could learn.
    r += stepR;
    const int64_t carry = r >= den;
    q += stepQ + carry;
    r -= den & -carry;
  }
};

// Paints the steps i .. stop of a walk whose nib lies wholly inside the
// surface along the major axis, for as long as it does along the minor one
// too (its minor offset q within [qLo, qHi]); returns the step after the
// last one painted. Everything it reads is in locals and the nibs of the
// saver's two pens are written out, which makes this loop several times
// faster than the general one.
template <int kWidth>
int64_t PaintInside(LineWalk& walk, int64_t i, int64_t stop, int64_t qLo, int64_t qHi,
                    uint32_t* pixels, ptrdiff_t at, ptrdiff_t majorStride, ptrdiff_t minorStride,
                    ptrdiff_t rowStride, const ptrdiff_t* offsets, size_t offsetCount,
                    uint32_t pixel) {
  int64_t q = walk.q, r = walk.r;
  const int64_t den = walk.den, stepQ = walk.stepQ, stepR = walk.stepR;
  // The index moves by one of two strides, chosen by the carry with a mask
  // rather than a multiplication.
  const ptrdiff_t baseStride = majorStride + stepQ * minorStride;
  for (; i <= stop && q >= qLo && q <= qHi; ++i) {
    if (kWidth == 1) {
      pixels[at] = pixel;
    } else if (kWidth == 2) {
      // The 2 x 2 nib with the line pixel at its bottom right.
      pixels[at] = pixel;
      pixels[at - 1] = pixel;
      pixels[at - rowStride] = pixel;
      pixels[at - rowStride - 1] = pixel;
    } else {
      for (size_t k = 0; k < offsetCount; ++k) pixels[at + offsets[k]] = pixel;
    }
    r += stepR;
    const int64_t carry = r >= den;
    q += stepQ + carry;
    r -= den & -carry;
    // An index rather than a pointer: after the last pixel it may point off
    // the surface, which a pointer must not.
    at += baseStride + (minorStride & -carry);
  }
  walk.q = q;
  walk.r = r;
  return i;
}

}  // namespace

int64_t StepOffset(int64_t i, int64_t d, int64_t n) {
  if (n <= 0) return 0;
  return static_cast<int64_t>(FloorDiv(__int128{2} * i * d + n - (d < 0 ? 1 : 0), __int128{2} * n));
}

void NibBounds(int width, int* lo, int* hi) {
  const Nib& nib = NibOf(width);
  *lo = nib.lo;
  *hi = nib.hi;
}

void NibPixels(int width, std::vector<POINT>* offsets) {
  *offsets = NibOf(width).offsets;
}

RECT LinePixels(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel) {
  const Nib& nib = NibOf(width);
  const bool wide = width > 1;
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const int64_t n = std::max(adx, ady);
  // The walk runs along the major axis over the steps whose major
  // coordinate can reach the surface (widened by the nib).
  const bool xMajor = adx >= ady;
  LineWalk walk;
  walk.major0 = xMajor ? x0 : y0;
  walk.majorStep = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  walk.minor0 = xMajor ? y0 : x0;
  const int64_t minorDelta = xMajor ? dy : dx;
  const int64_t extent = xMajor ? s.width : s.height;
  const int64_t minorExtent = xMajor ? s.height : s.width;
  const int64_t last = wide ? n : n - 1;  // wide pens include the end point
  if (last < 0) return RECT{0, 0, 0, 0};
  // The steps whose centre lies in [lo, hi] along the major axis.
  auto steps = [&](int64_t lo, int64_t hi, int64_t* from, int64_t* to) {
    *from = 0;
    *to = last;
    if (walk.majorStep > 0) {
      *from = std::max<int64_t>(*from, lo - walk.major0);
      *to = std::min<int64_t>(*to, hi - walk.major0);
    } else {
      *from = std::max<int64_t>(*from, walk.major0 - hi);
      *to = std::min<int64_t>(*to, walk.major0 - lo);
    }
  };
  // Steps whose nib can reach the surface, and those whose nib lies wholly
  // inside it, along the major axis.
  int64_t first, stop, insideFirst, insideStop;
  steps(-nib.reach, extent - 1 + nib.reach, &first, &stop);
  steps(-nib.lo, extent - 1 - nib.hi, &insideFirst, &insideStop);
  if (first > stop) return RECT{0, 0, 0, 0};
  const int64_t minorLo = -nib.reach, minorHi = minorExtent - 1 + nib.reach;
  // The same along the minor axis, as bounds on q.
  const int64_t qLo = -nib.lo - walk.minor0, qHi = minorExtent - 1 - nib.hi - walk.minor0;
  // The minor offset of step i is round(i d / n), halves away from the
  // start, that is floor((2 i d + n) / 2n) for d >= 0 and
  // floor((2 i d + n - 1) / 2n) for d < 0. It is worked out exactly once
  // for the first step and then carried along.
  walk.den = 2 * std::max<int64_t>(n, 1);
  const __int128 num0 = __int128{2} * first * minorDelta + n - (minorDelta < 0 ? 1 : 0);
  walk.q = static_cast<int64_t>(FloorDiv(num0, walk.den));
  walk.r = static_cast<int64_t>(num0 - __int128{walk.q} * walk.den);
  const int64_t step = 2 * minorDelta;  // |step| <= den
  walk.stepQ = step >= 0 ? 0 : -1;
  walk.stepR = step - walk.stepQ * walk.den;

  const std::vector<ptrdiff_t>& index = IndexOf(nib, s.width);
  uint32_t* const pixels = s.pixels.data();
  const ptrdiff_t rowStride = s.width;
  const ptrdiff_t majorStride = walk.majorStep * (xMajor ? 1 : rowStride);
  const ptrdiff_t minorStride = xMajor ? rowStride : 1;
  // Both coordinates move monotonically, so the first and the last nib
  // centre painted bound all the others.
  int64_t paintedFirst = -1, paintedLast = -1;
  int64_t i = first;
  while (i <= stop) {
    const int64_t minor = walk.minor0 + walk.q;
    if (i >= insideFirst && i <= insideStop && walk.q >= qLo && walk.q <= qHi) {
      const int64_t major = walk.major0 + i * walk.majorStep;
      const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
      const ptrdiff_t at = static_cast<ptrdiff_t>(y * rowStride + x);
      const int64_t begin = i;
      if (width <= 1) {
        i = PaintInside<1>(walk, i, insideStop, qLo, qHi, pixels, at, majorStride, minorStride,
                           rowStride, nullptr, 0, pixel);
      } else if (width == 2) {
        i = PaintInside<2>(walk, i, insideStop, qLo, qHi, pixels, at, majorStride, minorStride,
                           rowStride, nullptr, 0, pixel);
      } else {
        i = PaintInside<0>(walk, i, insideStop, qLo, qHi, pixels, at, majorStride, minorStride,
                           rowStride, index.data(), index.size(), pixel);
      }
      if (paintedFirst < 0) paintedFirst = begin;
      paintedLast = i - 1;
      continue;
    }
    if (minor >= minorLo && minor <= minorHi) {
      const int64_t major = walk.major0 + i * walk.majorStep;
      StampClipped(s, nib, xMajor ? major : minor, xMajor ? minor : major, pixel);
      if (paintedFirst < 0) paintedFirst = i;
      paintedLast = i;
    }
    walk.Step();
    ++i;
  }
  if (paintedFirst < 0) return RECT{0, 0, 0, 0};
  // The centres of the first and last steps painted, worked out afresh.
  auto centreOf = [&](int64_t k, int64_t* x, int64_t* y) {
    const int64_t major = walk.major0 + k * walk.majorStep;
    const int64_t minor = walk.minor0 + StepOffset(k, minorDelta, n);
    *x = xMajor ? major : minor;
    *y = xMajor ? minor : major;
  };
  int64_t firstX, firstY, lastX, lastY;
  centreOf(paintedFirst, &firstX, &firstY);
  centreOf(paintedLast, &lastX, &lastY);
  const int64_t left = std::max<int64_t>(std::min(firstX, lastX) + nib.lo, 0);
  const int64_t top = std::max<int64_t>(std::min(firstY, lastY) + nib.lo, 0);
  const int64_t right = std::min<int64_t>(std::max(firstX, lastX) + nib.hi + 1, s.width);
  const int64_t bottom = std::min<int64_t>(std::max(firstY, lastY) + nib.hi + 1, s.height);
  return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
              static_cast<LONG>(bottom)};
}

// ---- polygons ----
//
// Each edge is walked down the rows it crosses as an exact rational: the
// first pixel whose centre lies at or right of the crossing in row y is
// ceil(x(y) - 1/2) with x(y) = xa + (y + 1/2 - ya) (xb - xa) / (yb - ya),
// carried from row to row as quotient and remainder, so that no rounding
// can move a pixel and no row costs a division.

namespace {

struct Edge {
  int64_t startRow = 0, endRow = 0;  // the rows [startRow, endRow) it crosses
  int64_t x = 0;                     // the column of its upper end point
  int64_t q = 0, r = 0;              // column offset and remainder, 0 <= r < den
  int64_t den = 0, stepQ = 0, stepR = 0;
  int dir = 0;  // +1 when the polygon runs down it, -1 up

  int64_t Column() const { return x + q; }
  void Step() {
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
  }
};

struct Crossing {
  int64_t column;
  int dir;
};

struct PolygonScratch {
  std::vector<Edge> edges;
  std::vector<Edge*> active;
  std::vector<Crossing> crossings;
};

PolygonScratch& ThePolygonScratch() {
  thread_local PolygonScratch scratch;
  return scratch;
}

// An edge from a to b with a above b, positioned at row `row`.
Edge MakeEdge(const POINT& a, const POINT& b, int dir, int64_t row) {
  Edge e;
  e.startRow = a.y;
  e.endRow = b.y;
  e.dir = dir;
  e.x = a.x;
  const int64_t d = int64_t{b.y} - a.y;  // > 0
  const int64_t w = int64_t{b.x} - a.x;
  // Column offset at row y: floor((2 (y - ya) + 1) w - d + 2d - 1) / 2d).
  e.den = 2 * d;
  const __int128 num = (__int128{2} * (row - a.y) + 1) * w + d - 1;
  e.q = static_cast<int64_t>(FloorDiv(num, e.den));
  e.r = static_cast<int64_t>(num - __int128{e.q} * e.den);
  const int64_t step = 2 * w;  // per row
  e.stepQ = static_cast<int64_t>(FloorDiv(step, e.den));
  e.stepR = step - e.stepQ * e.den;
  return e;
}

// Walks the pixels a polygon fills within a width x height surface: span(y,
// a, b) for each span of row y in column order, then rowEnd(y).
template <class Span, class RowEnd>
void WalkPolygon(const POINT* points, int count, bool winding, int width, int height, Span&& span,
                 RowEnd&& rowEnd) {
  if (count < 3) return;
  int64_t minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min<int64_t>(minY, points[i].y);
    maxY = std::max<int64_t>(maxY, points[i].y);
  }
  const int64_t rowFirst = std::max<int64_t>(minY, 0);
  const int64_t rowLast = std::min<int64_t>(maxY - 1, height - 1);
  if (rowFirst > rowLast) return;

  PolygonScratch& sc = ThePolygonScratch();
  sc.edges.clear();
  for (int i = 0; i < count; ++i) {
    const POINT& p = points[i];
    const POINT& q = points[(i + 1) % count];
    if (p.y == q.y) continue;  // crosses no pixel centre's row
    const bool down = q.y > p.y;
    const POINT& top = down ? p : q;
    const POINT& bottom = down ? q : p;
    if (bottom.y <= rowFirst || top.y > rowLast) continue;
    sc.edges.push_back(MakeEdge(top, bottom, down ? 1 : -1, std::max<int64_t>(top.y, rowFirst)));
  }
  std::sort(sc.edges.begin(), sc.edges.end(),
            [](const Edge& a, const Edge& b) { return a.startRow < b.startRow; });

  sc.active.clear();
  size_t next = 0;
  for (int64_t y = rowFirst; y <= rowLast; ++y) {
    while (next < sc.edges.size() && sc.edges[next].startRow <= y)
      sc.active.push_back(&sc.edges[next++]);
    // Crossings in column order. Ties need no order: the span between two
    // equal columns is empty, and the winding number beyond them is the
    // same either way.
    sc.crossings.clear();
    for (const Edge* e : sc.active) {
      Crossing c{e->Column(), e->dir};
      size_t k = sc.crossings.size();
      sc.crossings.push_back(c);
      while (k > 0 && sc.crossings[k - 1].column > c.column) {
        sc.crossings[k] = sc.crossings[k - 1];
        --k;
      }
      sc.crossings[k] = c;
    }
    int wind = 0;
    for (size_t k = 0; k + 1 < sc.crossings.size(); ++k) {
      wind += sc.crossings[k].dir;
      const bool inside = winding ? wind != 0 : (k % 2 == 0);
      if (!inside) continue;
      // Pixels whose centres lie in [crossing k, crossing k + 1).
      const int64_t a = std::max<int64_t>(sc.crossings[k].column, 0);
      const int64_t b = std::min<int64_t>(sc.crossings[k + 1].column, width);
      if (b > a) span(y, a, b);
    }
    rowEnd(y, rowLast);
    // Step the edges to the next row and drop those that end here.
    size_t kept = 0;
    for (Edge* e : sc.active) {
      if (e->endRow <= y + 1) continue;
      e->Step();
      sc.active[kept++] = e;
    }
    sc.active.resize(kept);
  }
}

}  // namespace

void PolygonSpans(const POINT* points, int count, bool winding, int width, int height,
                  const std::function<void(int y, int left, int right)>& span) {
  WalkPolygon(
      points, count, winding, width, height,
      [&](int64_t y, int64_t a, int64_t b) {
        span(static_cast<int>(y), static_cast<int>(a), static_cast<int>(b));
      },
      [](int64_t, int64_t) {});
}

RECT PolygonPixels(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                   const std::function<void(int band, int left, int right)>& band) {
  int64_t boxLeft = s.width, boxRight = 0, boxTop = -1, boxBottom = -1;
  int64_t bandLeft = s.width, bandRight = 0;
  WalkPolygon(
      points, count, winding, s.width, s.height,
      [&](int64_t y, int64_t a, int64_t b) {
        FillSpan(s.Row(static_cast<int>(y)) + a, static_cast<size_t>(b - a), pixel);
        bandLeft = std::min(bandLeft, a);
        bandRight = std::max(bandRight, b);
        boxLeft = std::min(boxLeft, a);
        boxRight = std::max(boxRight, b);
        if (boxTop < 0) boxTop = y;
        boxBottom = y + 1;
      },
      [&](int64_t y, int64_t rowLast) {
        if ((y + 1) % kPolygonBandRows != 0 && y != rowLast) return;
        // The band's columns go out as one span.
        if (bandLeft < bandRight)
          band(static_cast<int>(y / kPolygonBandRows), static_cast<int>(bandLeft),
               static_cast<int>(bandRight));
        bandLeft = s.width;
        bandRight = 0;
      });
  if (boxTop < 0) return RECT{0, 0, 0, 0};
  return RECT{static_cast<LONG>(boxLeft), static_cast<LONG>(boxTop), static_cast<LONG>(boxRight),
              static_cast<LONG>(boxBottom)};
}

}  // namespace platform::detail
