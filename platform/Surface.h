#pragma once
// A 32-bit pixel buffer (internal to platform/): the pixels of a bitmap or
// of a window's client area, 0x00RRGGBB, rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/Damage.h"
#include "platform/Win32.h"

namespace platform::detail {

// Pixel memory that a back end lends a window's surface, so that it can
// show the window's pixels without copying them (a buffer shared with a
// display server). The server may still be reading it after a request to
// show it: Acquire waits until the memory may be written again.
class LentPixels {
 public:
  virtual ~LentPixels() = default;
  virtual uint32_t* Data() = 0;
  virtual void Acquire() = 0;
  // Reads back from the display the pixels of `box` that it shows, for a
  // surface whose memory was left behind (Surface::behind); false when it
  // cannot vouch for them (nothing shown there yet, window hidden).
  virtual bool Fetch(const RECT& box) {
    (void)box;
    return false;
  }
};

// The pixels of a surface: its own, or lent by a back end. It reads like
// the vector it replaces, and a copy of it always owns its pixels, so a
// copy never aliases a buffer that a server reads.
class PixelStore {
 public:
  PixelStore() = default;
  // Zeroed by calloc, so that large stores take pages from the system
  // only where they are written.
  explicit PixelStore(size_t n) : own_(Allocate(n)), data_(own_.get()), size_(n) {}
  PixelStore(std::shared_ptr<LentPixels> lent, size_t n)
      : lent_(std::move(lent)), data_(lent_->Data()), size_(n) {}
  PixelStore(const PixelStore& o) : own_(Allocate(o.size_)), data_(own_.get()), size_(o.size_) {
    if (size_) std::memcpy(data_, o.data_, size_ * sizeof(uint32_t));
  }
  PixelStore& operator=(const PixelStore& o) {
    if (this != &o) *this = PixelStore(o);
    return *this;
  }
  // Moving the owner keeps its buffer, so the pointer stays valid.
  PixelStore(PixelStore&& o) noexcept
      : own_(std::move(o.own_)), lent_(std::move(o.lent_)), data_(o.data_), size_(o.size_) {
    o.data_ = nullptr;
    o.size_ = 0;
  }
  PixelStore& operator=(PixelStore&& o) noexcept {
    own_ = std::move(o.own_);
    lent_ = std::move(o.lent_);
    data_ = o.data_;
    size_ = o.size_;
    o.data_ = nullptr;
    o.size_ = 0;
    return *this;
  }

  uint32_t* data() { return data_; }
  const uint32_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint32_t* begin() { return data_; }
  uint32_t* end() { return data_ + size_; }
  const uint32_t* begin() const { return data_; }
  const uint32_t* end() const { return data_ + size_; }
  uint32_t& operator[](size_t i) { return data_[i]; }
  const uint32_t& operator[](size_t i) const { return data_[i]; }
  operator std::vector<uint32_t>() const { return std::vector<uint32_t>(begin(), end()); }

  // The lender, or null for pixels of the surface's own.
  LentPixels* Lender() const { return lent_.get(); }
  // Waits until lent pixels may be written.
  void Acquire() const {
    if (lent_) lent_->Acquire();
  }

 private:
  struct Free {
    void operator()(uint32_t* p) const { std::free(p); }
  };
  static std::unique_ptr<uint32_t[], Free> Allocate(size_t n) {
    if (n == 0) return nullptr;
    auto* p = static_cast<uint32_t*>(std::calloc(n, sizeof(uint32_t)));
    if (!p) throw std::bad_alloc();
    return std::unique_ptr<uint32_t[], Free>(p);
  }
  std::unique_ptr<uint32_t[], Free> own_;
  std::shared_ptr<LentPixels> lent_;
  uint32_t* data_ = nullptr;
  size_t size_ = 0;
};

// A black fill of a memory bitmap not yet written: its pixels read black
// except those that polygons covered since, which are recorded row by row
// as a few exact column spans. Erasing a picture and painting faces over
// most of it then writes each pixel once. The rasteriser writes the rest
// (Settle) before anything else reads or draws on the surface.
struct DeferredFill {
  static constexpr int kSpans = 4;
  using Span = Damage::Span;
  RECT rect{0, 0, 0, 0};  // empty: none pending
  // Per row of rect: how many spans (kSpans + 1: the row was written out).
  std::vector<uint8_t> counts;
  std::vector<Span> spans;  // kSpans per row
  bool Pending() const { return rect.right > rect.left; }
};

// A line of a solid pen, a filled rectangle or a filled polygon drawn on a
// memory bitmap, kept as such while a back end can draw it exactly as the
// rasteriser would (Raster.h's pixel rules), so that a frame need not cost
// this process its pixels.
struct Shape {
  enum Kind : uint8_t { kLine, kRect, kPolygon };
  Kind kind = kLine;
  // A line's ends; a rectangle's left, top, right and bottom; the box
  // around a polygon's corners.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width = 1;         // a line's pen
  bool winding = false;  // a polygon's fill rule
  uint32_t pixel = 0;
  std::vector<POINT> points;  // a polygon's corners
  bool SameLine(const Shape& o) const {
    return kind == kLine && o.kind == kLine && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 &&
           y1 == o.y1 && width == o.width;
  }
};

// The shapes of a bitmap (ShapeLog::on) that its memory does not hold yet,
// and those its last copy onto a window has not shown. A line over the
// same line as an earlier one hides it whole, as does a rectangle over
// shapes inside it, and black over a memory known to be black changes
// nothing; so a frame that erases the last one (its lines again in black,
// or its box) leaves only its own shapes pending. SettleShapes (Raster.h)
// writes them into the memory and notes them as damage before anything
// else reads or draws on the surface.
struct ShapeLog {
  bool on = false;
  struct Pending {
    Shape shape;
    bool hidden = false;  // a later shape covers it
  };
  std::vector<Pending> pending;  // in the order drawn
  size_t live = 0;               // of pending, not hidden
  size_t coloured = 0;           // of those, not black
  size_t hint = 0;               // where to look first for a line drawn again
  // Drawn since the surface was last shown by shapes or copied out, in
  // order, hidden ones too: a window must draw them all.
  std::vector<Shape> owed;
  // The memory is black except, perhaps, on these shapes' pixels (while
  // `marksKnown`): shapes written into it over black, less those written
  // over again in black since.
  std::vector<Shape> marks;
  bool marksKnown = true;
  bool MemoryBlack() const { return marksKnown && marks.empty(); }
  bool Empty() const { return live == 0 && owed.empty(); }
};

struct Surface {
  int width = 0;
  int height = 0;
  PixelStore pixels;
  // Memory bitmaps only may defer a large black fill: a back end reads a
  // window's pixels as soon as they are drawn.
  bool deferrable = false;
  DeferredFill deferred;
  // Bitmaps only, and only where the back end draws shapes as we do.
  mutable ShapeLog shapes;

  // What changed since a copy, so that copying this surface again onto
  // the same copy need only look where this one was drawn on. `damage`
  // holds every pixel written since this surface was last copied out (a
  // superset), and `stamp` names that state (0: never); `copyOf` is the
  // stamp of the surface that this one equals except at that surface's
  // damage, 0 when it is none or was written since. Stamps are unique for
  // the whole process, so a surface that dies and another born at its
  // address are never mistaken for each other. The rasteriser keeps these;
  // any other writer of pixels calls Wrote. They are bookkeeping, not
  // content, hence mutable: copying a surface out advances its stamp.
  mutable Damage damage;
  mutable uint64_t stamp = 0;
  uint64_t copyOf = 0;
  // Every pixel is still the zero it was made with: nothing was written.
  // Its memory is then not read nor written where that can be avoided, so
  // that pages no picture reaches are never allocated.
  bool blank = true;
  // A window whose back end showed a bitmap's pixels straight from the
  // bitmap's memory: inside `behind` the window's own memory is older than
  // its pixels, which are those of `mirror` (while copyOf is still its
  // stamp) and of the display. BringBack (Raster.h) writes them into the
  // memory before anything reads it.
  RECT behind{0, 0, 0, 0};
  std::weak_ptr<const Surface> mirror;

  Surface() = default;
  Surface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  // A surface on `lent` memory of w * h pixels, rows without padding.
  Surface(int w, int h, std::shared_ptr<LentPixels> lent)
      : width(w), height(h), pixels(std::move(lent), static_cast<size_t>(w) * h) {}
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }

  // Records that pixels inside `box` (within the surface) were written.
  void Wrote(const RECT& box) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    copyOf = 0;
    blank = false;
    shapes.marksKnown = false;
    damage.AddRect(box.left, box.top, box.right, box.bottom, height);
  }
};

// COLORREF 0x00BBGGRR to pixel 0x00RRGGBB and back.
inline uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ToColorRef(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

}  // namespace platform::detail
