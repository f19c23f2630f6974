// The Wayland back end: its table and factory, the connection and the
// globals it binds, the outputs and their layout, the wait of the message
// loop, the clock and the calls that need no window.
//
// The factory runs only where a compositor is to be expected ($WAYLAND_DISPLAY
// set, or $XDG_RUNTIME_DIR/wayland-0 present) and returns null when the
// connection fails or the compositor lacks what every window needs
// (wl_compositor, wl_shm, xdg_wm_base). Losing the compositor later ends
// the process at once with one line on stderr and status 1: nothing shows
// its windows any more, and no change of the settings is ever half made
// (the registry file is replaced in one rename).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/WindowStore.h"
#include "platform/wayland/WaylandState.h"

namespace platform::wayland {
namespace {

using platform::detail::MonitorDesc;

// ---- outputs ----

void OutputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                    const char*, const char*, int32_t) {
  auto* o = static_cast<Output*>(data);
  if (!o->logicalKnown) {
    o->x = x;
    o->y = y;
  }
}

void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  auto* o = static_cast<Output*>(data);
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    o->modeWidth = width;
    o->modeHeight = height;
  }
}

void OutputDone(void* data, wl_output*) {
  auto* o = static_cast<Output*>(data);
  const bool first = !o->done;
  o->done = true;
  // A change of an output that has surfaces (its scale, its mode) gives it
  // new ones; a new output its first.
  if (!first) OutputRemoved(*o);
  OutputAdded(*o);
}

void OutputScale(void* data, wl_output*, int32_t factor) {
  static_cast<Output*>(data)->scale = std::clamp(factor, 1, 16);
}

// Bound at version 3: the name and description events of version 4 never come.
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale,
                                           nullptr, nullptr};

void XdgOutputPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  auto* o = static_cast<Output*>(data);
  o->x = x;
  o->y = y;
  o->logicalKnown = true;
}

void XdgOutputSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* o = static_cast<Output*>(data);
  o->logicalWidth = width;
  o->logicalHeight = height;
  o->logicalKnown = true;
}

void XdgOutputDone(void*, zxdg_output_v1*) {}

void XdgOutputName(void* data, zxdg_output_v1*, const char* name) {
  static_cast<Output*>(data)->connector = name ? name : "";
}

void XdgOutputDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutputListener = {XdgOutputPosition, XdgOutputSize,
                                                    XdgOutputDone, XdgOutputName,
                                                    XdgOutputDescription};

void WatchLogical(State& st, Output& o) {
  if (!st.outputManager || o.xdgOutput) return;
  o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(st.outputManager, o.output);
  zxdg_output_v1_add_listener(o.xdgOutput, &kXdgOutputListener, &o);
}

void DropOutput(Output& o) {
  if (o.xdgOutput) zxdg_output_v1_destroy(o.xdgOutput);
  if (o.output) {
    if (wl_output_get_version(o.output) >= 3)
      wl_output_release(o.output);
    else
      wl_output_destroy(o.output);
  }
  o.xdgOutput = nullptr;
  o.output = nullptr;
}

// ---- globals ----

void WmBasePing(void*, xdg_wm_base* base, uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {WmBasePing};

void SeatCaps(void*, wl_seat*, uint32_t caps) {
  SeatCapabilities(caps);
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCaps, SeatName};

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* iface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, iface, std::min(offered, wanted)));
}

void Global(void*, wl_registry* registry, uint32_t name, const char* iface, uint32_t version) {
  State& st = Get();
  const std::string i = iface;
  if (i == wl_compositor_interface.name) {
    st.compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
  } else if (i == wl_shm_interface.name) {
    st.shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (i == wl_seat_interface.name && !st.seat) {
    st.seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    wl_seat_add_listener(st.seat, &kSeatListener, nullptr);
  } else if (i == xdg_wm_base_interface.name) {
    st.wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(st.wmBase, &kWmBaseListener, nullptr);
  } else if (i == zwlr_layer_shell_v1_interface.name) {
    if (!platform::detail::WaylandNoLayerShell())
      st.layerShell =
          Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 3);
  } else if (i == zxdg_output_manager_v1_interface.name) {
    st.outputManager = Bind<zxdg_output_manager_v1>(registry, name,
                                                    &zxdg_output_manager_v1_interface, version, 3);
    for (auto& o : st.outputs) WatchLogical(st, *o);
  } else if (i == wp_fractional_scale_manager_v1_interface.name) {
    st.fractionalScale = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (i == wp_viewporter_interface.name) {
    st.viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (i == wl_output_interface.name) {
    auto o = std::make_unique<Output>();
    o->name = name;
    o->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 3);
    wl_output_add_listener(o->output, &kOutputListener, o.get());
    WatchLogical(st, *o);
    st.outputs.push_back(std::move(o));
  }
}

void GlobalRemove(void*, wl_registry*, uint32_t name) {
  State& st = Get();
  for (auto it = st.outputs.begin(); it != st.outputs.end(); ++it) {
    if ((*it)->name != name) continue;
    OutputRemoved(**it);
    DropOutput(**it);
    st.outputs.erase(it);
    return;
  }
}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// ---- the table ----

void ScreenSize(int* width, int* height) {
  std::vector<MonitorDesc> monitors;
  Layout(&monitors, nullptr);
  RECT all = monitors.empty() ? RECT{0, 0, 1024, 768} : monitors[0].rect;
  for (const MonitorDesc& m : monitors) {
    all.left = std::min(all.left, m.rect.left);
    all.top = std::min(all.top, m.rect.top);
    all.right = std::max(all.right, m.rect.right);
    all.bottom = std::max(all.bottom, m.rect.bottom);
  }
  *width = all.right - all.left;
  *height = all.bottom - all.top;
}

void Monitors(std::vector<MonitorDesc>* out) {
  Layout(out, nullptr);
}

DWORD TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const unsigned long long ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ULL +
                                static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL;
  return static_cast<DWORD>(ms);
}

bool KeepRunning() {
  return !Get().lost;
}

void Check() {
  State& st = Get();
  if (wl_display_get_error(st.display)) ConnectionLost();
}

bool WaitEvents(DWORD timeoutMs) {
  State& st = Get();
  if (st.lost) return false;
  RefreshFocusMarks();
  if (wl_display_dispatch_pending(st.display) < 0) ConnectionLost();
  while (wl_display_prepare_read(st.display) != 0) {
    if (wl_display_dispatch_pending(st.display) < 0) ConnectionLost();
  }
  if (wl_display_flush(st.display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(st.display);
    ConnectionLost();
  }
  pollfd p{wl_display_get_fd(st.display), POLLIN, 0};
  const int timeout =
      timeoutMs == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, INT_MAX));
  const int r = poll(&p, 1, timeout);
  if (r > 0 && (p.revents & POLLIN)) {
    if (wl_display_read_events(st.display) < 0) ConnectionLost();
  } else {
    wl_display_cancel_read(st.display);
    if (r < 0 && errno != EINTR) ConnectionLost();
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) ConnectionLost();
  }
  if (wl_display_dispatch_pending(st.display) < 0) ConnectionLost();
  SettleFocus();
  wl_display_flush(st.display);
  Check();
  return true;
}

void SleepFor(DWORD ms) {
  if (Live()) wl_display_flush(Get().display);
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

// No window of its own: the text goes to stderr and the answer is the
// button that changes nothing (Cancel, No, or OK where that is the only one).
// Message boxes: Wayland has none to ask for, so a message box is a dialog
// of our own, run modally by the core as any dialog (a toplevel that the
// compositor places): its text line by line, and the buttons of its type
// at the bottom right. Enter commands the first button, Escape and the
// close box Cancel (or the only button, as for a box with OK alone).
struct BoxButton {
  int id;
  const char* label;
};

struct BoxState {
  std::vector<std::string> lines;
  std::vector<platform::DialogItem> items;
  platform::DialogTemplate dialog{};
  std::vector<BoxButton> buttons;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    default:
      return {{IDOK, "OK"}};
  }
}

// The text in lines of at most `width` characters, broken at blanks.
std::vector<std::string> BoxLines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string rest = text.substr(start, end - start);
    while (rest.size() > width) {
      size_t cut = rest.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
      lines.push_back(rest.substr(0, cut));
      rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    start = end + 1;
  }
  return lines;
}

BoxState* currentBox = nullptr;

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND || !currentBox) return FALSE;
  const int id = LOWORD(wParam);
  const std::vector<BoxButton>& buttons = currentBox->buttons;
  for (const BoxButton& b : buttons)
    if (b.id == id) {
      EndDialog(box, id);
      return TRUE;
    }
  if (id == IDCANCEL && buttons.size() == 1) EndDialog(box, buttons[0].id);
  return TRUE;
}

// The resource id of the message box's template: none of the program's.
constexpr int kMessageBoxTemplate = 0x7F00;

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  // Dialog units: a character is 4 wide and 8 tall; margins of 7, buttons
  // 50 x 14 with 4 between them.
  BoxState state;
  state.lines = BoxLines(text ? text : "", 72);
  state.buttons = ButtonsOf(type);
  size_t widest = 0;
  for (const std::string& l : state.lines) widest = std::max(widest, l.size());
  const int buttonsWidth = static_cast<int>(state.buttons.size()) * 54 - 4;
  const int cx = std::max(static_cast<int>(widest) * 4, buttonsWidth) + 14;
  const int textHeight = static_cast<int>(state.lines.size()) * 8;
  const int cy = 7 + textHeight + 7 + 14 + 7;
  for (size_t i = 0; i < state.lines.size(); ++i)
    state.items.push_back({"STATIC", state.lines[i].c_str(), -1, WS_CHILD | WS_VISIBLE | SS_LEFT,
                           7, 7 + static_cast<int>(i) * 8, cx - 14, 8});
  int x = cx - 7 - buttonsWidth;
  for (size_t i = 0; i < state.buttons.size(); ++i, x += 54)
    state.items.push_back({"BUTTON", state.buttons[i].label, state.buttons[i].id,
                           static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                                              (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP
                                                      : BS_PUSHBUTTON)),
                           x, 7 + textHeight + 7, 50, 14});
  state.dialog = {caption ? caption : "Tesra",
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
                  0,
                  0,
                  0,
                  cx,
                  cy,
                  "MS Shell Dlg",
                  8,
                  state.items.data(),
                  static_cast<int>(state.items.size())};
  // Nested boxes (one from a box's owner while it runs) each keep their
  // own template; the resource names the newest.
  BoxState* outer = currentBox;
  currentBox = &state;
  platform::RegisterDialogResource(kMessageBoxTemplate, &state.dialog);
  const INT_PTR chosen = DialogBoxParamA(nullptr, MAKEINTRESOURCE(kMessageBoxTemplate), owner,
                                         BoxProc, 0);
  currentBox = outer;
  if (outer) platform::RegisterDialogResource(kMessageBoxTemplate, &outer->dialog);
  if (chosen > 0) return static_cast<int>(chosen);
  // The box could not be shown (the compositor went away): say it on
  // standard error and answer the button that changes nothing.
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "Tesra", text ? text : "");
  for (const BoxButton& b : state.buttons)
    if (b.id == IDCANCEL || b.id == IDNO) return b.id;
  return state.buttons[0].id;
}

void Beep(UINT) {}

// The background window of --root, as a foreign window that a preview
// child goes into; one value that no window of ours has.
HWND RootWindowHandle() {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(1));
}

bool ForeignWindow(HWND handle, RECT* rect) {
  if (handle != RootWindowHandle()) return false;
  int w = 0, h = 0;
  ScreenSize(&w, &h);
  std::vector<MonitorDesc> monitors;
  Layout(&monitors, nullptr);
  RECT all = monitors.empty() ? RECT{0, 0, w, h} : monitors[0].rect;
  for (const MonitorDesc& m : monitors) {
    all.left = std::min(all.left, m.rect.left);
    all.top = std::min(all.top, m.rect.top);
    all.right = std::max(all.right, m.rect.right);
    all.bottom = std::max(all.bottom, m.rect.bottom);
  }
  *rect = all;
  return true;
}

const platform::detail::Backend& Table() {
  static const platform::detail::Backend table = [] {
    platform::detail::Backend b("wayland");
    b.screenSize = ScreenSize;
    b.tickCount = TickCount;
    b.waitEvents = WaitEvents;
    b.keepRunning = KeepRunning;
    b.sleep = SleepFor;
    b.windowCreated = WindowCreated;
    b.windowDestroyed = WindowDestroyed;
    b.windowChanged = WindowChanged;
    b.windowPainted = WindowPainted;
    b.windowPaintedBands = WindowPaintedBands;
    b.cursorChanged = CursorChanged;
    b.messageBox = MessageBox;
    b.beep = Beep;
    b.monitors = Monitors;
    b.rootWindow = RootWindowHandle;
    return b;
  }();
  return table;
}

void Close(State& st) {
  if (!st.display) return;
  st.windows.clear();
  ReleaseSeat();
  if (st.cursorSurface) wl_surface_destroy(st.cursorSurface);
  if (st.cursorTheme) wl_cursor_theme_destroy(st.cursorTheme);
  for (auto& o : st.outputs) DropOutput(*o);
  st.outputs.clear();
  if (st.fractionalScale) wp_fractional_scale_manager_v1_destroy(st.fractionalScale);
  if (st.viewporter) wp_viewporter_destroy(st.viewporter);
  if (st.outputManager) zxdg_output_manager_v1_destroy(st.outputManager);
  if (st.layerShell) zwlr_layer_shell_v1_destroy(st.layerShell);
  if (st.wmBase) xdg_wm_base_destroy(st.wmBase);
  if (st.seat) wl_seat_destroy(st.seat);
  if (st.shm) wl_shm_destroy(st.shm);
  if (st.compositor) wl_compositor_destroy(st.compositor);
  if (st.registry) wl_registry_destroy(st.registry);
  if (st.xkb) xkb_context_unref(st.xkb);
  wl_display_disconnect(st.display);
  st = State{};
}

}  // namespace

bool Expected() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (name && *name) return true;
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (!dir || !*dir) return false;
  return access((std::string(dir) + "/wayland-0").c_str(), F_OK) == 0;
}

namespace {

bool Open(State& st) {
  if (!Expected()) return false;
  st.display = wl_display_connect(nullptr);
  if (!st.display) return false;
  st.registry = wl_display_get_registry(st.display);
  wl_registry_add_listener(st.registry, &kRegistryListener, nullptr);
  // The globals, then the outputs' and the seat's first events.
  if (wl_display_roundtrip(st.display) < 0 || wl_display_roundtrip(st.display) < 0) {
    Close(st);
    return false;
  }
  if (!st.compositor || !st.shm || !st.wmBase) {
    std::fprintf(stderr,
                 "tesra: the Wayland compositor offers no %s\n",
                 !st.compositor ? "wl_compositor" : !st.shm ? "wl_shm" : "xdg_wm_base");
    Close(st);
    return false;
  }
  st.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  return true;
}

}  // namespace

State& Get() {
  static State state;
  return state;
}

RECT OutputRect(const Output& o) {
  const State& st = Get();
  // Corners at the logical place times a whole scale no output exceeds.
  int greatest = 1;
  for (const auto& other : st.outputs)
    if (other->done)
      greatest = std::max(greatest, other->fraction > 0 ? (other->fraction + 119) / 120
                                                         : other->scale);
  const int lw = o.logicalKnown && o.logicalWidth > 0 ? o.logicalWidth : o.modeWidth / o.scale;
  const int lh = o.logicalKnown && o.logicalHeight > 0 ? o.logicalHeight : o.modeHeight / o.scale;
  const int left = o.x * greatest, top = o.y * greatest;
  const int w = o.fraction > 0 ? ScaledSize(lw, o.fraction) : lw * o.scale;
  const int h = o.fraction > 0 ? ScaledSize(lh, o.fraction) : lh * o.scale;
  return RECT{left, top, left + std::max(1, w), top + std::max(1, h)};
}

void Layout(std::vector<MonitorDesc>* out, std::vector<Output*>* order) {
  const State& st = Get();
  std::vector<Output*> done;
  for (const auto& o : st.outputs)
    if (o->done && o->output) done.push_back(o.get());
  // The primary: the output at the logical origin, else the first.
  auto primary = std::find_if(done.begin(), done.end(),
                              [](const Output* o) { return o->x == 0 && o->y == 0; });
  if (primary != done.end()) std::rotate(done.begin(), primary, primary + 1);
  for (Output* o : done) {
    if (out) out->push_back({OutputRect(*o), OutputDpi(*o)});
    if (order) order->push_back(o);
  }
}

void ConnectionLost() {
  State& st = Get();
  st.lost = true;
  std::fprintf(stderr, "tesra: the connection to the Wayland compositor was lost\n");
  std::fflush(stderr);
  _exit(1);
}

}  // namespace platform::wayland

namespace platform::detail {

bool WaylandExpected() {
  return platform::wayland::Expected();
}

const Backend* CreateWaylandBackend() {
  using namespace platform::wayland;
  State& st = Get();
  // A new choice of back end forgets every window of the core: drop ours.
  Close(st);
  if (!Open(st)) return nullptr;
  SetForeignWindowQuery(&Table(), ForeignWindow);
  return &Table();
}

}  // namespace platform::detail
