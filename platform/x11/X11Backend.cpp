// The X11 back end: its table and factory, the connection, the clock and
// the system calls that need no window.
//
// Implemented here: opening the display named by $DISPLAY (the factory
// returns null when it cannot, so the program fails as a Win32 program
// that cannot create its window), the pixel layout of the default visual
// (TrueColor of 15 to 32 bits; 0x00RRGGBB in 32 bits is copied as it is), MIT-SHM detection, the
// error handlers, the monotonic clock for GetTickCount, Sleep, the bell for MessageBeep (the core
// keeps the screen-saver-running flag) and the RandR monitors with the density of Xft.dpi.
// Windows, input and painting live in
// X11Windows.cpp, X11Events.cpp and X11Paint.cpp.
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Environment.h"
#include "platform/Input.h"
#include "platform/WindowStore.h"
#include "platform/x11/X11State.h"

namespace platform::x11 {
namespace {

int lastError = 0;

int OnError(Display*, XErrorEvent* e) {
  // A foreign window can vanish between two requests; remember the error
  // instead of ending the process, as Xlib's default handler would.
  lastError = e->error_code;
  return 0;
}

int OnIoError(Display*) {
  std::fprintf(stderr, "tesra: the connection to the X server was lost\n");
  return 0;
}

// Called instead of exit() when the connection breaks: the run ends through
// the message loop (every wait fails from now on), as a Win32 program ends
// when its desktop goes.
void OnIoErrorExit(Display*, void*) {
  Get().lost = true;
  ConnectionEnded();
}

// $DISPLAY as a message quotes it.
std::string DisplayText() {
  const char* name = std::getenv("DISPLAY");
  return std::string("the X display \"") + (name ? name : "") + "\"";
}

int LowBit(unsigned long mask) {
  int n = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++n;
  }
  return n;
}

int BitCount(unsigned long mask) {
  int n = 0;
  for (; mask; mask >>= 1) n += static_cast<int>(mask & 1);
  return n;
}

void ScreenSize(int* width, int* height) {
  State& st = Get();
  *width = DisplayWidth(st.display, st.screen);
  *height = DisplayHeight(st.display, st.screen);
}

// Xft.dpi of the resource database the server holds for the display (what
// desktops set for a scaled screen), or 96 when it is not set.
int XftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 96;
  const char* key = "Xft.dpi:";
  for (const char* line = resources; line && *line;) {
    if (std::strncmp(line, key, std::strlen(key)) == 0) {
      char* end = nullptr;
      const double dpi = std::strtod(line + std::strlen(key), &end);
      if (end != line + std::strlen(key) && dpi >= 24 && dpi <= 960)
        return static_cast<int>(dpi + 0.5);
      return 96;
    }
    line = std::strchr(line, '\n');
    if (line) ++line;
  }
  return 96;
}

// The RandR monitors of the screen (the outputs in use, or the monitors
// that `xrandr --setmonitor` defines), the primary first; none without
// RandR 1.5: the whole screen is then one monitor.
void Monitors(std::vector<platform::detail::MonitorDesc>* out) {
  State& st = Get();
  const int dpi = XftDpi(st.display);
  const platform::detail::MonitorDesc screen{
      {0, 0, DisplayWidth(st.display, st.screen), DisplayHeight(st.display, st.screen)}, dpi};
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(st.display, &event, &error) ||
      !XRRQueryVersion(st.display, &major, &minor) || (major == 1 && minor < 5) || major < 1) {
    out->push_back(screen);
    return;
  }
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(st.display, st.root, True, &count);
  if (!monitors) {
    out->push_back(screen);
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const XRRMonitorInfo& m = monitors[i];
      if ((m.primary != 0) != (pass == 0)) continue;
      out->push_back({{m.x, m.y, m.x + m.width, m.y + m.height}, dpi});
    }
  }
  XRRFreeMonitors(monitors);
  if (out->empty()) out->push_back(screen);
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

void SleepFor(DWORD ms) {
  Flush();
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void Beep(UINT) {
  State& st = Get();
  if (!Live()) return;
  XBell(st.display, 0);
  XFlush(st.display);
}

const platform::detail::Backend& Table() {
  static const platform::detail::Backend table = [] {
    platform::detail::Backend b("x11");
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
    b.lendPixels = LendPixels;
    b.adoptBitmap = AdoptBitmap;
    b.monitors = Monitors;
    b.rootWindow = RootWindowHandle;
    b.lost = [] { return Get().lost; };
    b.displayName = DisplayText;
    return b;
  }();
  return table;
}

// Reads the default visual's pixel layout; false for visuals we cannot
// fill (palettes, fewer than 15 bits).
bool ReadVisual(State& st) {
  st.visual = DefaultVisual(st.display, st.screen);
  st.depth = DefaultDepth(st.display, st.screen);
  XVisualInfo want{};
  want.visualid = XVisualIDFromVisual(st.visual);
  int count = 0;
  XVisualInfo* info = XGetVisualInfo(st.display, VisualIDMask, &want, &count);
  if (!info || count < 1) return false;
  const bool trueColor = info->c_class == TrueColor;
  const unsigned long r = info->red_mask, g = info->green_mask, b = info->blue_mask;
  XFree(info);
  if (!trueColor || st.depth < 15) return false;
  st.redShift = LowBit(r);
  st.greenShift = LowBit(g);
  st.blueShift = LowBit(b);
  st.redBits = BitCount(r);
  st.greenBits = BitCount(g);
  st.blueBits = BitCount(b);
  // Our surfaces hold 0x00RRGGBB; when the server's 32-bit pixels have the
  // same layout in our byte order, rows are copied as they are.
  int bpp = 0;
  int formats = 0;
  if (XPixmapFormatValues* f = XListPixmapFormats(st.display, &formats)) {
    for (int i = 0; i < formats; ++i)
      if (f[i].depth == st.depth) bpp = f[i].bits_per_pixel;
    XFree(f);
  }
  const bool littleEndianHost = [] {
    const uint32_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
  }();
  const bool serverLsb = ImageByteOrder(st.display) == LSBFirst;
  st.directPixels =
      bpp == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF && serverLsb == littleEndianHost;
  return true;
}

void Close(State& st) {
  if (!st.display) return;
  for (auto& [handle, w] : st.windows) {
    FreeFrame(w->frame);
    XDestroyWindow(st.display, w->xid);
  }
  FreeDrawingGcs();
  if (st.font) XFreeFont(st.display, st.font);
  if (st.gc) XFreeGC(st.display, st.gc);
  if (st.blankCursor) XFreeCursor(st.display, st.blankCursor);
  if (st.arrowCursor) XFreeCursor(st.display, st.arrowCursor);
  ConnectionEnded();
  XCloseDisplay(st.display);
  st = State{};
}

bool Open(State& st) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    platform::detail::SetBackendFailure(name ? "DISPLAY is empty: no X display to open"
                                             : "DISPLAY is not set: no X display to open");
    return false;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    platform::detail::SetBackendFailure("cannot open " + DisplayText() +
                                        " named by DISPLAY: no X server answers there");
    return false;
  }
  st.display = display;
  st.screen = DefaultScreen(display);
  st.root = RootWindow(display, st.screen);
  if (!ReadVisual(st)) {
    platform::detail::SetBackendFailure(DisplayText() +
                                        " has no TrueColor default visual of 15 bits or more");
    XCloseDisplay(display);
    st = State{};
    return false;
  }
  st.fd = ConnectionNumber(display);
  XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIoError);
  XSetIOErrorExitHandler(display, OnIoErrorExit, nullptr);
  // A write to a server that went away must fail, not end the process.
  struct sigaction previous {};
  if (sigaction(SIGPIPE, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL)
    std::signal(SIGPIPE, SIG_IGN);
  st.shmAvailable = XShmQueryExtension(display) && !platform::detail::X11NoSharedMemory();
  if (st.shmAvailable) st.shmCompletion = XShmGetEventBase(display) + ShmCompletion;
  st.wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  st.wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  st.netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  st.netWmState = XInternAtom(display, "_NET_WM_STATE", False);
  st.netWmStateAbove = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
  st.netWmStateFullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  st.utf8String = XInternAtom(display, "UTF8_STRING", False);

  // An empty 1x1 bitmap as a cursor hides the pointer.
  static const char kEmpty[1] = {0};
  Pixmap empty = XCreateBitmapFromData(display, st.root, kEmpty, 1, 1);
  XColor black{};
  st.blankCursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
  XFreePixmap(display, empty);
  st.arrowCursor = XCreateFontCursor(display, XC_left_ptr);

  // The dialog units of our layer are those of a 6 x 13 cell font.
  st.font = XLoadQueryFont(display, "6x13");
  if (!st.font) st.font = XLoadQueryFont(display, "fixed");
  XGCValues values{};
  values.graphics_exposures = False;
  st.gc = XCreateGC(display, st.root, GCGraphicsExposures, &values);
  if (st.font) XSetFont(display, st.gc, st.font->fid);
  return true;
}

}  // namespace

State& Get() {
  static State state;
  return state;
}

void Flush() {
  State& st = Get();
  if (!Live() || NextRequest(st.display) == st.flushedAt) return;
  XFlush(st.display);
  st.flushedAt = NextRequest(st.display);
}

int LastError() {
  return lastError;
}
void ClearError() {
  lastError = 0;
}

XWindowRecord* Find(HWND handle) {
  auto it = Get().windows.find(handle);
  return it == Get().windows.end() ? nullptr : it->second.get();
}

XWindowRecord* FindByXid(Window xid) {
  auto it = Get().byXid.find(xid);
  return it == Get().byXid.end() ? nullptr : Find(it->second);
}

}  // namespace platform::x11

namespace platform::detail {

const Backend* CreateX11Backend() {
  using namespace platform::x11;
  State& st = Get();
  // A new choice of back end forgets every window of the core: drop ours.
  Close(st);
  if (!Open(st)) return nullptr;
  SetForeignWindowQuery(&Table(), ForeignWindow);
  // The core starts with the cursor at (0, 0); a program that takes the
  // cursor position at start (the saver's threshold) must see the real one.
  ::Window rootReturn = 0, childReturn = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  if (XQueryPointer(st.display, st.root, &rootReturn, &childReturn, &rx, &ry, &wx, &wy, &mask))
    InputMouseMove(rx, ry);
  return &Table();
}

}  // namespace platform::detail
