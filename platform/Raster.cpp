// The software rasteriser; the pixel rules are in Raster.h.
//
// Sections: touched boxes, rectangles, lines and nibs, polygons, block
// transfer.
#include "platform/Raster.h"

#include <algorithm>
#include <cmath>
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

// ---- rectangles ----

void RasterFillRect(Surface& s, int left, int top, int right, int bottom, uint32_t pixel,
                    Touched* touched) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (right <= left || bottom <= top) return;
  for (int y = top; y < bottom; ++y) std::fill(s.Row(y) + left, s.Row(y) + right, pixel);
  if (touched) touched->AddRect(left, top, right, bottom);
}

// ---- lines and nibs ----

namespace {

// floor(a / b) for b > 0.
__int128 FloorDiv(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

struct Nib {
  std::vector<POINT> offsets;
  int lo = 0, hi = 0;  // smallest and largest offset in x or y
  int reach = 0;       // largest |offset|
};

Nib MakeNib(int width) {
  Nib nib;
  if (width <= 1) {
    nib.offsets.push_back({0, 0});
    return nib;
  }
  const bool even = width % 2 == 0;
  nib.lo = even ? -width / 2 : -(width - 1) / 2;
  nib.hi = even ? width / 2 - 1 : (width - 1) / 2;
  const double r2 = (width / 2.0) * (width / 2.0);
  for (int oy = nib.lo; oy <= nib.hi; ++oy) {
    for (int ox = nib.lo; ox <= nib.hi; ++ox) {
      const double cx = even ? ox + 0.5 : ox;
      const double cy = even ? oy + 0.5 : oy;
      if (cx * cx + cy * cy <= r2 + 1e-9) nib.offsets.push_back({ox, oy});
    }
  }
  nib.reach = std::max(-nib.lo, nib.hi);
  return nib;
}

void Stamp(Surface& s, const Nib& nib, int64_t x, int64_t y, uint32_t pixel, Touched* touched) {
  if (x + nib.lo >= 0 && y + nib.lo >= 0 && x + nib.hi < s.width && y + nib.hi < s.height) {
    // Wholly inside: no checks per pixel.
    for (const POINT& o : nib.offsets) s.Row(static_cast<int>(y + o.y))[x + o.x] = pixel;
    if (touched)
      touched->AddRect(static_cast<int>(x + nib.lo), static_cast<int>(y + nib.lo),
                       static_cast<int>(x + nib.hi + 1), static_cast<int>(y + nib.hi + 1));
    return;
  }
  for (const POINT& o : nib.offsets) {
    const int64_t px = x + o.x, py = y + o.y;
    if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
    s.Row(static_cast<int>(py))[px] = pixel;
    if (touched) touched->Add(static_cast<int>(px), static_cast<int>(py));
  }
}

}  // namespace

void RasterLine(Surface& s, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
                Touched* touched) {
  const Nib nib = MakeNib(width);
  const bool wide = width > 1;
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const int64_t n = std::max(adx, ady);
  // The walk runs along the major axis over the steps whose major
  // coordinate can reach the surface (widened by the nib).
  const bool xMajor = adx >= ady;
  const int64_t major0 = xMajor ? x0 : y0;
  const int64_t majorStep = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  const int64_t minor0 = xMajor ? y0 : x0;
  const int64_t minorDelta = xMajor ? dy : dx;
  const int64_t extent = xMajor ? s.width : s.height;
  const int64_t lo = -nib.reach, hi = extent - 1 + nib.reach;
  const int64_t last = wide ? n : n - 1;  // wide pens include the end point
  if (last < 0) return;
  int64_t first = 0, stop = last;
  if (majorStep > 0) {
    first = std::max<int64_t>(first, lo - major0);
    stop = std::min<int64_t>(stop, hi - major0);
  } else {
    first = std::max<int64_t>(first, major0 - hi);
    stop = std::min<int64_t>(stop, major0 - lo);
  }
  const int64_t minorExtent = xMajor ? s.height : s.width;
  // The minor offset of step i is round(i d / n), halves up, that is
  // floor((2 i d + n) / 2n). It is worked out exactly once for the first
  // step and then carried along as quotient and remainder.
  const int64_t den = 2 * std::max<int64_t>(n, 1);
  const __int128 num0 = __int128{2} * first * minorDelta + n;
  int64_t q = static_cast<int64_t>(FloorDiv(num0, den));
  int64_t r = static_cast<int64_t>(num0 - __int128{q} * den);
  const int64_t step = 2 * minorDelta;  // |step| <= den
  const int64_t stepQ = step >= 0 ? 0 : -1;
  const int64_t stepR = step - stepQ * den;
  for (int64_t i = first; i <= stop; ++i) {
    const int64_t major = major0 + i * majorStep;
    const int64_t minor = minor0 + q;
    q += stepQ;
    r += stepR;
    if (r >= den) {
      r -= den;
      ++q;
    }
    if (minor < -nib.reach || minor > minorExtent - 1 + nib.reach) continue;
    if (xMajor)
      Stamp(s, nib, major, minor, pixel, touched);
    else
      Stamp(s, nib, minor, major, pixel, touched);
  }
}

// ---- polygons ----

void RasterPolygon(Surface& s, const POINT* points, int count, bool winding, uint32_t pixel,
                   Touched* touched) {
  if (count < 3) return;
  int64_t minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min<int64_t>(minY, points[i].y);
    maxY = std::max<int64_t>(maxY, points[i].y);
  }
  const int64_t rowFirst = std::max<int64_t>(minY, 0);
  const int64_t rowLast = std::min<int64_t>(maxY - 1, s.height - 1);
  struct Crossing {
    double x;
    int dir;
  };
  std::vector<Crossing> crossings;
  for (int64_t y = rowFirst; y <= rowLast; ++y) {
    const double yc = static_cast<double>(y) + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % count];
      if (p.y == q.y) continue;
      const double py = p.y, qy = q.y;
      if (!((yc > py && yc < qy) || (yc > qy && yc < py))) continue;
      const double x = p.x + (yc - py) * (static_cast<double>(q.x) - p.x) / (qy - py);
      crossings.push_back({x, q.y > p.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int wind = 0;
    for (size_t k = 0; k + 1 < crossings.size(); ++k) {
      wind += crossings[k].dir;
      const bool inside = winding ? wind != 0 : (k % 2 == 0);
      if (!inside) continue;
      // Pixels whose centres lie in [xa, xb).
      const double xa = crossings[k].x, xb = crossings[k + 1].x;
      double first = std::ceil(xa - 0.5), end = std::ceil(xb - 0.5);
      first = std::max(first, 0.0);
      end = std::min(end, static_cast<double>(s.width));
      if (end <= first) continue;
      const int a = static_cast<int>(first), b = static_cast<int>(end);
      uint32_t* row = s.Row(static_cast<int>(y));
      std::fill(row + a, row + b, pixel);
      if (touched) touched->AddRect(a, static_cast<int>(y), b, static_cast<int>(y) + 1);
    }
  }
}

// ---- block transfer ----

void RasterBlit(Surface& dest, int x, int y, int width, int height, const Surface& source,
                int sourceX, int sourceY, Touched* touched) {
  if (width <= 0 || height <= 0) return;
  int64_t dx0 = x, dy0 = y, sx0 = sourceX, sy0 = sourceY;
  int64_t w = width, h = height;
  // Clip against the source, then against the destination.
  auto clip = [&](int64_t& a, int64_t& b, int64_t& len, int64_t limitA, int64_t limitB) {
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
  clip(sx0, dx0, w, source.width, dest.width);
  clip(sy0, dy0, h, source.height, dest.height);
  if (w <= 0 || h <= 0) return;
  // Copy through a scratch buffer when the two surfaces are the same, so
  // overlapping rectangles copy as if all at once.
  std::vector<uint32_t> scratch;
  const bool same = &dest == &source;
  if (same) {
    scratch.resize(static_cast<size_t>(w) * h);
    for (int64_t r = 0; r < h; ++r)
      std::memcpy(&scratch[r * w], source.Row(static_cast<int>(sy0 + r)) + sx0,
                  sizeof(uint32_t) * w);
  }
  for (int64_t r = 0; r < h; ++r) {
    const uint32_t* from = same ? &scratch[r * w] : source.Row(static_cast<int>(sy0 + r)) + sx0;
    std::memcpy(dest.Row(static_cast<int>(dy0 + r)) + dx0, from, sizeof(uint32_t) * w);
  }
  if (touched)
    touched->AddRect(static_cast<int>(dx0), static_cast<int>(dy0), static_cast<int>(dx0 + w),
                     static_cast<int>(dy0 + h));
}

}  // namespace platform::detail
