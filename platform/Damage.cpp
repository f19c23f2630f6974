#include "platform/Damage.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Spans this close are joined: one more span to copy and show costs about
// as much as this many more pixels of every row of its band.
constexpr int kJoinGap = 16;

}  // namespace

void Damage::AddRect(int left, int top, int right, int bottom, int height) {
  if (right <= left || bottom <= top) return;
  for (int b = top / kBandRows; b <= (bottom - 1) / kBandRows; ++b) AddToBand(b, left, right, height);
}

void Damage::AddToBand(int b, int left, int right, int height) {
  if (right <= left || b < 0) return;
  if (bands_.empty()) {
    bands_.resize(static_cast<size_t>((height + kBandRows - 1) / kBandRows));
    height_ = height;
  }
  if (b >= static_cast<int>(bands_.size())) return;
  if (Empty()) {
    first_ = b;
    last_ = b + 1;
  } else {
    first_ = std::min(first_, b);
    last_ = std::max(last_, b + 1);
  }
  Band& band = bands_[static_cast<size_t>(b)];
  Span* s = band.spans;
  // The spans that the new one reaches (with the join gap) become one.
  int i = 0;
  while (i < band.count && s[i].right + kJoinGap < left) ++i;
  int j = i;
  while (j < band.count && s[j].left <= right + kJoinGap) {
    left = std::min(left, s[j].left);
    right = std::max(right, s[j].right);
    ++j;
  }
  if (j > i) {
    s[i] = Span{left, right};
    std::copy(s + j, s + band.count, s + i + 1);
    band.count -= j - i - 1;
    return;
  }
  if (band.count == kSpans) {
    // Full: the new span goes in, and the two neighbours closest together
    // are joined.
    Span all[kSpans + 1];
    std::copy(s, s + i, all);
    all[i] = Span{left, right};
    std::copy(s + i, s + kSpans, all + i + 1);
    int best = 0;
    for (int k = 1; k < kSpans; ++k) {
      if (all[k + 1].left - all[k].right < all[best + 1].left - all[best].right) best = k;
    }
    all[best].right = all[best + 1].right;
    std::copy(all, all + best + 1, s);
    std::copy(all + best + 2, all + kSpans + 1, s + best + 1);
    return;
  }
  std::copy_backward(s + i, s + band.count, s + band.count + 1);
  s[i] = Span{left, right};
  ++band.count;
}

void Damage::Remove(int left, int top, int right, int bottom) {
  if (Empty() || right <= left || bottom <= top) return;
  // Only the bands whose every row lies in [top, bottom).
  const int from = std::max(first_, (top + kBandRows - 1) / kBandRows);
  const int to = std::min(last_, bottom / kBandRows);
  // The last band may be shorter than the others.
  const int end = bottom >= height_ ? last_ : to;
  for (int b = from; b < end; ++b) {
    Band& band = bands_[static_cast<size_t>(b)];
    int kept = 0;
    Span out[kSpans];
    for (int k = 0; k < band.count; ++k) {
      const Span& sp = band.spans[k];
      if (sp.right <= left || sp.left >= right) {
        out[kept++] = sp;
      } else if (sp.left < left && sp.right > right) {
        // The cut falls inside: kept whole, which stays a superset.
        out[kept++] = sp;
      } else if (sp.left < left) {
        out[kept++] = Span{sp.left, left};
      } else if (sp.right > right) {
        out[kept++] = Span{right, sp.right};
      }
    }
    std::copy(out, out + kept, band.spans);
    band.count = kept;
  }
  while (first_ < last_ && bands_[static_cast<size_t>(first_)].count == 0) ++first_;
  while (last_ > first_ && bands_[static_cast<size_t>(last_ - 1)].count == 0) --last_;
  if (first_ >= last_) first_ = last_ = 0;
}

void Damage::Clear() {
  for (int b = first_; b < last_; ++b) bands_[static_cast<size_t>(b)].count = 0;
  first_ = last_ = 0;
}

RECT Damage::Box() const {
  RECT box{0, 0, 0, 0};
  for (int b = first_; b < last_; ++b) {
    const Band& band = bands_[static_cast<size_t>(b)];
    if (band.count == 0) continue;
    const int l = band.spans[0].left, r = band.spans[band.count - 1].right;
    if (box.right <= box.left) {
      box = RECT{l, b * kBandRows, r, (b + 1) * kBandRows};
      continue;
    }
    box.left = std::min<LONG>(box.left, l);
    box.right = std::max<LONG>(box.right, r);
    box.bottom = (b + 1) * kBandRows;
  }
  box.bottom = std::min<LONG>(box.bottom, height_);
  return box;
}

}  // namespace platform::detail
