// Painting of the Wayland back end: the client pixels of a window shown on
// its surfaces through wl_shm buffers.
//
// The core keeps the window's pixels in its own memory; each surface has
// up to three buffers of its box of them (0x00RRGGBB is the compositor's
// XRGB8888). A paint notes the changed boxes on every surface they touch;
// a surface commits when the compositor is ready for a new picture (its
// last frame callback came) and a buffer is free (released): the buffer
// first takes every box it missed since it was last filled, then it is
// attached with only the boxes changed since the last commit as damage.
// A surface the compositor does not show gets no frame callback, so
// nothing is copied for it; its boxes gather (merged when many) until it
// shows again. The saver's timer stays the clock: a frame that finds the
// compositor busy is shown with the next one's changes.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/WindowStore.h"
#include "platform/wayland/WaylandState.h"

namespace platform::wayland {
namespace {

using platform::detail::FindWindowRecord;
using platform::detail::Surface;

// The damage of a commit: a few boxes, since the compositor's cost grows
// with their count. What a buffer misses: the paints' own boxes, up to
// many (a wire frame at 1080p brings some 400 small spans, a fifth of the
// area of the box around them), so that it copies no more than changed.
constexpr size_t kMaxDamage = 32;
constexpr size_t kMaxStale = 4096;
constexpr size_t kMaxBuffers = 3;

// Adds a box to a list, which becomes the box around all of them when it
// grows past `limit`.
void AddBox(std::vector<RECT>* boxes, const RECT& box, size_t limit) {
  if (box.right <= box.left || box.bottom <= box.top) return;
  boxes->push_back(box);
  if (boxes->size() <= limit) return;
  RECT all = (*boxes)[0];
  for (const RECT& b : *boxes) all = Around(all, b);
  boxes->assign(1, all);
}

void BufferRelease(void* data, wl_buffer*) {
  auto* b = static_cast<Buffer*>(data);
  b->busy = false;
  Flush(*b->view);
}

const wl_buffer_listener kBufferListener = {BufferRelease};

std::unique_ptr<Buffer> MakeBuffer(View& v, int width, int height) {
  State& st = Get();
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t bytes = stride * static_cast<size_t>(height);
  const int fd = memfd_create("tesra-buffer", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(st.shm, fd, static_cast<int32_t>(bytes));
  auto b = std::make_unique<Buffer>();
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride),
                                        WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  b->view = &v;
  b->pixels = static_cast<uint32_t*>(data);
  b->bytes = bytes;
  b->width = width;
  b->height = height;
  b->stale.push_back(RECT{0, 0, width, height});
  wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
  ++st.buffersMade;
  return b;
}

void DestroyBuffer(Buffer& b) {
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.pixels) munmap(b.pixels, b.bytes);
  b.buffer = nullptr;
  b.pixels = nullptr;
}

void FrameDone(void* data, wl_callback* callback, uint32_t) {
  auto* v = static_cast<View*>(data);
  wl_callback_destroy(callback);
  v->frame = nullptr;
  Flush(*v);
}

const wl_callback_listener kFrameListener = {FrameDone};

// Copies `box` (buffer pixels) of the view's source box of `s` into `b`,
// row by row; what lies outside the surface is black.
void CopyBox(const View& v, const Surface& s, Buffer& b, const RECT& box) {
  // The part of the box that the surface covers, in buffer pixels.
  const RECT inside = Common(box, Moved(RECT{0, 0, s.width, s.height}, -v.source.left,
                                        -v.source.top));
  for (int y = box.top; y < box.bottom; ++y) {
    uint32_t* row = b.pixels + static_cast<size_t>(y) * b.width;
    if (Empty(inside) || y < inside.top || y >= inside.bottom) {
      std::fill(row + box.left, row + box.right, 0u);
      continue;
    }
    std::fill(row + box.left, row + inside.left, 0u);
    std::memcpy(row + inside.left,
                s.pixels.data() + static_cast<size_t>(v.source.top + y) * s.width +
                    (v.source.left + inside.left),
                static_cast<size_t>(inside.right - inside.left) * sizeof(uint32_t));
    std::fill(row + inside.right, row + box.right, 0u);
  }
}

// Notes the client boxes of a paint on every view of the window.
void Note(HWND handle, const RECT* boxes, int count) {
  State& st = Get();
  auto it = st.windows.find(handle);
  if (it == st.windows.end() || !Live()) return;
  for (auto& v : it->second->views) {
    const int w = v->source.right - v->source.left, h = v->source.bottom - v->source.top;
    for (int i = 0; i < count; ++i) {
      const RECT inside =
          Common(Moved(boxes[i], -v->source.left, -v->source.top), RECT{0, 0, w, h});
      if (Empty(inside)) continue;
      AddBox(&v->pending, inside, kMaxDamage);
      for (auto& b : v->buffers) AddBox(&b->stale, inside, kMaxStale);
      v->dirty = true;
    }
    Flush(*v);
  }
  wl_display_flush(st.display);
}

}  // namespace

void Invalidate(View& v) {
  const RECT all{0, 0, v.source.right - v.source.left, v.source.bottom - v.source.top};
  v.pending.assign(1, all);
  for (auto& b : v.buffers) b->stale.assign(1, all);
  v.dirty = true;
}

void Flush(View& v) {
  State& st = Get();
  if (!v.configured || v.frame || !v.dirty || !Live()) return;
  auto w = FindWindowRecord(v.window->handle);
  if (!w) return;
  const int width = v.source.right - v.source.left, height = v.source.bottom - v.source.top;
  if (width <= 0 || height <= 0) return;
  // Buffers of another size are of no more use once free.
  v.buffers.erase(std::remove_if(v.buffers.begin(), v.buffers.end(),
                                 [&](const std::unique_ptr<Buffer>& b) {
                                   if (b->busy || (b->width == width && b->height == height))
                                     return false;
                                   DestroyBuffer(*b);
                                   return true;
                                 }),
                  v.buffers.end());
  Buffer* free = nullptr;
  for (auto& b : v.buffers)
    if (!b->busy && b->width == width && b->height == height) free = b.get();
  if (!free && v.buffers.size() < kMaxBuffers) {
    if (auto b = MakeBuffer(v, width, height)) {
      v.buffers.push_back(std::move(b));
      free = v.buffers.back().get();
    }
  }
  // Every buffer busy: the next release or frame shows these changes.
  if (!free) return;
  std::shared_ptr<Surface> s = platform::detail::ClientSurface(*w);
  if (!s) return;
  if (v.window->dialog) {
    // A dialog is small and its texts lie over its face: it is sent whole.
    Invalidate(v);
    free->stale.assign(1, v.pending[0]);
  }
  for (const RECT& box : free->stale) CopyBox(v, *s, *free, box);
  free->stale.clear();
  if (v.window->dialog) {
    DrawDialogTexts(v.window->handle, free->pixels, width, height);
    v.window->focusShown = platform::detail::Focus();
  }
  wl_surface_attach(v.surface, free->buffer, 0, 0);
  if (wl_surface_get_version(v.surface) >= 4) {
    for (const RECT& box : v.pending)
      wl_surface_damage_buffer(v.surface, box.left, box.top, box.right - box.left,
                               box.bottom - box.top);
  } else {
    wl_surface_damage(v.surface, 0, 0, INT32_MAX, INT32_MAX);
  }
  v.frame = wl_surface_frame(v.surface);
  wl_callback_add_listener(v.frame, &kFrameListener, &v);
  wl_surface_commit(v.surface);
  free->busy = true;
  v.pending.clear();
  v.dirty = false;
  ++st.commits;
}

void RefreshFocusMarks() {
  State& st = Get();
  const HWND focus = platform::detail::Focus();
  for (auto& [handle, win] : st.windows) {
    if (!win->dialog || win->focusShown == focus) continue;
    for (auto& v : win->views) {
      Invalidate(*v);
      Flush(*v);
    }
  }
}

void FreeBuffers(View& v) {
  for (auto& b : v.buffers) DestroyBuffer(*b);
  v.buffers.clear();
}

void WindowPainted(HWND window, const RECT& rect) {
  Note(window, &rect, 1);
}

void WindowPaintedBands(HWND window, const RECT* boxes, int count) {
  Note(window, boxes, count);
}

}  // namespace platform::wayland
