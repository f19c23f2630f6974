#pragma once
// The Linux program's command line: the options of an xscreensaver hack,
// read before the Windows switches (/s, /p, /c, /a), which reach the
// module's own parser unchanged.
//
//   --root, -root           draw into $XSCREENSAVER_WINDOW, or into the
//                           root window when that is not set
//   --window-id ID          draw into window ID (decimal or 0x hex); with
//   -window-id ID           --root as well, this window wins
//   --wireframe, --opaque   override the stored settings for this run
//   --turn3d, --no-turn3d
//   --shape NAME            cube, simplex, 16-cell, 24-cell, 120-cell or 600-cell
//   --speed N               index 0-11 of the speed table
//   --fps                   draw the frame rate in a corner
//   --help, --version       print to standard output and exit 0
//
// A window option becomes "/p <decimal id>". Any other "--" argument is a
// usage error (exit 2). "/p 0x..." is taken in hex as xwininfo prints it.
#include <string>
#include <vector>

#include "host/RunOverrides.h"
#include "platform/Win32.h"

struct LinuxCommand {
  enum Action { kRun, kHelp, kVersion, kUsageError };
  Action action = kRun;
  std::vector<std::string> args;  // argv for WinMain, program name first
  std::string error;              // what was wrong, for kUsageError
  RunOverrides overrides;
  // The run draws into a window of another program named by its id
  // (--window-id, $XSCREENSAVER_WINDOW, /p or /l with a number), not into
  // the screen's own background.
  bool otherWindow = false;
};

// `args` is argv; `xscreensaverWindow` the value of $XSCREENSAVER_WINDOW or
// null; `rootWindow` gives the screen's root window (null: none) and is
// called only for --root without $XSCREENSAVER_WINDOW.
LinuxCommand ParseLinuxCommand(const std::vector<std::string>& args, const char* xscreensaverWindow,
                               HWND (*rootWindow)());

// The usage text, with the program name as given.
std::string LinuxUsage(const std::string& program);

// "tesra <version>".
std::string LinuxVersion();

// main() of the Linux program: parses argv with the environment and the
// layer's root window, then prints, or sets Overrides and runs WinMain.
// Returns the exit code.
int RunLinuxFrontEnd(int argc, char** argv);
