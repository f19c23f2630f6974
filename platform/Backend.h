#pragma once
// The table through which the core of our Win32 layer talks to a back end
// (internal to platform/). The core owns windows, messages, timers, GDI
// objects and dialogs; a back end only shows windows, delivers input and
// keeps time. Input comes back into the core through platform/Input.h.
#include <memory>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "platform/Win32.h"

namespace platform::detail {

// A back end fills its table slot by slot, by name; the constructor keeps
// the table from being filled by position, where a slot could land in the
// place of another of the same type.

// One monitor as a back end reports it.
struct MonitorDesc {
  RECT rect;  // screen coordinates
  int dpi;    // dots per inch of its effective scale; 96 is 100 %
};

struct Backend {
  explicit Backend(const char* backendName) : name(backendName) {}

  const char* name;

  // Size of the primary screen in pixels.
  void (*screenSize)(int* width, int* height) = nullptr;
  // Milliseconds since an arbitrary start, wrapping at 2^32 (GetTickCount).
  DWORD (*tickCount)() = nullptr;
  // Waits until input or a scripted event has been fed to the core, or
  // until `timeoutMs` has passed (INFINITE: no limit). False when the run
  // must end instead (display gone, headless limit reached).
  bool (*waitEvents)(DWORD timeoutMs) = nullptr;
  // Called for every message retrieved; false stops the run (a back end
  // may use it to notice a program that never waits).
  bool (*keepRunning)() = nullptr;
  // Lets `ms` pass without retrieving messages (Sleep, waits with a limit).
  void (*sleep)(DWORD ms) = nullptr;

  // A window was created (after WM_CREATE); false refuses it and the
  // creation fails.
  bool (*windowCreated)(HWND window) = nullptr;
  // A window is about to be forgotten (after WM_NCDESTROY).
  void (*windowDestroyed)(HWND window) = nullptr;
  // A window was shown, hidden, moved or resized.
  void (*windowChanged)(HWND window) = nullptr;
  // Pixels of a window's client area changed inside `rect` (client
  // coordinates): show them.
  void (*windowPainted)(HWND window, const RECT& rect) = nullptr;
  // The same for changes in several boxes that do not overlap, sorted by
  // top then left, boxes of equal top equally tall; null: windowPainted
  // gets the box around them.
  void (*windowPaintedBands)(HWND window, const RECT* boxes, int count) = nullptr;
  // The cursor shape changed; null hides the cursor.
  void (*cursorChanged)(HCURSOR cursor) = nullptr;

  // Shows a message box and returns the id of the button chosen.
  int (*messageBox)(HWND owner, const char* text, const char* caption, UINT type) = nullptr;
  // Sounds the beep for an MB_ICON* type (or 0xFFFFFFFF, the simple beep).
  void (*beep)(UINT type) = nullptr;
  // SystemParametersInfoA for the actions a back end supports; FALSE for
  // the others (a null slot: none). It sees every call; the core itself
  // answers SPI_SETSCREENSAVERRUNNING and SPI_GETSCREENSAVERRUNNING.
  BOOL (*systemParameters)(UINT action, UINT uiParam, void* pvParam, UINT winIni) = nullptr;
  // Memory for a window's client surface of width x height, rows without
  // padding, that the back end shows without copying; null: the core keeps
  // its own (a null slot likewise).
  std::shared_ptr<LentPixels> (*lendPixels)(HWND window, int width, int height) = nullptr;
  // A memory bitmap compatible with a DC of `window` (CreateCompatibleBitmap):
  // the back end may give it a drawing driver of its own, which keeps its
  // pixels on the display (sets bitmap->driver and bitmap->device). False
  // (a null slot likewise) leaves it to the raster driver.
  bool (*adoptBitmap)(HWND window, Surface* bitmap) = nullptr;
  // The monitors, the primary first. Screen coordinates are the back end's
  // own, so the primary need not start at (0, 0) as on Windows. Empty (a
  // null slot likewise): one monitor of screenSize at (0, 0), 96 dpi.
  void (*monitors)(std::vector<MonitorDesc>* out) = nullptr;
  // The screen's root window as a foreign window handle (one that
  // FindOrAdoptWindow adopts), so that a preview into it covers the
  // screen; null slot or null result: the back end has none.
  HWND (*rootWindow)() = nullptr;
  // True once the display went away under the running program (the X
  // server ended); a null slot: it cannot.
  bool (*lost)() = nullptr;
  // The display shown on, for messages ("the X display \":1\""); null slot:
  // the back end's name.
  std::string (*displayName)() = nullptr;
};

// The back end in use, selecting one if none is yet; null when none can run.
const Backend* CurrentBackend();
// The back end in use without selecting one.
const Backend* SelectedBackend();

// Factories: null when the back end cannot run here, after saying why
// with SetBackendFailure when there is more to say than its name.
const Backend* CreateHeadlessBackend();
#ifdef TESRA_HAVE_X11
const Backend* CreateX11Backend();
#endif
#ifdef TESRA_HAVE_WAYLAND
const Backend* CreateWaylandBackend();
// Whether a compositor is to be expected ($WAYLAND_DISPLAY, or
// $XDG_RUNTIME_DIR/wayland-0): the Wayland back end is then the choice.
bool WaylandExpected();
#endif

// Why the factory that runs now cannot give its back end: the cause and
// the display tried, in words that follow "tesra: ".
void SetBackendFailure(const std::string& why);

}  // namespace platform::detail
