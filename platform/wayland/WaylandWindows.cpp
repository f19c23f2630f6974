// Windows of the Wayland back end: which windows of our layer get
// surfaces, how each kind is made and unmade, and the cursor.
//
// Kinds:
// - the full-screen saver (a top-level WS_POPUP window without a caption):
//   one surface per output, each showing that output's box of the
//   window. With the layer shell it is a layer surface on the overlay
//   layer, anchored to every edge, over any exclusive zone, with the
//   keyboard to itself; without, an xdg_toplevel made full screen on that
//   output. An output that comes later, outside the window, shows the
//   primary's box (scaled by the viewporter where sizes differ);
// - a child of the background (--root, the preview into the "root
//   window"): the same per output, on the background layer and taking no
//   input; without a layer shell it cannot be shown, which is said once;
// - any other top-level window (a dialog): one xdg_toplevel of its client
//   size, which the compositor places.
// Children of our own windows have no surface: their parent draws them.
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/WindowStore.h"
#include "platform/wayland/WaylandState.h"

namespace platform::wayland {
namespace {

using platform::detail::FindWindowRecord;

bool IsFullScreenStyle(const platform::detail::Window& w) {
  return !w.parent && (w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION;
}

int Width(const RECT& r) {
  return r.right - r.left;
}
int Height(const RECT& r) {
  return r.bottom - r.top;
}

// The buffer scale and the viewport once the compositor gave the size.
void Fit(View& v) {
  State& st = Get();
  const int w = Width(v.source), h = Height(v.source);
  if (v.logicalWidth <= 0 || v.logicalHeight <= 0) {
    v.logicalWidth = std::max(1, w / v.scale);
    v.logicalHeight = std::max(1, h / v.scale);
  }
  // At a fractional scale the buffer has the output's real pixels and the
  // viewport brings it to the surface's logical size.
  const bool fractional = v.output && v.output->fraction > 0;
  const bool exact =
      !fractional && v.logicalWidth * v.scale == w && v.logicalHeight * v.scale == h;
  if (!exact && st.viewporter) {
    if (!v.viewport) v.viewport = wp_viewporter_get_viewport(st.viewporter, v.surface);
    wp_viewport_set_destination(v.viewport, v.logicalWidth, v.logicalHeight);
    wl_surface_set_buffer_scale(v.surface, 1);
  } else {
    if (v.viewport) {
      wp_viewport_destroy(v.viewport);
      v.viewport = nullptr;
    }
    wl_surface_set_buffer_scale(v.surface, v.scale);
  }
}

void Configured(View& v) {
  v.configured = true;
  Fit(v);
  Invalidate(v);
  Flush(v);
}

void DropView(View* v);

void PreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale) {
  auto* v = static_cast<View*>(data);
  Output* o = v->output;
  const int fraction = std::clamp(static_cast<int>(scale), 1, 16 * 120);
  if (!o || o->fraction == fraction) return;
  // The output now has other real pixels: its surfaces, this one too, are
  // made anew at them, as for a change of its integer scale.
  o->fraction = fraction;
  OutputRemoved(*o);
  OutputAdded(*o);
}

const wp_fractional_scale_v1_listener kFractionalListener = {PreferredScale};

void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                    uint32_t height) {
  auto* v = static_cast<View*>(data);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  v->logicalWidth = static_cast<int>(width);
  v->logicalHeight = static_cast<int>(height);
  Configured(*v);
}

void LayerClosed(void* data, zwlr_layer_surface_v1*) {
  DropView(static_cast<View*>(data));
}

const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

void SurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
  auto* v = static_cast<View*>(data);
  xdg_surface_ack_configure(surface, serial);
  Configured(*v);
}

const xdg_surface_listener kXdgSurfaceListener = {SurfaceConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  auto* v = static_cast<View*>(data);
  // A full-screen toplevel takes the output's size; any other keeps its own.
  if (v->output && width > 0 && height > 0) {
    v->logicalWidth = width;
    v->logicalHeight = height;
  }
}

void ToplevelClose(void* data, xdg_toplevel*) {
  auto* v = static_cast<View*>(data);
  PostMessageA(v->window->handle, WM_CLOSE, 0, 0);
}

// Bound at version 2 at most: the events of versions 4 and 5 never come.
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, nullptr,
                                                 nullptr};

// A view of `w` for output `o` (null: a window's only view, `source` its
// whole client area).
View* AddView(WlWindow& win, Output* o, const RECT& source, const std::string& title) {
  State& st = Get();
  auto v = std::make_unique<View>();
  v->window = &win;
  v->output = o;
  v->source = source;
  v->scale = o ? o->scale : 1;
  v->surface = wl_compositor_create_surface(st.compositor);
  wl_surface_set_user_data(v->surface, v.get());
  // Only the saver's surfaces follow an output's fractional scale; it
  // needs the viewporter to show their buffers at the logical size.
  if (o && st.fractionalScale && st.viewporter) {
    v->fractional = wp_fractional_scale_manager_v1_get_fractional_scale(st.fractionalScale,
                                                                         v->surface);
    wp_fractional_scale_v1_add_listener(v->fractional, &kFractionalListener, v.get());
  }
  if (o && st.layerShell) {
    const uint32_t layer =
        win.root ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    v->layer = zwlr_layer_shell_v1_get_layer_surface(st.layerShell, v->surface, o->output, layer,
                                                     "tesra");
    zwlr_layer_surface_v1_add_listener(v->layer, &kLayerListener, v.get());
    zwlr_layer_surface_v1_set_anchor(
        v->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                      ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(v->layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(v->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        v->layer, win.root ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                           : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    if (win.root) {
      // The picture behind everything takes no input at all.
      wl_region* none = wl_compositor_create_region(st.compositor);
      wl_surface_set_input_region(v->surface, none);
      wl_region_destroy(none);
    }
  } else {
    v->xdgSurface = xdg_wm_base_get_xdg_surface(st.wmBase, v->surface);
    xdg_surface_add_listener(v->xdgSurface, &kXdgSurfaceListener, v.get());
    v->toplevel = xdg_surface_get_toplevel(v->xdgSurface);
    xdg_toplevel_add_listener(v->toplevel, &kToplevelListener, v.get());
    xdg_toplevel_set_title(v->toplevel, title.c_str());
    xdg_toplevel_set_app_id(v->toplevel, "tesra");
    if (o) {
      xdg_toplevel_set_fullscreen(v->toplevel, o->output);
    } else {
      // Dialogs keep the size their template gives them.
      xdg_toplevel_set_min_size(v->toplevel, Width(source), Height(source));
      xdg_toplevel_set_max_size(v->toplevel, Width(source), Height(source));
    }
  }
  // The first commit, without a buffer, asks for the first configure.
  wl_surface_commit(v->surface);
  win.views.push_back(std::move(v));
  return win.views.back().get();
}

// The box of output `o` in the client coordinates of `w`, or, for an
// output outside it, the box of the window's first view.
RECT SourceFor(const WlWindow& win, const platform::detail::Window& w, const Output& o) {
  const RECT r = Moved(OutputRect(o), -w.clientRect.left, -w.clientRect.top);
  const RECT client{0, 0, Width(w.clientRect), Height(w.clientRect)};
  if (Same(Common(r, client), r)) return r;
  for (const auto& v : win.views)
    if (v->output) return v->source;
  const RECT part = Common(r, client);
  return Empty(part) ? client : part;
}

void ShowViews(WlWindow& win, const platform::detail::Window& w) {
  State& st = Get();
  if (win.fullScreen || win.root) {
    if (win.root && !st.layerShell) {
      std::fprintf(stderr,
                   "tesra: this Wayland compositor has no layer shell, so nothing can be drawn "
                   "behind its windows (--root)\n");
      std::fflush(stderr);
      _exit(1);
    }
    std::vector<Output*> order;
    Layout(nullptr, &order);
    for (Output* o : order) AddView(win, o, SourceFor(win, w, *o), w.title);
  } else {
    AddView(win, nullptr, RECT{0, 0, Width(w.clientRect), Height(w.clientRect)}, w.title);
  }
  wl_display_flush(st.display);
}

void DropView(View* v) {
  State& st = Get();
  if (st.keyboardFocus == v) st.keyboardFocus = nullptr;
  if (st.pointerFocus == v) st.pointerFocus = nullptr;
  WlWindow* win = v->window;
  auto it = std::find_if(win->views.begin(), win->views.end(),
                         [v](const std::unique_ptr<View>& p) { return p.get() == v; });
  if (it != win->views.end()) win->views.erase(it);
}

WlWindow* FindWindow(HWND handle) {
  auto it = Get().windows.find(handle);
  return it == Get().windows.end() ? nullptr : it->second.get();
}

}  // namespace

View::~View() {
  State& st = Get();
  if (st.keyboardFocus == this) st.keyboardFocus = nullptr;
  if (st.pointerFocus == this) st.pointerFocus = nullptr;
  if (frame) wl_callback_destroy(frame);
  FreeBuffers(*this);
  if (viewport) wp_viewport_destroy(viewport);
  if (fractional) wp_fractional_scale_v1_destroy(fractional);
  if (layer) zwlr_layer_surface_v1_destroy(layer);
  if (toplevel) xdg_toplevel_destroy(toplevel);
  if (xdgSurface) xdg_surface_destroy(xdgSurface);
  if (surface) wl_surface_destroy(surface);
}

bool WindowCreated(HWND handle) {
  State& st = Get();
  auto w = FindWindowRecord(handle);
  if (!w || !Live()) return false;
  auto win = std::make_unique<WlWindow>();
  win->handle = handle;
  if (w->parent) {
    auto p = FindWindowRecord(w->parent);
    if (!p) return false;
    // Controls and other children of our own windows are drawn by them.
    if (p->cls || p->proc) return true;
    // The only foreign window here is the background.
    if (w->parent != reinterpret_cast<HWND>(static_cast<uintptr_t>(1))) return false;
    win->root = true;
  } else {
    win->fullScreen = IsFullScreenStyle(*w);
    win->dialog = IsDialog(handle);
  }
  st.windows[handle] = std::move(win);
  return true;
}

void WindowDestroyed(HWND handle) {
  State& st = Get();
  st.windows.erase(handle);
  if (Live()) wl_display_flush(st.display);
}

void WindowChanged(HWND handle) {
  State& st = Get();
  WlWindow* win = FindWindow(handle);
  auto w = FindWindowRecord(handle);
  if (!win || !w || !Live()) return;
  const bool show = w->visible && !w->destroying;
  if (show && !win->shown) {
    win->shown = true;
    ShowViews(*win, *w);
  } else if (!show && win->shown) {
    win->shown = false;
    win->views.clear();
  } else if (show && !win->fullScreen && !win->root && win->views.size() == 1) {
    View& v = *win->views[0];
    const RECT whole{0, 0, Width(w->clientRect), Height(w->clientRect)};
    if (!Same(whole, v.source)) {
      v.source = whole;
      if (v.toplevel) {
        xdg_toplevel_set_min_size(v.toplevel, Width(whole), Height(whole));
        xdg_toplevel_set_max_size(v.toplevel, Width(whole), Height(whole));
      }
      v.logicalWidth = v.logicalHeight = 0;
      if (v.configured) {
        Fit(v);
        Invalidate(v);
        Flush(v);
      }
    }
  }
  wl_display_flush(st.display);
}

void CursorChanged(HCURSOR cursor) {
  State& st = Get();
  st.cursorHidden = cursor == nullptr;
  if (!Live() || !st.pointer || !st.pointerFocus) return;
  if (st.cursorHidden) {
    wl_pointer_set_cursor(st.pointer, st.pointerSerial, nullptr, 0, 0);
    return;
  }
  // Every cursor of ours is the arrow, from the user's theme
  // ($XCURSOR_THEME) or libwayland-cursor's own.
  if (!st.cursorTheme) st.cursorTheme = wl_cursor_theme_load(nullptr, 24, st.shm);
  wl_cursor* arrow =
      st.cursorTheme ? wl_cursor_theme_get_cursor(st.cursorTheme, "left_ptr") : nullptr;
  if (!arrow || arrow->image_count < 1) return;
  wl_cursor_image* image = arrow->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  if (!st.cursorSurface) st.cursorSurface = wl_compositor_create_surface(st.compositor);
  wl_surface_attach(st.cursorSurface, buffer, 0, 0);
  wl_surface_damage(st.cursorSurface, 0, 0, static_cast<int32_t>(image->width),
                    static_cast<int32_t>(image->height));
  wl_surface_commit(st.cursorSurface);
  wl_pointer_set_cursor(st.pointer, st.pointerSerial, st.cursorSurface,
                        static_cast<int32_t>(image->hotspot_x),
                        static_cast<int32_t>(image->hotspot_y));
}

void OutputAdded(Output& o) {
  State& st = Get();
  for (auto& [handle, win] : st.windows) {
    if (!win->shown || !(win->fullScreen || win->root)) continue;
    auto w = FindWindowRecord(handle);
    if (!w) continue;
    AddView(*win, &o, SourceFor(*win, *w, o), w->title);
  }
  // A compositor may show its own cursor again when its outputs change.
  if (st.cursorHidden) CursorChanged(nullptr);
  if (Live()) wl_display_flush(st.display);
}

void OutputRemoved(Output& o) {
  State& st = Get();
  for (auto& [handle, win] : st.windows) {
    for (size_t i = win->views.size(); i-- > 0;)
      if (win->views[i]->output == &o) DropView(win->views[i].get());
  }
}

View* FindView(wl_surface* surface) {
  if (!surface) return nullptr;
  State& st = Get();
  for (auto& [handle, win] : st.windows)
    for (auto& v : win->views)
      if (v->surface == surface) return v.get();
  return nullptr;
}

POINT ScreenPoint(const View& v, double x, double y) {
  auto w = FindWindowRecord(v.window->handle);
  const int lw = std::max(1, v.logicalWidth), lh = std::max(1, v.logicalHeight);
  const double fx = static_cast<double>(Width(v.source)) / lw;
  const double fy = static_cast<double>(Height(v.source)) / lh;
  const int left = (w ? w->clientRect.left : 0) + v.source.left;
  const int top = (w ? w->clientRect.top : 0) + v.source.top;
  return POINT{left + static_cast<LONG>(x * fx), top + static_cast<LONG>(y * fy)};
}

}  // namespace platform::wayland
