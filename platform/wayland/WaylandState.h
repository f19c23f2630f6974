#pragma once
// State of the Wayland back end (internal to platform/wayland/; the only
// header that names Wayland types, and none outside this folder includes
// it).
//
// Screen coordinates: each output is a monitor whose rectangle has the
// output's size in its own pixels (logical size times its scale) and whose
// corner is the output's logical position times the greatest scale of all
// outputs. Monitors then never overlap, and every one is drawn at its real
// pixels. The pointer's place on a surface maps into that monitor.
//
// Every top-level window of our layer that is shown gets surfaces: the
// full-screen saver one per output (a layer surface on the overlay layer,
// or an xdg_toplevel made full screen where there is no layer shell), any
// other window one xdg_toplevel. Each surface shows a box of the window's
// client pixels (`source`), copied into wl_shm buffers of its own.
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "fractional-scale-v1-client.h"
#include "platform/Win32.h"
#include "viewporter-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace platform::wayland {

struct Output {
  uint32_t name = 0;  // the registry's
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  int scale = 1;
  // The preferred scale of its surfaces in 120ths (wp_fractional_scale_v1);
  // 0 until one was told, and then it rules over `scale`.
  int fraction = 0;
  int modeWidth = 0, modeHeight = 0;  // the current mode, in pixels
  int x = 0, y = 0;                   // logical position
  int logicalWidth = 0, logicalHeight = 0;
  bool logicalKnown = false;  // from zxdg_output_v1
  bool done = false;          // a first wl_output.done arrived
  std::string connector;
};

struct View;

// One wl_shm buffer of a surface.
struct Buffer {
  View* view = nullptr;  // whose buffer it is
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  size_t bytes = 0;
  int width = 0, height = 0;
  bool busy = false;  // attached, not yet released by the compositor
  // Where it differs from the window's pixels: what it missed since it was
  // last filled.
  std::vector<RECT> stale;
};

struct WlWindow;

// One wl_surface showing the box `source` of a window's client pixels.
struct View {
  WlWindow* window = nullptr;
  Output* output = nullptr;  // the saver's surfaces: the output it covers
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wp_viewport* viewport = nullptr;
  wp_fractional_scale_v1* fractional = nullptr;
  RECT source{0, 0, 0, 0};  // client coordinates of the window
  int scale = 1;            // buffer scale
  int logicalWidth = 0, logicalHeight = 0;  // from the configure
  bool configured = false;
  wl_callback* frame = nullptr;  // a frame callback not yet done
  // Boxes (buffer pixels) changed since the last commit; `whole`: all.
  std::vector<RECT> pending;
  bool dirty = false;
  std::vector<std::unique_ptr<Buffer>> buffers;
  uint32_t enterSerial = 0;  // the pointer's last entry, for the cursor

  View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  ~View();
};

struct WlWindow {
  HWND handle = nullptr;
  bool fullScreen = false;  // the saver: one view per output
  bool root = false;        // --root: views on the background layer
  bool shown = false;
  bool dialog = false;        // its texts are drawn over its face
  HWND focusShown = nullptr;  // the focus whose mark was last drawn
  std::vector<std::unique_ptr<View>> views;
};

struct State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zxdg_output_manager_v1* outputManager = nullptr;
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* keyState = nullptr;
  int repeatRate = 0;
  std::vector<std::unique_ptr<Output>> outputs;
  std::map<HWND, std::unique_ptr<WlWindow>> windows;
  View* keyboardFocus = nullptr;
  View* pointerFocus = nullptr;
  uint32_t pointerSerial = 0;
  bool cursorHidden = false;
  wl_cursor_theme* cursorTheme = nullptr;  // loaded when the arrow is first shown
  wl_surface* cursorSurface = nullptr;
  bool lost = false;
  // Counts, so that tests can see what was sent; nothing reads them.
  unsigned long commits = 0;
  unsigned long buffersMade = 0;
};

State& Get();

// Rectangles, left and top inside, right and bottom outside.
inline bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
inline bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline RECT Moved(RECT r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
// The common part of two boxes; empty (all zero) when they do not meet.
inline RECT Common(const RECT& a, const RECT& b) {
  const RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
               a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  return Empty(r) ? RECT{0, 0, 0, 0} : r;
}
inline RECT Around(const RECT& a, const RECT& b) {
  return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

inline bool Live() {
  return Get().display && !Get().lost;
}

// Monitors as Backend::monitors reports them, in the order of `outputs`
// that are done, the primary (the one at the logical origin, else the
// first) first; `order` gets the outputs in that order.
void Layout(std::vector<platform::detail::MonitorDesc>* out, std::vector<Output*>* order);
// The rectangle of one output in screen coordinates.
RECT OutputRect(const Output& o);
// Pixels of `logical` surface units at a scale of `fraction` 120ths.
inline int ScaledSize(int logical, int fraction) {
  return (logical * fraction + 60) / 120;
}
// Dots per inch of an output: 96 at 100 %.
inline int OutputDpi(const Output& o) {
  return o.fraction > 0 ? (96 * o.fraction + 60) / 120 : 96 * o.scale;
}

// ---- WaylandWindows.cpp ----
bool WindowCreated(HWND window);
void WindowDestroyed(HWND window);
void WindowChanged(HWND window);
void CursorChanged(HCURSOR cursor);
// An output appeared (done) or is going: saver windows gain or lose views.
void OutputAdded(Output& o);
void OutputRemoved(Output& o);
// The view under a wl_surface, or null.
View* FindView(wl_surface* surface);
// The screen point of a place on a view's surface (surface coordinates).
POINT ScreenPoint(const View& v, double x, double y);

// ---- WaylandPaint.cpp ----
void WindowPainted(HWND window, const RECT& rect);
void WindowPaintedBands(HWND window, const RECT* boxes, int count);
// The view's whole box is to be shown again (first configure, resize).
void Invalidate(View& v);
// Commits what a view owes when it may (configured, no frame pending, a
// free buffer).
void Flush(View& v);
void FreeBuffers(View& v);
// Redraws dialogs whose focused control changed since they were drawn.
void RefreshFocusMarks();

// ---- WaylandText.cpp ----
// A dialog window (its controls' texts are drawn by us).
bool IsDialog(HWND window);
// Draws the texts of the controls of `dialog` and its focus mark over its
// client pixels (rows of `width`, no padding).
void DrawDialogTexts(HWND dialog, uint32_t* pixels, int width, int height);

// ---- WaylandInput.cpp ----
void SeatCapabilities(uint32_t caps);
void ReleaseSeat();
// After a batch of events: deactivates a window whose keyboard focus went
// to another program.
void SettleFocus();

// $WAYLAND_DISPLAY is set, or $XDG_RUNTIME_DIR/wayland-0 exists.
bool Expected();

// Ends the process for a lost compositor: one line, status 1.
[[noreturn]] void ConnectionLost();

}  // namespace platform::wayland
