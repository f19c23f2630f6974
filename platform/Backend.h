#pragma once
// The table through which the core of our Win32 layer talks to a back end
// (internal to platform/). The core owns windows, messages, timers, GDI
// objects and dialogs; a back end only shows windows, delivers input and
// keeps time. Input comes back into the core through platform/Input.h.
#include <memory>

#include "platform/Surface.h"
#include "platform/Win32.h"

namespace platform::detail {

struct Backend {
  const char* name;

  // Size of the primary screen in pixels.
  void (*screenSize)(int* width, int* height);
  // Milliseconds since an arbitrary start, wrapping at 2^32 (GetTickCount).
  DWORD (*tickCount)();
  // Waits until input or a scripted event has been fed to the core, or
  // until `timeoutMs` has passed (INFINITE: no limit). False when the run
  // must end instead (display gone, headless limit reached).
  bool (*waitEvents)(DWORD timeoutMs);
  // Called for every message retrieved; false stops the run (a back end
  // may use it to notice a program that never waits).
  bool (*keepRunning)();
  // Lets `ms` pass without retrieving messages (Sleep, waits with a limit).
  void (*sleep)(DWORD ms);

  // A window was created (after WM_CREATE); false refuses it and the
  // creation fails.
  bool (*windowCreated)(HWND window);
  // A window is about to be forgotten (after WM_NCDESTROY).
  void (*windowDestroyed)(HWND window);
  // A window was shown, hidden, moved or resized.
  void (*windowChanged)(HWND window);
  // Pixels of a window's client area changed inside `rect` (client
  // coordinates): show them.
  void (*windowPainted)(HWND window, const RECT& rect);
  // The cursor shape changed; null hides the cursor.
  void (*cursorChanged)(HCURSOR cursor);

  // Shows a message box and returns the id of the button chosen.
  int (*messageBox)(HWND owner, const char* text, const char* caption, UINT type);
  // Sounds the beep for an MB_ICON* type (or 0xFFFFFFFF, the simple beep).
  void (*beep)(UINT type);
  // SystemParametersInfoA for the actions a back end supports; FALSE for
  // the others.
  BOOL (*systemParameters)(UINT action, UINT uiParam, void* pvParam, UINT winIni);
  // Memory for a window's client surface of width x height, rows without
  // padding, that the back end shows without copying; null: the core keeps
  // its own (a null slot likewise).
  std::shared_ptr<LentPixels> (*lendPixels)(HWND window, int width, int height);
  // The screen's root window as a foreign window handle (one that
  // FindOrAdoptWindow adopts), so that a preview into it covers the
  // screen; null slot or null result: the back end has none.
  HWND (*rootWindow)();
};

// The back end in use, selecting one if none is yet; null when none can run.
const Backend* CurrentBackend();
// The back end in use without selecting one.
const Backend* SelectedBackend();

// Factories: null when the back end cannot run here.
const Backend* CreateHeadlessBackend();
#ifdef TESRA_HAVE_X11
const Backend* CreateX11Backend();
#endif

}  // namespace platform::detail
