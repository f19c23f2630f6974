// Block transfers between surfaces' own pixel arrays, and what they report
// as changed (platform/draw/Transfer.h).
#include "platform/draw/Transfer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// ---- block transfer ----

namespace {

// The boxes of a transfer of `rect` onto a surface that equals the source
// except where the source's damage lies: each damaged span of a band as a
// box of the band's rows, so that the boxes are sorted by band, then by
// column, apart, and all boxes of one band are equally tall.
void GatherDamage(const Surface& source, const RECT& rect, Touched* touched) {
  const Damage& damage = source.changes.damage;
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
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// Such a transfer is done: the damage inside is consumed, so any other
// copy of the source stops being one. The destination's own damage is not
// kept up here (a window's copy would note every frame for nobody):
// whatever was a copy of it stops being one.
void ConsumeDamage(Surface& dest, const RECT& rect, Surface& source) {
  source.changes.damage.Consume(rect.left, rect.top, rect.right, rect.bottom);
  source.changes.stamp = NextStamp();
  dest.changes.copyOf = source.changes.stamp;
  dest.changes.stamp = NextStamp();
}

// The transfer onto an earlier copy: only the damage is copied, without
// comparing (reading the destination's rows would cost more than writing
// them).
void CopyDamage(Surface& dest, const RECT& rect, Surface& source, Touched* touched) {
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
  return &dest != &source && dest.changes.copyOf != 0 &&
         dest.changes.copyOf == source.changes.stamp && t.dx0 == t.sx0 &&
         t.dy0 == t.sy0;
}

RECT DestRect(const Transfer& t) {
  return RECT{static_cast<LONG>(t.dx0), static_cast<LONG>(t.dy0), static_cast<LONG>(t.dx0 + t.w),
              static_cast<LONG>(t.dy0 + t.h)};
}

}  // namespace

bool PlanCopy(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
              int sourceY, Touched* boxes) {
  if (width <= 0 || height <= 0) return false;
  const Transfer t = Clipped(dest, x, y, width, height, source, sourceX, sourceY);
  if (t.w <= 0 || t.h <= 0) return false;
  const RECT rect = DestRect(t);
  if (OntoCopy(dest, source, t)) {
    GatherDamage(source, rect, boxes);
    ConsumeDamage(dest, rect, source);
    return true;
  }
  boxes->AddRect(rect.left, rect.top, rect.right, rect.bottom);
  boxes->bands.push_back(rect);
  // A copy of the whole source at the same place makes dest its copy.
  if (t.dx0 == t.sx0 && t.dy0 == t.sy0 && t.dx0 == 0 && t.dy0 == 0 && t.w == source.width &&
      t.h == source.height) {
    ConsumeDamage(dest, rect, source);
    source.changes.damage.Clear();
  } else {
    dest.changes.copyOf = 0;
  }
  dest.blank = false;
  return true;
}

void BlitPixels(Surface& dest, int x, int y, int width, int height, Surface& source, int sourceX,
                int sourceY, Touched* touched) {
  if (width <= 0 || height <= 0) return;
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
  thread_local std::vector<uint32_t> zeros;
  if (dest.blank && zeros.size() < static_cast<size_t>(dest.width)) zeros.resize(dest.width);
  // A source never copied out is zero outside its damage: surfaces are
  // born zero and every write is noted. Where its memory is shared with a
  // display server its rows are read only there, since reading a shared
  // page allocates it: the pages that no picture reached stay unallocated.
  const bool sparse = source.changes.stamp == 0 && source.pixels.Lender() != nullptr;
  thread_local std::vector<uint32_t> scratch;
  if (sparse && scratch.size() < static_cast<size_t>(source.width)) scratch.assign(source.width, 0);
  for (int64_t y = look.top; y < look.bottom; ++y) {
    uint32_t* d = dest.Row(static_cast<int>(y));
    const int sy = static_cast<int>(y + offY);
    const uint32_t* src = source.Row(sy) + offX;
    const Damage::Band* spans = nullptr;
    if (sparse) {
      const int band = sy / Damage::kBandRows;
      if (band >= source.changes.damage.FirstBand() && band < source.changes.damage.EndBand())
        spans = &source.changes.damage.BandAt(band);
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
    source.changes.stamp = NextStamp();
    source.changes.damage.Clear();
    dest.changes.copyOf = source.changes.stamp;
  }
  if (touched) touched->AddRect(changed.left, changed.top, changed.right, changed.bottom);
}

}  // namespace platform::detail
