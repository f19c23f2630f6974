#pragma once
// Choosing the back end that shows windows and delivers input.
//
// The back ends, in order of preference:
//   "wayland"  surfaces of a Wayland compositor (when built, TESRA_WAYLAND);
//              it can run when $WAYLAND_DISPLAY (or $XDG_RUNTIME_DIR/
//              wayland-0) names a compositor that answers.
//   "x11"      real windows on an X server (when built with TESRA_X11);
//              it can run when $DISPLAY opens.
//   "headless" windows in memory, a virtual clock and scripted input
//              (platform/headless/Headless.h). It runs only on demand:
//              a program that finds no display should fail cleanly rather
//              than animate invisibly.
//
// The first call that needs a back end (CreateWindowExA, GetMessageA,
// GetSystemMetrics, ...) selects one: the one named by the environment
// variable TESRA_BACKEND if it is set, otherwise the first that can run.
// When none can, window creation fails and the reason goes to standard
// error once. Tests select the headless one with platform::headless::Use().
// Memory device contexts, bitmaps, the registry and the kernel calls work
// without any back end.

#include <string>

#include "platform/Win32.h"

namespace platform {

// Selects the named back end now ("headless", "x11"), or the automatic
// choice for nullptr, replacing any earlier choice and forgetting every
// window. False when that back end is not built or cannot run.
bool SelectBackend(const char* name);

// For a program that will draw into another program's window, named by
// its X id (a preview, xscreensaver's window): keeps the choice of back
// end where it can name such windows, and on a Wayland desktop selects the
// X11 back end (XWayland). False when no back end that can is at hand
// (Wayland without an X display, or TESRA_BACKEND=wayland).
bool SelectBackendForOtherWindows();

// The name of the back end in use, or nullptr when none is selected yet.
const char* CurrentBackendName();

// Runs a WinMain the way the system starts a Windows program: builds the
// command line from argv (the program name quoted, each argument quoted
// only where Windows would need quotes) for GetCommandLineA, and calls
// WinMain(module instance, null, the arguments part, SW_SHOWDEFAULT).
// Returns WinMain's result.
int RunWinMain(int argc, char** argv);

// The screen's root window under the handle by which a program names
// another program's window (a preview parent, "/p <handle>"): on X11 the
// root window's id of the back end's own connection. Selects a back end
// like the first window call; null when none can run or the one in use has
// no such window (headless).
HWND ScreenRootWindow();

// TESRA_SEED as set (null when unset or empty): the seed whose start pose
// and rotation a run is to repeat.
const char* StartSeedSetting();

// Selects a back end like the first window call; false when none can run,
// after one line on standard error that names the cause and the display
// tried.
bool DisplayReady();

// True when the display of the back end in use went away during the run
// (the X server ended): the program did not end by its own choice.
bool DisplayLost();

// The display in use, for messages: "the X display \":1\"", "the headless
// back end"; "no display" before one is selected.
std::string DisplayName();

}  // namespace platform
