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

// The one rule of a surface's laziness: `damage` holds every pixel written
// since the surface was last copied out (a superset), and `stamp` names
// that state (0: never); `copyOf` is the stamp of the surface that this
// one equals except at that surface's damage, 0 when it is none or was
// written since. Stamps are unique for the whole process, so a surface
// that dies and another born at its address are never mistaken for each
// other. Whatever writes pixels notes them here (Surface::Wrote); a
// transfer out of a surface advances its stamp.
struct Changes {
  Damage damage;
  uint64_t stamp = 0;
  uint64_t copyOf = 0;
  void Wrote(const RECT& box, int height) {
    copyOf = 0;
    damage.AddRect(box.left, box.top, box.right, box.bottom, height);
  }
};

struct DrawDriver;     // platform/draw/Driver.h
class DeviceSurface;  // platform/draw/Driver.h

struct Surface {
  int width = 0;
  int height = 0;
  PixelStore pixels;
  // Who draws on it (null: the raster driver, on `pixels`), and where that
  // driver keeps its pixels (null for the raster driver); `pixels` then
  // holds them only after the driver's readBack.
  const DrawDriver* driver = nullptr;
  std::shared_ptr<DeviceSurface> device;

  // What changed since a copy, so that copying this surface again onto
  // the same copy need only look where this one was drawn on.
  Changes changes;
  // Every pixel is still the zero it was made with: nothing was written.
  // Its memory is then not read nor written where that can be avoided, so
  // that pages no picture reaches are never allocated.
  bool blank = true;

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
    blank = false;
    changes.Wrote(box, height);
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
