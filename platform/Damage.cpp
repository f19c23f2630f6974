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
  AddBox(RECT{left, top, right, bottom});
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
  boxCount_ = 0;
}

namespace {

RECT Around(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

int64_t Area(const RECT& r) {
  return int64_t{r.right - r.left} * (r.bottom - r.top);
}

}  // namespace

void Damage::AddBox(const RECT& box) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  // Boxes that meet or touch become one: a frame's lines join end to end.
  for (int i = 0; i < boxCount_; ++i) {
    const RECT& b = boxes_[i];
    if (box.left <= b.right && b.left <= box.right && box.top <= b.bottom && b.top <= box.bottom) {
      boxes_[i] = Around(b, box);
      return;
    }
  }
  if (boxCount_ < kBoxes) {
    boxes_[boxCount_++] = box;
    return;
  }
  // Full: it joins the box that grows least.
  int best = 0;
  int64_t growth = -1;
  for (int i = 0; i < boxCount_; ++i) {
    const int64_t g = Area(Around(boxes_[i], box)) - Area(boxes_[i]);
    if (growth < 0 || g < growth) {
      growth = g;
      best = i;
    }
  }
  boxes_[best] = Around(boxes_[best], box);
}

void Damage::Consume(int left, int top, int right, int bottom) {
  if (Empty()) return;
  Remove(left, top, right, bottom);
  int kept = 0;
  for (int i = 0; i < boxCount_; ++i) {
    const RECT& b = boxes_[i];
    if (b.left >= left && b.right <= right && b.top >= top && b.bottom <= bottom) continue;
    boxes_[kept++] = b;
  }
  boxCount_ = kept;
  if (boxCount_ == 0 || Empty()) Clear();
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
