// The software rasteriser; the pixel rules are in Raster.h.
//
// Painting a frame runs through here dozens of times, so nothing below
// allocates once its scratch buffers have grown to the largest primitive
// seen, and the touched box is worked out once per primitive rather than
// per pixel.
//
// Sections: touched boxes, spans, rectangles, lines and nibs, polygons,
// block transfer.
#include "platform/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::detail {

// ---- touched boxes ----

void Touched::Add(int x, int y) {
  AddRect(x, y, x + 1, y + 1);
}

void Touched::AddRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  if (box.right <= box.left) {
    box = {left, top, right, bottom};
    return;
  }
  box.left = std::min<LONG>(box.left, left);
  box.top = std::min<LONG>(box.top, top);
  box.right = std::max<LONG>(box.right, right);
  box.bottom = std::max<LONG>(box.bottom, bottom);
}

// Showing one more box costs a request and its set-up in the display
// server: about as much as copying this many pixels more (measured with
// Xvfb at 3840 x 2160, where a smaller figure cost the server more).
constexpr int64_t kBandOverhead = 32768;

void Touched::AddSpan(int y, int left, int right) {
  AddRect(left, y, right, y + 1);
  if (!bands.empty()) {
    RECT& b = bands.back();
    const int64_t l = std::min<int64_t>(b.left, left), r = std::max<int64_t>(b.right, right);
    const int64_t merged = (r - l) * (y + 1 - b.top);
    const int64_t apart =
        int64_t{b.right - b.left} * (b.bottom - b.top) + (right - left) + kBandOverhead;
    if (merged <= apart || bands.size() == kMaxBands) {
      b = RECT{static_cast<LONG>(l), b.top, static_cast<LONG>(r), y + 1};
      return;
    }
  }
  bands.push_back(RECT{left, y, right, y + 1});
}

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
  static Pattern pattern;
  return pattern;
}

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

// ---- deferred black fills ----

// Black fills at least this large are deferred; smaller ones cost less
// written out than kept.
constexpr int64_t kDeferPixels = 16384;

// Writes the black of row y outside the spans that polygons covered.
void SettleRow(Surface& s, int y) {
  DeferredFill& f = s.deferred;
  const size_t i = static_cast<size_t>(y - f.rect.top);
  uint8_t& count = f.counts[i];
  if (count > DeferredFill::kSpans) return;
  uint32_t* row = s.Row(y);
  const DeferredFill::Span* sp = &f.spans[i * DeferredFill::kSpans];
  int x = f.rect.left;
  for (int k = 0; k < count; ++k) {
    if (sp[k].left > x) FillSpan(row + x, static_cast<size_t>(sp[k].left - x), 0);
    x = std::max(x, sp[k].right);
  }
  if (f.rect.right > x) FillSpan(row + x, static_cast<size_t>(f.rect.right - x), 0);
  count = DeferredFill::kSpans + 1;
}

// Black was written over `box`: over the whole surface, the memory is
// known to be black.
void MarkBlack(Surface& s, const RECT& box) {
  if (box.left > 0 || box.top > 0 || box.right < s.width || box.bottom < s.height) return;
  s.shapes.marks.clear();
  s.shapes.marksKnown = true;
}

void Defer(Surface& s, const RECT& r) {
  DeferredFill& f = s.deferred;
  f.rect = r;
  const size_t rows = static_cast<size_t>(r.bottom - r.top);
  f.counts.assign(rows, 0);
  if (f.spans.size() < rows * DeferredFill::kSpans) f.spans.resize(rows * DeferredFill::kSpans);
}

// Columns [a, b) of row y are about to be painted over a deferred fill: the
// row keeps them as an exact union of a few spans, or is written out first
// when they do not fit.
void Cover(Surface& s, int64_t y, int64_t a, int64_t b) {
  DeferredFill& f = s.deferred;
  if (y < f.rect.top || y >= f.rect.bottom) return;
  a = std::max<int64_t>(a, f.rect.left);
  b = std::min<int64_t>(b, f.rect.right);
  if (b <= a) return;
  const size_t i = static_cast<size_t>(y - f.rect.top);
  uint8_t& count = f.counts[i];
  if (count > DeferredFill::kSpans) return;
  DeferredFill::Span* sp = &f.spans[i * DeferredFill::kSpans];
  int j = 0;
  while (j < count && sp[j].right < a) ++j;
  int k = j;
  int left = static_cast<int>(a), right = static_cast<int>(b);
  while (k < count && sp[k].left <= right) {
    left = std::min(left, sp[k].left);
    right = std::max(right, sp[k].right);
    ++k;
  }
  const int joined = k - j;
  if (count - joined + 1 > DeferredFill::kSpans) {
    SettleRow(s, static_cast<int>(y));
    return;
  }
  if (joined == 0) {
    std::copy_backward(sp + j, sp + count, sp + count + 1);
  } else {
    std::copy(sp + k, sp + count, sp + j + 1);
  }
  sp[j] = DeferredFill::Span{left, right};
  count = static_cast<uint8_t>(count - joined + 1);
}

}  // namespace

void SettleFill(const Surface& pending) {
  if (!pending.deferred.Pending()) return;
  // The pixels read the same before and after: only their memory changes.
  Surface& s = const_cast<Surface&>(pending);
  for (int y = s.deferred.rect.top; y < s.deferred.rect.bottom; ++y) SettleRow(s, y);
  s.deferred.rect = RECT{0, 0, 0, 0};
}

void Settle(const Surface& pending) {
  // Writing shapes out may defer a black fill, written after them.
  SettleShapes(pending);
  SettleFill(pending);
}

// ---- rectangles ----

namespace {

// RasterFillRect on a surface whose shapes are written; `note`: its pixels
// become damage.
void FillRectNow(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
                 Touched* touched, bool note = true) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (right <= left || bottom <= top) return;
  // Black on a surface that was never drawn on changes nothing; leaving
  // its memory untouched keeps the pages that no picture reaches
  // unallocated. A window is still told to show the box.
  if (pixel == 0 && s.blank) {
    if (touched) touched->AddRect(left, top, right, bottom);
    return;
  }
  SettleFill(s);
  auto wrote = [&](const RECT& box) {
    if (note) {
      s.Wrote(box);
    } else {
      s.blank = false;
    }
  };
  if (pixel == 0 && s.deferrable && int64_t{right - left} * (bottom - top) >= kDeferPixels) {
    // Written when read, and only where no polygon painted since.
    Defer(s, RECT{left, top, right, bottom});
    wrote(RECT{left, top, right, bottom});
    MarkBlack(s, RECT{left, top, right, bottom});
    if (touched) touched->AddRect(left, top, right, bottom);
    return;
  }
  const size_t n = static_cast<size_t>(right - left);
  if (left == 0 && right == s.width) {
    // Whole rows are one block of memory.
    FillSpan(s.Row(top), n * static_cast<size_t>(bottom - top), pixel);
  } else {
    for (int y = top; y < bottom; ++y) FillSpan(s.Row(y) + left, n, pixel);
  }
  const RECT box{left, top, right, bottom};
  wrote(box);
  if (pixel == 0) MarkBlack(s, box);
  if (touched) touched->AddRect(left, top, right, bottom);
}

}  // namespace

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
  static Nib other;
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
  static NibIndex index;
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
// and minor coordinate minor0 + q, where q = floor((2 i d + n) / 2n) is
// carried from step to step as quotient and remainder (0 <= r < den = 2n).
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

// Records a line's pixels, which lie in `box`, as damage band by band:
// in each band only the columns that the line crosses there, widened by
// the nib. A nib centre in row y lies within half a pixel of the ideal
// line's crossing of that row (or, for a line that runs more across than
// down, its row is the ideal row rounded), so the ideal line's columns
// over the band's rows, widened by one pixel more, hold every pixel set.
void NoteLine(Surface& s, const RECT& box, int64_t x0, int64_t y0, int64_t dx, int64_t dy,
              int nibLo, int nibHi) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  s.copyOf = 0;
  s.blank = false;
  s.damage.AddBox(box);
  constexpr int kRows = Damage::kBandRows;
  for (int b = box.top / kRows; b <= (box.bottom - 1) / kRows; ++b) {
    if (dy == 0) {
      s.damage.AddToBand(b, box.left, box.right, s.height);
      continue;
    }
    // Centre rows whose nib reaches the band's rows within the box.
    const int rowA = std::max<int>(b * kRows, box.top), rowB = std::min<int>((b + 1) * kRows, box.bottom);
    const double cy0 = rowA - nibHi - 0.5, cy1 = rowB - 1 - nibLo + 0.5;
    const double slope = static_cast<double>(dx) / static_cast<double>(dy);
    const double xa = static_cast<double>(x0) + (cy0 - static_cast<double>(y0)) * slope;
    const double xb = static_cast<double>(x0) + (cy1 - static_cast<double>(y0)) * slope;
    const double lo = std::floor(std::min(xa, xb)) - 1 + nibLo;
    const double hi = std::ceil(std::max(xa, xb)) + 2 + nibHi;
    const int left = static_cast<int>(std::clamp<double>(lo, box.left, box.right));
    const int right = static_cast<int>(std::clamp<double>(hi, box.left, box.right));
    s.damage.AddToBand(b, left, right, s.height);
  }
}

}  // namespace

namespace {

// RasterLine on a surface whose shapes are written; `note`: its pixels
// become damage.
void DrawLine(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
              Touched* touched, bool note = true) {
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
  if (last < 0) return;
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
  if (first > stop) return;
  const int64_t minorLo = -nib.reach, minorHi = minorExtent - 1 + nib.reach;
  // The same along the minor axis, as bounds on q.
  const int64_t qLo = -nib.lo - walk.minor0, qHi = minorExtent - 1 - nib.hi - walk.minor0;
  // The minor offset of step i is round(i d / n), halves up, that is
  // floor((2 i d + n) / 2n). It is worked out exactly once for the first
  // step and then carried along.
  walk.den = 2 * std::max<int64_t>(n, 1);
  const __int128 num0 = __int128{2} * first * minorDelta + n;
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
  if (paintedFirst >= 0) {
    // The centres of the first and last steps painted, worked out afresh.
    auto centreOf = [&](int64_t k, int64_t* x, int64_t* y) {
      const int64_t major = walk.major0 + k * walk.majorStep;
      const int64_t minor =
          walk.minor0 + static_cast<int64_t>(FloorDiv(__int128{2} * k * minorDelta + n, walk.den));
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
    const RECT box{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                   static_cast<LONG>(bottom)};
    if (note) NoteLine(s, box, x0, y0, dx, dy, nib.lo, nib.hi);
    if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
  }
}

}  // namespace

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
  static PolygonScratch scratch;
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

}  // namespace

namespace {

// RasterPolygon on a surface whose shapes are written (a deferred fill may
// stay, since faces cover it); `note`: its pixels become damage.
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

// RasterPolygon on a surface whose shapes are written (a deferred fill may
// stay, since faces cover it); `note`: its pixels become damage.
void PolygonNow(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                Touched* touched, bool note = true) {
  int64_t boxLeft = s.width, boxRight = 0, boxTop = -1, boxBottom = -1;
  int64_t bandLeft = s.width, bandRight = 0;
  const bool deferred = s.deferred.Pending();
  WalkPolygon(
      points, count, winding, s.width, s.height,
      [&](int64_t y, int64_t a, int64_t b) {
        if (deferred) Cover(s, y, a, b);
        FillSpan(s.Row(static_cast<int>(y)) + a, static_cast<size_t>(b - a), pixel);
        bandLeft = std::min(bandLeft, a);
        bandRight = std::max(bandRight, b);
        boxLeft = std::min(boxLeft, a);
        boxRight = std::max(boxRight, b);
        if (boxTop < 0) boxTop = y;
        boxBottom = y + 1;
      },
      [&](int64_t y, int64_t rowLast) {
        if ((y + 1) % Damage::kBandRows != 0 && y != rowLast) return;
        // The band's columns go to the damage as one span.
        if (note && bandLeft < bandRight)
          s.damage.AddToBand(static_cast<int>(y / Damage::kBandRows), static_cast<int>(bandLeft),
                             static_cast<int>(bandRight), s.height);
        bandLeft = s.width;
        bandRight = 0;
      });
  if (boxTop >= 0) {
    const RECT box{static_cast<LONG>(boxLeft), static_cast<LONG>(boxTop),
                   static_cast<LONG>(boxRight), static_cast<LONG>(boxBottom)};
    // The damage was noted band by band above.
    s.blank = false;
    if (note) {
      s.damage.AddBox(box);
      s.copyOf = 0;
      s.shapes.marksKnown = false;
    }
    if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
  }
}

}  // namespace

// ---- shapes ----

namespace {

// Shapes kept at most before they are written out: beyond that, a program
// that never erases would only make the writing later, not cheaper.
constexpr size_t kMaxPending = 4096;
constexpr size_t kMaxOwed = 8192;
constexpr size_t kMaxMarks = 4096;

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// The box of a shape's pixels within the surface (empty when none lies
// there); for a line of the thin pen it holds the end point too.
RECT ClippedBox(const Surface& s, const Shape& sh) {
  RECT box = ShapeBox(sh);
  box.left = std::max<LONG>(box.left, 0);
  box.top = std::max<LONG>(box.top, 0);
  box.right = std::min<LONG>(box.right, s.width);
  box.bottom = std::min<LONG>(box.bottom, s.height);
  return box;
}

void Draw(Surface& s, const Shape& sh, bool note) {
  switch (sh.kind) {
    case Shape::kLine:
      SettleFill(s);
      DrawLine(s, sh.x0, sh.y0, sh.x1, sh.y1, sh.width, sh.pixel, nullptr, note);
      break;
    case Shape::kRect:
      FillRectNow(s, sh.x0, sh.y0, sh.x1, sh.y1, sh.pixel, nullptr, note);
      break;
    case Shape::kPolygon:
      PolygonNow(s, sh.points.data(), static_cast<int>(sh.points.size()), sh.winding, sh.pixel,
                 nullptr, note);
      break;
  }
}

// Black `sh` was written: the marks it paints over whole come off.
bool Covers(const Shape& sh, const Shape& mark) {
  if (sh.kind == Shape::kLine) return sh.SameLine(mark);
  return sh.kind == Shape::kRect && Inside(ShapeBox(mark), ShapeBox(sh));
}

// Writes the pending shapes into the memory. They are no damage: each is
// owed, and becomes damage only if it is not shown as a shape, or it was
// shown already. Only shapes write the memory while the marks are known,
// so they stay known: black takes the shapes it covers off them, any other
// colour adds one.
void WritePending(Surface& s) {
  ShapeLog& log = s.shapes;
  if (log.pending.empty()) return;
  for (const ShapeLog::Pending& p : log.pending) {
    if (p.hidden) continue;
    const Shape& sh = p.shape;
    Draw(s, sh, false);
    if (!log.marksKnown) continue;
    if (sh.pixel != 0) {
      log.marks.push_back(sh);
      if (log.marks.size() > kMaxMarks) {
        log.marksKnown = false;
        log.marks.clear();
      }
      continue;
    }
    for (size_t k = 0; k < log.marks.size(); ++k) {
      if (!Covers(sh, log.marks[k])) continue;
      log.marks[k] = std::move(log.marks.back());
      log.marks.pop_back();
      --k;
    }
  }
  log.pending.clear();
  log.live = log.coloured = 0;
}

// A shape of `kind` whose x0, y0, x1, y1 are those of `r`.
Shape MakeShape(Shape::Kind kind, const RECT& r, uint32_t pixel) {
  Shape sh;
  sh.kind = kind;
  sh.x0 = r.left;
  sh.y0 = r.top;
  sh.x1 = r.right;
  sh.y1 = r.bottom;
  sh.pixel = pixel;
  return sh;
}

void Hide(ShapeLog& log, ShapeLog::Pending& p) {
  p.hidden = true;
  --log.live;
  if (p.shape.pixel != 0) --log.coloured;
}

// A shape drawn on a surface that keeps them: a line hides an earlier
// pending line of the same pixels, a rectangle the shapes inside it.
void AddShape(Surface& s, Shape sh) {
  ShapeLog& log = s.shapes;
  if (log.pending.size() >= kMaxPending || log.owed.size() >= kMaxOwed) SettleShapes(s);
  const size_t n = log.pending.size();
  if (sh.kind == Shape::kLine) {
    // A frame erases the lines of the last in the order it drew them, so
    // the match is looked for from just after the last one found.
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (log.hint + k) % n;
      ShapeLog::Pending& p = log.pending[i];
      if (p.hidden || !p.shape.SameLine(sh)) continue;
      Hide(log, p);
      log.hint = i + 1;
      break;
    }
  } else if (sh.kind == Shape::kRect) {
    const RECT box = ShapeBox(sh);
    for (ShapeLog::Pending& p : log.pending)
      if (!p.hidden && Inside(ShapeBox(p.shape), box)) Hide(log, p);
  }
  log.owed.push_back(sh);
  ++log.live;
  if (sh.pixel != 0) ++log.coloured;
  log.pending.push_back(ShapeLog::Pending{std::move(sh), false});
  s.copyOf = 0;
  s.blank = false;
  if (log.coloured > 0) return;
  // Only black is pending: over a black memory it changes nothing; over
  // shapes written before, writing it makes the memory black again.
  if (!log.MemoryBlack()) WritePending(s);
  if (log.MemoryBlack()) {
    log.pending.clear();
    log.live = 0;
    log.hint = 0;
  }
}

}  // namespace

RECT ShapeBox(const Shape& sh) {
  if (sh.kind != Shape::kLine) return RECT{sh.x0, sh.y0, sh.x1, sh.y1};
  const Nib& nib = NibOf(sh.width);
  return RECT{std::min(sh.x0, sh.x1) + nib.lo, std::min(sh.y0, sh.y1) + nib.lo,
              std::max(sh.x0, sh.x1) + nib.hi + 1, std::max(sh.y0, sh.y1) + nib.hi + 1};
}

void NibPixels(int width, std::vector<POINT>* offsets) {
  *offsets = NibOf(width).offsets;
}

void PolygonSpans(const Shape& polygon, int width, int height,
                  const std::function<void(int y, int left, int right)>& span) {
  WalkPolygon(
      polygon.points.data(), static_cast<int>(polygon.points.size()), polygon.winding, width,
      height,
      [&](int64_t y, int64_t a, int64_t b) {
        span(static_cast<int>(y), static_cast<int>(a), static_cast<int>(b));
      },
      [](int64_t, int64_t) {});
}

void SettleShapes(const Surface& pending) {
  if (pending.shapes.Empty()) return;
  // The pixels read the same before and after: only their memory changes.
  Surface& s = const_cast<Surface&>(pending);
  WritePending(s);
  // What no window has shown yet becomes damage, as if it had been written.
  ShapeLog& log = s.shapes;
  for (const Shape& sh : log.owed) {
    const RECT box = ClippedBox(s, sh);
    if (box.right <= box.left || box.bottom <= box.top) continue;
    s.copyOf = 0;
    if (sh.kind == Shape::kLine) {
      const Nib& nib = NibOf(sh.width);
      NoteLine(s, box, sh.x0, sh.y0, int64_t{sh.x1} - sh.x0, int64_t{sh.y1} - sh.y0, nib.lo,
               nib.hi);
    } else {
      s.damage.AddRect(box.left, box.top, box.right, box.bottom, s.height);
    }
  }
  log.owed.clear();
}

void RasterLine(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
                Touched* touched) {
  if (s.shapes.on && !touched) {
    // The thin pen sets nothing on a line of no length.
    if (width > 1 || x0 != x1 || y0 != y1) {
      Shape sh = MakeShape(Shape::kLine, RECT{x0, y0, x1, y1}, pixel);
      sh.width = width;
      AddShape(s, std::move(sh));
    }
    return;
  }
  Settle(s);
  DrawLine(s, x0, y0, x1, y1, width, pixel, touched);
}

void RasterFillRect(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
                    Touched* touched) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (right <= left || bottom <= top) return;
  if (s.shapes.on && !touched && !(pixel == 0 && s.blank)) {
    AddShape(s, MakeShape(Shape::kRect, RECT{left, top, right, bottom}, pixel));
    return;
  }
  SettleShapes(s);
  FillRectNow(s, left, top, right, bottom, pixel, touched);
}

void RasterPolygon(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                   Touched* touched) {
  if (count < 3) return;
  if (s.shapes.on && !touched) {
    RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
      box.left = std::min(box.left, points[i].x);
      box.top = std::min(box.top, points[i].y);
      box.right = std::max(box.right, points[i].x);
      box.bottom = std::max(box.bottom, points[i].y);
    }
    Shape sh = MakeShape(Shape::kPolygon, box, pixel);
    sh.winding = winding;
    sh.points.assign(points, points + count);
    AddShape(s, std::move(sh));
    return;
  }
  SettleShapes(s);
  PolygonNow(s, points, count, winding, pixel, touched);
}

// ---- block transfer ----

// The boxes of a transfer of `rect` onto a surface that equals the source
// except where the source's damage lies: each damaged span of a band as a
// box of the band's rows, so that the boxes are sorted by band, then by
// column, apart, and all boxes of one band are equally tall.
void GatherDamage(const Surface& source, const RECT& rect, Touched* touched) {
  const Damage& damage = source.damage;
  constexpr int kRows = Damage::kBandRows;
  const int firstBand = std::max<int>(damage.FirstBand(), rect.top / kRows);
  const int endBand = std::min<int>(damage.EndBand(), (rect.bottom + kRows - 1) / kRows);
  for (int band = firstBand; band < endBand; ++band) {
    const Damage::Band& spans = damage.BandAt(band);
    const int rowA = std::max<int>(rect.top, band * kRows);
    const int rowB = std::min<int>(rect.bottom, (band + 1) * kRows);
    for (int k = 0; k < spans.count; ++k) {
      const int lo = std::max<int>(rect.left, spans.spans[k].left);
      const int hi = std::min<int>(rect.right, spans.spans[k].right);
      if (hi <= lo) continue;
      touched->AddRect(lo, rowA, hi, rowB);
      touched->bands.push_back(RECT{lo, rowA, hi, rowB});
    }
  }
}

namespace {

// Pixels compared at a time while looking for the ends of a row's change:
// memcmp over a chunk is much faster than a loop over its pixels.
constexpr int64_t kCompareChunk = 32;

// Narrows [*a, *b) of two rows to the columns from their first to their
// last differing pixel; false when the rows are equal there. The middle is
// not compared: it is copied whole.
bool ChangedSpan(const uint32_t* d, const uint32_t* s, int64_t* a, int64_t* b) {
  int64_t lo = *a, hi = *b;
  // Long equal runs (the black around a picture) go in big chunks, so that
  // the calls cost little beside the reads; the end is then found in small
  // ones.
  for (const int64_t chunk : {kCompareChunk * 16, kCompareChunk}) {
    while (hi - lo >= chunk && std::memcmp(d + lo, s + lo, sizeof(uint32_t) * chunk) == 0)
      lo += chunk;
  }
  while (lo < hi && d[lo] == s[lo]) ++lo;
  if (lo == hi) return false;
  for (const int64_t chunk : {kCompareChunk * 16, kCompareChunk}) {
    while (hi - lo >= chunk &&
           std::memcmp(d + hi - chunk, s + hi - chunk, sizeof(uint32_t) * chunk) == 0)
      hi -= chunk;
  }
  while (d[hi - 1] == s[hi - 1]) --hi;
  *a = lo;
  *b = hi;
  return true;
}

uint64_t NextStamp() {
  static uint64_t last = 0;
  return ++last;
}

// Such a transfer is done: the damage inside is consumed, so any other
// copy of the source stops being one. The destination's own damage is not
// kept up here (a window's copy would note every frame for nobody):
// whatever was a copy of it stops being one.
void ConsumeDamage(Surface& dest, const RECT& rect, const Surface& source) {
  source.damage.Consume(rect.left, rect.top, rect.right, rect.bottom);
  source.stamp = NextStamp();
  dest.copyOf = source.stamp;
  dest.stamp = NextStamp();
}

// The transfer onto an earlier copy: only the damage is copied, without
// comparing (reading the destination's rows would cost more than writing
// them).
void CopyDamage(Surface& dest, const RECT& rect, const Surface& source, Touched* touched) {
  Touched local;
  Touched* t = touched ? touched : &local;
  const size_t first = t->bands.size();
  GatherDamage(source, rect, t);
  for (size_t i = first; i < t->bands.size(); ++i) {
    const RECT& box = t->bands[i];
    for (int y = box.top; y < box.bottom; ++y)
      std::memcpy(dest.Row(y) + box.left, source.Row(y) + box.left,
                  sizeof(uint32_t) * static_cast<size_t>(box.right - box.left));
    dest.blank = false;
  }
  ConsumeDamage(dest, rect, source);
}

// A transfer's rectangles clipped against the source, then against the
// destination; w or h <= 0 when nothing is left.
struct Transfer {
  int64_t dx0, dy0, sx0, sy0, w, h;
};

Transfer Clipped(const Surface& dest, int x, int y, int width, int height, const Surface& source,
                 int sourceX, int sourceY) {
  Transfer t{x, y, sourceX, sourceY, width, height};
  auto clip = [](int64_t& a, int64_t& b, int64_t& len, int64_t limitA, int64_t limitB) {
    if (a < 0) {
      b -= a;
      len += a;
      a = 0;
    }
    if (b < 0) {
      a -= b;
      len += b;
      b = 0;
    }
    len = std::min(len, limitA - a);
    len = std::min(len, limitB - b);
  };
  clip(t.sx0, t.dx0, t.w, source.width, dest.width);
  clip(t.sy0, t.dy0, t.h, source.height, dest.height);
  return t;
}

bool OntoCopy(const Surface& dest, const Surface& source, const Transfer& t) {
  return &dest != &source && dest.copyOf != 0 && dest.copyOf == source.stamp && t.dx0 == t.sx0 &&
         t.dy0 == t.sy0;
}

RECT DestRect(const Transfer& t) {
  return RECT{static_cast<LONG>(t.dx0), static_cast<LONG>(t.dy0), static_cast<LONG>(t.dx0 + t.w),
              static_cast<LONG>(t.dy0 + t.h)};
}

bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

bool Meet(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool DamageTransfer(const Surface& dest, int x, int y, int width, int height,
                    const Surface& source, int sourceX, int sourceY, RECT* rect) {
  if (width <= 0 || height <= 0) return false;
  const Transfer t = Clipped(dest, x, y, width, height, source, sourceX, sourceY);
  if (t.w <= 0 || t.h <= 0 || !OntoCopy(dest, source, t)) return false;
  *rect = DestRect(t);
  return true;
}

void LeaveBehind(Surface& dest, const RECT& rect, const std::shared_ptr<const Surface>& source,
                 const RECT& box) {
  ConsumeDamage(dest, rect, *source);
  dest.mirror = source;
  if (Empty(box)) return;
  dest.behind = Empty(dest.behind)
                    ? box
                    : RECT{std::min(dest.behind.left, box.left), std::min(dest.behind.top, box.top),
                           std::max(dest.behind.right, box.right),
                           std::max(dest.behind.bottom, box.bottom)};
}

const std::vector<Shape>* OwedShapes(const Surface& source, const RECT& rect) {
  if (!source.shapes.on || (!source.damage.Empty() && Meet(source.damage.Box(), rect)))
    return nullptr;
  return &source.shapes.owed;
}

void ShapesShown(Surface& dest, const RECT& rect, const std::shared_ptr<const Surface>& source) {
  ShapeLog& log = source->shapes;
  auto within = [&](const RECT& b) { return Inside(b, rect); };
  RECT box{0, 0, 0, 0};
  bool straddle = false, outside = false;
  for (const Shape& st : log.owed) {
    const RECT b = ClippedBox(*source, st);
    if (Empty(b)) continue;
    if (!within(b)) {
      outside = true;
      straddle = straddle || Meet(b, rect);
    }
    const RECT in{std::max(b.left, rect.left), std::max(b.top, rect.top),
                  std::min(b.right, rect.right), std::min(b.bottom, rect.bottom)};
    if (Empty(in)) continue;
    box = Empty(box) ? in
                     : RECT{std::min(box.left, in.left), std::min(box.top, in.top),
                            std::max(box.right, in.right), std::max(box.bottom, in.bottom)};
  }
  if (straddle) {
    // A shape still owed outside could be drawn again here later, over
    // newer pixels: the owed shapes become damage instead.
    SettleShapes(*source);
  } else if (outside) {
    // Those outside never reach the rectangle: they stay owed.
    size_t kept = 0;
    for (const Shape& st : log.owed) {
      const RECT b = ClippedBox(*source, st);
      if (!Empty(b) && !within(b)) log.owed[kept++] = st;
    }
    log.owed.resize(kept);
  } else {
    log.owed.clear();
  }
  LeaveBehind(dest, rect, source, box);
}

bool BringBack(Surface& s, bool displayKept) {
  if (Empty(s.behind)) return true;
  const RECT box = s.behind;
  s.behind = RECT{0, 0, 0, 0};
  std::shared_ptr<const Surface> m = s.mirror.lock();
  if (m && (s.copyOf == 0 || s.copyOf != m->stamp)) m = nullptr;
  if (m) {
    // Its shapes become pixels and damage first.
    m->pixels.Acquire();
    Settle(*m);
  }
  // The mirror holds the window's pixels exactly where it was not drawn
  // on since; elsewhere the display still shows them, unless it lost them.
  const bool exact = m && (m->damage.Empty() || !Meet(m->damage.Box(), box));
  s.pixels.Acquire();
  if (!exact && displayKept && s.pixels.Lender() && s.pixels.Lender()->Fetch(box)) return true;
  if (!m) return false;
  // Newer pixels where the mirror was drawn on since, which its next
  // transfer shows anyway: better than older ones than the window had.
  for (int y = box.top; y < box.bottom; ++y)
    std::memcpy(s.Row(y) + box.left, m->Row(y) + box.left,
                sizeof(uint32_t) * static_cast<size_t>(box.right - box.left));
  s.blank = false;
  return true;
}

void RasterBlit(Surface& dest, int x, int y, int width, int height, const Surface& source,
                int sourceX, int sourceY, Touched* touched) {
  if (width <= 0 || height <= 0) return;
  Settle(dest);
  Settle(source);
  const Transfer t = Clipped(dest, x, y, width, height, source, sourceX, sourceY);
  const int64_t dx0 = t.dx0, dy0 = t.dy0, sx0 = t.sx0, sy0 = t.sy0, w = t.w, h = t.h;
  if (w <= 0 || h <= 0) return;
  const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>(w);
  if (&dest == &source) {
    // Overlapping rectangles of one surface copy as if all at once: rows
    // in the order that reads each before it is overwritten, memmove
    // within a row.
    if (dy0 <= sy0) {
      for (int64_t r = 0; r < h; ++r)
        std::memmove(dest.Row(static_cast<int>(dy0 + r)) + dx0,
                     source.Row(static_cast<int>(sy0 + r)) + sx0, rowBytes);
    } else {
      for (int64_t r = h - 1; r >= 0; --r)
        std::memmove(dest.Row(static_cast<int>(dy0 + r)) + dx0,
                     source.Row(static_cast<int>(sy0 + r)) + sx0, rowBytes);
    }
    const RECT box{static_cast<LONG>(dx0), static_cast<LONG>(dy0), static_cast<LONG>(dx0 + w),
                   static_cast<LONG>(dy0 + h)};
    dest.Wrote(box);
    if (touched) touched->AddRect(box.left, box.top, box.right, box.bottom);
    return;
  }
  const bool whole = dx0 == 0 && dy0 == 0 && sx0 == 0 && sy0 == 0 && w == dest.width &&
                     w == source.width && h == dest.height && h == source.height;
  if (OntoCopy(dest, source, t)) {
    CopyDamage(dest, DestRect(t), source, touched);
    return;
  }
  if (!whole && !touched) {
    // Between memory bitmaps nobody needs to know what changed.
    if (dx0 == 0 && sx0 == 0 && w == dest.width && w == source.width) {
      // Whole rows of both are one block of memory each.
      std::memcpy(dest.Row(static_cast<int>(dy0)), source.Row(static_cast<int>(sy0)),
                  rowBytes * static_cast<size_t>(h));
    } else {
      for (int64_t r = 0; r < h; ++r)
        std::memcpy(dest.Row(static_cast<int>(dy0 + r)) + dx0,
                    source.Row(static_cast<int>(sy0 + r)) + sx0, rowBytes);
    }
    dest.Wrote(RECT{static_cast<LONG>(dx0), static_cast<LONG>(dy0), static_cast<LONG>(dx0 + w),
                    static_cast<LONG>(dy0 + h)});
    return;
  }
  const RECT look{static_cast<LONG>(dx0), static_cast<LONG>(dy0), static_cast<LONG>(dx0 + w),
                  static_cast<LONG>(dy0 + h)};
  // Only the pixels that differ are written, and the box around them is
  // what the call reports: a frame that repeats its predecessor costs one
  // read and shows nothing.
  const int64_t offX = sx0 - dx0, offY = sy0 - dy0;
  int64_t minX = look.right, maxX = look.left, minY = -1, maxY = -1;
  // A destination never drawn on is all zero: compared with a zero row, so
  // that its memory is written only where the source is not black.
  static thread_local std::vector<uint32_t> zeros;
  if (dest.blank && zeros.size() < static_cast<size_t>(dest.width)) zeros.resize(dest.width);
  // A source never copied out is zero outside its damage: surfaces are
  // born zero and every write is noted. Where its memory is shared with a
  // display server its rows are read only there, since reading a shared
  // page allocates it: the pages that no picture reached stay unallocated.
  const bool sparse = source.stamp == 0 && source.pixels.Lender() != nullptr;
  static thread_local std::vector<uint32_t> scratch;
  if (sparse && scratch.size() < static_cast<size_t>(source.width)) scratch.assign(source.width, 0);
  for (int64_t y = look.top; y < look.bottom; ++y) {
    uint32_t* d = dest.Row(static_cast<int>(y));
    const int sy = static_cast<int>(y + offY);
    const uint32_t* src = source.Row(sy) + offX;
    const Damage::Band* spans = nullptr;
    if (sparse) {
      const int band = sy / Damage::kBandRows;
      if (band >= source.damage.FirstBand() && band < source.damage.EndBand())
        spans = &source.damage.BandAt(band);
      for (int k = 0; spans && k < spans->count; ++k)
        std::memcpy(scratch.data() + spans->spans[k].left, source.Row(sy) + spans->spans[k].left,
                    sizeof(uint32_t) * (spans->spans[k].right - spans->spans[k].left));
      src = scratch.data() + offX;
    }
    int64_t a = look.left, b = look.right;
    const bool changed = ChangedSpan(dest.blank ? zeros.data() : d, src, &a, &b);
    if (changed) std::memcpy(d + a, src + a, sizeof(uint32_t) * static_cast<size_t>(b - a));
    for (int k = 0; spans && k < spans->count; ++k)
      std::fill(scratch.data() + spans->spans[k].left, scratch.data() + spans->spans[k].right, 0u);
    if (!changed) continue;
    if (touched) touched->AddSpan(static_cast<int>(y), static_cast<int>(a), static_cast<int>(b));
    minX = std::min(minX, a);
    maxX = std::max(maxX, b);
    if (minY < 0) minY = y;
    maxY = y + 1;
  }
  RECT changed{0, 0, 0, 0};
  if (minY >= 0)
    changed = RECT{static_cast<LONG>(minX), static_cast<LONG>(minY), static_cast<LONG>(maxX),
                   static_cast<LONG>(maxY)};
  dest.Wrote(changed);
  if (whole) {
    // The destination is now an exact copy of the source as it stands.
    source.stamp = NextStamp();
    source.damage.Clear();
    dest.copyOf = source.stamp;
  }
  if (touched) touched->AddRect(changed.left, changed.top, changed.right, changed.bottom);
}

}  // namespace platform::detail
