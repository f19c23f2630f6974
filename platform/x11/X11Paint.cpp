// Painting of the X11 back end: the client pixels of a window shown in its
// X window, and the texts of dialog controls drawn over the dialog's face.
//
// Each X window keeps one image of its client area in the server's pixel
// format: a MIT-SHM segment when the extension works for this connection
// (XShmPutImage, no copy through the socket), a plain XImage otherwise
// (XPutImage). The core reports the box of the client pixels a paint
// changed, and a block transfer a list of boxes around what it changed
// (the damage of a memory bitmap: a wire frame's lines make a trail of
// small boxes), so a paint copies only those boxes into the image and sends
// them: from shared memory as one put of the box around them through a
// clip of the boxes, so that the server copies only their pixels; through
// the socket as a put per box. An animation costs the server about the
// pixels that moved. A shared image is not written again until the server
// has finished reading it: each XShmPutImage asks for a completion event,
// which the event loop reads between frames; if a paint comes first, one
// XSync waits for the server instead.
//
// Without shared memory, the boxes are put into a server Pixmap behind the
// window and reach the window by one XCopyArea through a clip of them: a
// put of many pixels goes as several requests, between which another
// client could see part of a frame; a copy is one request, which the server
// runs whole.
//
// Dialogs: the core draws their face (background, boxes, check marks and
// button frames); the texts come from here, in the server's 6 x 13 font,
// whose cell is the dialog base unit of our layer, and the focused control
// gets a dotted frame.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/DialogTexts.h"
#include "platform/Dialogs.h"
#include "platform/WindowStore.h"
#include "platform/x11/X11State.h"

namespace platform::x11 {
namespace {

using platform::detail::FindWindowRecord;
using platform::detail::Surface;

}  // namespace

unsigned long ServerPixel(const State& st, uint32_t rgb) {
  auto part = [](uint32_t v, int bits, int shift) {
    return static_cast<unsigned long>(bits >= 8 ? v << (bits - 8) : v >> (8 - bits)) << shift;
  };
  return part((rgb >> 16) & 0xFF, st.redBits, st.redShift) |
         part((rgb >> 8) & 0xFF, st.greenBits, st.greenShift) |
         part(rgb & 0xFF, st.blueBits, st.blueShift);
}

// The order the server is told the rectangles of a clip have: YXBanded
// (the fastest for it to take) when they are, as the core makes them,
// sorted by top then left with equally tall rectangles in each band.
int ClipOrder(const std::vector<XRectangle>& rects) {
  for (size_t i = 1; i < rects.size(); ++i) {
    const XRectangle& a = rects[i - 1];
    const XRectangle& b = rects[i];
    if (b.y == a.y) {
      if (b.height != a.height || b.x < a.x + a.width) return Unsorted;
    } else if (b.y < a.y + a.height) {
      return Unsorted;
    }
  }
  return YXBanded;
}

namespace {

// Makes an image of width x height in a new MIT-SHM segment that the
// server has attached, its pixels zero.
bool CreateShared(State& st, XImage** image, XShmSegmentInfo* shm, int width, int height) {
  XImage* im =
      XShmCreateImage(st.display, st.visual, static_cast<unsigned>(st.depth), ZPixmap, nullptr, shm,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!im) return false;
  const size_t bytes = static_cast<size_t>(im->bytes_per_line) * static_cast<size_t>(height);
  shm->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm->shmid < 0) {
    XDestroyImage(im);
    return false;
  }
  void* addr = shmat(shm->shmid, nullptr, 0);
  if (addr == reinterpret_cast<void*>(-1)) {
    shmctl(shm->shmid, IPC_RMID, nullptr);
    XDestroyImage(im);
    return false;
  }
  shm->shmaddr = im->data = static_cast<char*>(addr);
  shm->readOnly = False;
  ClearError();
  const bool attached = XShmAttach(st.display, shm) && (XSync(st.display, False), !LastError());
  // Marked for removal now, so that the segment goes with the last detach
  // even if the process dies.
  shmctl(shm->shmid, IPC_RMID, nullptr);
  if (!attached) {
    // A server on another machine cannot map our memory.
    ClearError();
    shmdt(shm->shmaddr);
    im->data = nullptr;
    XDestroyImage(im);
    return false;
  }
  // A new segment is zero already; leaving it untouched keeps the pages
  // that no picture reaches unallocated.
  *image = im;
  return true;
}

bool MakeShared(State& st, Frame& f, int width, int height) {
  if (!CreateShared(st, &f.image, &f.shm, width, height)) return false;
  f.shared = true;
  return true;
}

bool MakePlain(State& st, Frame& f, int width, int height) {
  f.image =
      XCreateImage(st.display, st.visual, static_cast<unsigned>(st.depth), ZPixmap, 0, nullptr,
                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!f.image) return false;
  const size_t bytes = static_cast<size_t>(f.image->bytes_per_line) * static_cast<size_t>(height);
  f.image->data = static_cast<char*>(std::calloc(bytes, 1));
  if (!f.image->data) {
    XDestroyImage(f.image);
    f.image = nullptr;
    return false;
  }
  f.shared = false;
  return true;
}

bool EnsureFrame(State& st, Frame& f, int width, int height) {
  if (f.image && f.width == width && f.height == height) return true;
  FreeFrame(f);
  if (width <= 0 || height <= 0) return false;
  if (!(st.shmAvailable && MakeShared(st, f, width, height)) && !MakePlain(st, f, width, height))
    return false;
  f.width = width;
  f.height = height;
  return true;
}

const bool kLittleEndian = [] {
  const uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}();

// Counts connections, so that an image lent to a surface that outlives
// its connection makes no requests on a closed one. A plain integer: it
// must stay usable while statics are destroyed at exit.
uint64_t connection = 1;

}  // namespace

// A shared image lent to a window's client surface: the surface draws
// straight into the memory that the server reads, and a paint sends the
// changed box with no copy. The server reads the memory after the put
// request returns, until its completion event: until then the memory must
// not be written, so Acquire (called before every write) waits for the
// event the event loop has not yet read with one XSync.
class LentImage : public platform::detail::LentPixels,
                  public std::enable_shared_from_this<LentImage> {
 public:
  // The image keeps the address of its segment's description for every
  // put, so the description lives here, beside it.
  explicit LentImage(Display* display) : display_(display), connection_(connection) {}
  bool Create(State& st, int width, int height) {
    return CreateShared(st, &image_, &shm_, width, height);
  }
  ~LentImage() override {
    if (!image_) return;
    // No XSync: the server keeps its own mapping until it handles the
    // detach, and the segment was already marked for removal.
    if (Connected()) XShmDetach(display_, &shm_);
    shmdt(shm_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
  }
  LentImage(const LentImage&) = delete;
  LentImage& operator=(const LentImage&) = delete;

  uint32_t* Data() override { return reinterpret_cast<uint32_t*>(image_->data); }
  void Acquire() override {
    if (busy_ && Connected()) XSync(display_, False);
    busy_ = false;
  }

  bool Connected() const { return connection_ == connection; }
  XImage* image() const { return image_; }
  // A put of this image was sent as request `serial`.
  void Sent(unsigned long serial) {
    busy_ = true;
    putSerial_ = serial;
  }
  // Only the completion of the last put frees the image; one of an earlier
  // put, read after an XSync, says nothing about the puts that followed.
  void Completed(unsigned long serial) {
    if (serial >= putSerial_) busy_ = false;
  }

 private:
  Display* display_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  uint64_t connection_;
  bool busy_ = false;
  unsigned long putSerial_ = 0;
};

namespace {

// Copies the pixels of `box` (within both) into the image.
void CopyBox(const State& st, const Surface& s, Frame& f, const RECT& box) {
  const int bpp = f.image->bits_per_pixel;
  const bool native = f.image->byte_order == (kLittleEndian ? LSBFirst : MSBFirst);
  const size_t n = static_cast<size_t>(box.right - box.left);
  for (int y = box.top; y < box.bottom; ++y) {
    const uint32_t* src = s.Row(y);
    char* row =
        f.image->data + static_cast<size_t>(y) * static_cast<size_t>(f.image->bytes_per_line);
    if (st.directPixels) {
      std::memcpy(reinterpret_cast<uint32_t*>(row) + box.left, src + box.left, n * 4);
      continue;
    }
    // Other layouts (30-bit, 16-bit) are converted pixel by pixel.
    for (int x = box.left; x < box.right; ++x) {
      const unsigned long p = ServerPixel(st, src[x]);
      if (native && bpp == 32)
        reinterpret_cast<uint32_t*>(row)[x] = static_cast<uint32_t>(p);
      else if (native && bpp == 16)
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(p);
      else
        XPutPixel(f.image, x, y, p);
    }
  }
}

void DrawDialogTexts(State& st, XWindowRecord& rec) {
  if (!st.font) return;
  const int ascent = st.font->ascent, lineHeight = st.font->ascent + st.font->descent;
  const auto width = [&st](const std::string& text) {
    return XTextWidth(st.font, text.data(), static_cast<int>(text.size()));
  };
  for (const platform::detail::DialogText& t :
       platform::detail::LayoutDialogTexts(rec.handle, width, ascent, lineHeight)) {
    if (t.gap.right > t.gap.left) {
      XSetForeground(st.display, st.gc, ServerPixel(st, 0xF0F0F0));
      XFillRectangle(st.display, rec.xid, st.gc, t.gap.left, t.gap.top,
                     static_cast<unsigned>(t.gap.right - t.gap.left),
                     static_cast<unsigned>(t.gap.bottom - t.gap.top));
    }
    XSetForeground(st.display, st.gc, ServerPixel(st, t.enabled ? 0x000000 : 0x808080));
    XRectangle clip{static_cast<short>(t.clip.left), static_cast<short>(t.clip.top),
                    static_cast<unsigned short>(std::max<LONG>(0, t.clip.right - t.clip.left)),
                    static_cast<unsigned short>(std::max<LONG>(0, t.clip.bottom - t.clip.top))};
    XSetClipRectangles(st.display, st.gc, 0, 0, &clip, 1, Unsorted);
    XDrawString(st.display, rec.xid, st.gc, t.x, t.y, t.text.data(),
                static_cast<int>(t.text.size()));
    XSetClipMask(st.display, st.gc, None);
    const RECT& f = t.focusFrame;
    if (f.right > f.left) {
      XSetLineAttributes(st.display, st.gc, 1, LineOnOffDash, CapButt, JoinMiter);
      XDrawRectangle(st.display, rec.xid, st.gc, f.left, f.top,
                     static_cast<unsigned>(f.right - f.left - 1),
                     static_cast<unsigned>(f.bottom - f.top - 1));
      XSetLineAttributes(st.display, st.gc, 1, LineSolid, CapButt, JoinMiter);
    }
  }
  rec.focusShown = platform::detail::Focus();
}

// The part of box within a width x height surface; false when empty.
bool Clip(const RECT& box, int width, int height, RECT* out) {
  *out = RECT{std::max<LONG>(0, box.left), std::max<LONG>(0, box.top),
              std::min<LONG>(width, box.right), std::min<LONG>(height, box.bottom)};
  return out->left < out->right && out->top < out->bottom;
}

void Counted(State& st, const RECT& put) {
  st.stats.lastPut = put;
  ++st.stats.puts;
  st.stats.putPixels += static_cast<unsigned long>(put.right - put.left) *
                  static_cast<unsigned long>(put.bottom - put.top);
}

// The boxes within a width x height image as X rectangles, and the box
// around them; false when none is left.
bool ClippedBoxes(const RECT* boxes, int count, int width, int height, std::vector<XRectangle>* out,
                  RECT* around) {
  out->clear();
  RECT r;
  for (int i = 0; i < count; ++i) {
    if (!Clip(boxes[i], width, height, &r)) continue;
    out->push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                              static_cast<unsigned short>(r.right - r.left),
                              static_cast<unsigned short>(r.bottom - r.top)});
    if (out->size() == 1) {
      *around = r;
    } else {
      *around = RECT{std::min(around->left, r.left), std::min(around->top, r.top),
                     std::max(around->right, r.right), std::max(around->bottom, r.bottom)};
    }
  }
  return !out->empty();
}


// Sends the pixels of `rects` from a shared image as one put of the box
// around them through a clip of the rectangles: one request, and the
// server copies only the pixels inside them. The completion event tells
// when the image may be written again; returns the put's serial.
unsigned long PutShared(State& st, Window xid, XImage* image, const std::vector<XRectangle>& rects,
                        const RECT& around) {
  const bool clipped = rects.size() > 1;
  if (clipped)
    XSetClipRectangles(st.display, st.gc, 0, 0, const_cast<XRectangle*>(rects.data()),
                       static_cast<int>(rects.size()), ClipOrder(rects));
  XShmPutImage(st.display, xid, st.gc, image, around.left, around.top, around.left, around.top,
               static_cast<unsigned>(around.right - around.left),
               static_cast<unsigned>(around.bottom - around.top), True);
  const unsigned long serial = NextRequest(st.display) - 1;
  st.completionComing = true;
  // Xlib keeps this change until the next request that uses the GC.
  if (clipped) XSetClipMask(st.display, st.gc, None);
  st.stats.lastPut = around;
  ++st.stats.puts;
  for (const XRectangle& r : rects) st.stats.putPixels += static_cast<unsigned long>(r.width) * r.height;
  return serial;
}

// Sends the boxes of a surface that draws into a lent image (already
// acquired by ClientSurface, so no put is in flight). Only the last put
// asks for a completion event: the server handles the puts in order.
void ShowLent(State& st, XWindowRecord& rec, LentImage& lent, const RECT* boxes, int count,
              int width, int height) {
  const RECT all{0, 0, width, height};
  // The first put of this image into this window, or one after missed
  // paints, sends the whole surface.
  if (rec.lent.get() != &lent || rec.frame.stale) {
    boxes = &all;
    count = 1;
    rec.lent = lent.shared_from_this();
    FreeFrame(rec.frame);
    // Also when there was no image to free: this put refills the window.
    rec.frame.stale = false;
  }
  static std::vector<XRectangle> rects;
  RECT around;
  if (!ClippedBoxes(boxes, count, width, height, &rects, &around)) return;
  lent.Sent(PutShared(st, rec.xid, lent.image(), rects, around));
  if (rec.dialog) DrawDialogTexts(st, rec);
  Flush();
}

// The Pixmap behind a window without shared memory, of its image's size.
// One whose contents are lost with a resize is made again, and the next put
// refills it with the whole image (EnsureFrame made that image anew).
bool EnsureBack(State& st, XWindowRecord& rec) {
  Frame& f = rec.frame;
  if (f.back) return true;
  f.back = XCreatePixmap(st.display, rec.xid, static_cast<unsigned>(f.width),
                         static_cast<unsigned>(f.height), static_cast<unsigned>(st.depth));
  return f.back != 0;
}

void Show(HWND handle, const RECT* boxes, int count) {
  State& st = Get();
  XWindowRecord* rec = Find(handle);
  auto w = FindWindowRecord(handle);
  if (!rec || !w || !Live()) return;
  if (!rec->xid || !rec->mapped) {
    // The image misses this paint; the next one that is shown refills it.
    rec->frame.stale = true;
    return;
  }
  std::shared_ptr<Surface> s = platform::detail::ClientSurface(*w);
  if (!s || s->width <= 0 || s->height <= 0) return;
  // Pixels drawn by the server on the window itself are shown already.
  if (s->device) return;
  if (auto* lent = dynamic_cast<LentImage*>(s->pixels.Lender()); lent && lent->Connected()) {
    ShowLent(st, *rec, *lent, boxes, count, s->width, s->height);
    return;
  }
  rec->lent.reset();
  const bool fresh = !rec->frame.image || rec->frame.width != s->width ||
                     rec->frame.height != s->height || rec->frame.stale;
  if (!EnsureFrame(st, rec->frame, s->width, s->height)) return;
  Frame& f = rec->frame;
  // A new or outdated image takes the whole surface, whatever was painted.
  const RECT all{0, 0, s->width, s->height};
  if (fresh) {
    boxes = &all;
    count = 1;
    f.stale = false;
  }
  static std::vector<XRectangle> rects;
  RECT around;
  if (!ClippedBoxes(boxes, count, s->width, s->height, &rects, &around)) return;
  if (f.busy) {
    // The completion event has not been read yet: wait for the server.
    XSync(st.display, False);
    f.busy = false;
  }
  for (const XRectangle& x : rects) CopyBox(st, *s, f, RECT{x.x, x.y, x.x + x.width, x.y + x.height});
  if (f.shared) {
    f.putSerial = PutShared(st, rec->xid, f.image, rects, around);
    f.busy = true;
  } else if (EnsureBack(st, *rec)) {
    // Through the socket each box carries only its own pixels, into the
    // Pixmap behind the window; one copy then shows them all at once.
    for (const XRectangle& x : rects) {
      XPutImage(st.display, f.back, st.gc, f.image, x.x, x.y, x.x, x.y, x.width, x.height);
      Counted(st, RECT{x.x, x.y, x.x + x.width, x.y + x.height});
    }
    const bool clipped = rects.size() > 1;
    if (clipped)
      XSetClipRectangles(st.display, st.gc, 0, 0, rects.data(), static_cast<int>(rects.size()),
                         ClipOrder(rects));
    XCopyArea(st.display, f.back, rec->xid, st.gc, around.left, around.top,
              static_cast<unsigned>(around.right - around.left),
              static_cast<unsigned>(around.bottom - around.top), around.left, around.top);
    if (clipped) XSetClipMask(st.display, st.gc, None);
    ++st.stats.copies;
  }
  if (rec->dialog) DrawDialogTexts(st, *rec);
  Flush();
}

}  // namespace

void WindowPainted(HWND window, const RECT& rect) {
  Show(window, &rect, 1);
}

void WindowPaintedBands(HWND window, const RECT* boxes, int count) {
  Show(window, boxes, count);
}

void ShmCompleted(Window xid, unsigned long serial) {
  Get().completionComing = false;
  XWindowRecord* rec = FindByXid(xid);
  if (!rec) return;
  if (rec->lent) rec->lent->Completed(serial);
  // Only the completion of the last put frees the image; one of an earlier
  // put, read after an XSync, says nothing about the puts that followed.
  if (rec->frame.busy && serial >= rec->frame.putSerial) rec->frame.busy = false;
}

namespace {

// A shared image of width x height whose rows are laid out as a surface's;
// null when the server cannot share memory or has another pixel layout.
std::shared_ptr<LentImage> Lend(State& st, int width, int height) {
  if (!Live() || !st.shmAvailable || !st.directPixels || width <= 0 || height <= 0) return nullptr;
  auto lent = std::make_shared<LentImage>(st.display);
  if (!lent->Create(st, width, height)) return nullptr;
  const XImage* image = lent->image();
  if (image->bits_per_pixel != 32 || image->bytes_per_line != width * 4 ||
      image->byte_order != (kLittleEndian ? LSBFirst : MSBFirst))
    return nullptr;
  return lent;
}

}  // namespace

std::shared_ptr<platform::detail::LentPixels> LendPixels(HWND window, int width, int height) {
  // Only windows with an X window show their surface.
  return Find(window) ? Lend(Get(), width, height) : nullptr;
}

void ConnectionEnded() {
  ++connection;
}

uint64_t CurrentConnection() {
  return connection;
}

void Repaint(XWindowRecord& w) {
  auto record = FindWindowRecord(w.handle);
  if (!record) return;
  // The server drew on the window itself, and lost what it now asks for:
  // the program paints it again, as on Windows.
  if (record->surface && record->surface->device) {
    // It no longer holds the copy it was, so the next copy takes all.
    record->surface->changes.copyOf = 0;
    InvalidateRect(w.handle, nullptr, FALSE);
    return;
  }
  const RECT all{0, 0, record->clientRect.right - record->clientRect.left,
                 record->clientRect.bottom - record->clientRect.top};
  Show(w.handle, &all, 1);
}

XWindowRecord::~XWindowRecord() {
  FreeFrame(frame);
}

void FreeFrame(Frame& f) {
  State& st = Get();
  if (f.back && Live()) XFreePixmap(st.display, f.back);
  f.back = 0;
  if (!f.image) return;
  if (f.shared) {
    if (Live()) {
      XShmDetach(st.display, &f.shm);
      XSync(st.display, False);
    }
    shmdt(f.shm.shmaddr);
    f.image->data = nullptr;
  }
  XDestroyImage(f.image);
  f = Frame{};
}

void RefreshFocusMarks() {
  State& st = Get();
  const HWND focus = platform::detail::Focus();
  for (auto& [handle, w] : st.windows)
    if (w->dialog && w->mapped && w->focusShown != focus) Repaint(*w);
}

}  // namespace platform::x11
