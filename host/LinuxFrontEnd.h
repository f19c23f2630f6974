#pragma once
// The Linux program's command line: the options of an xscreensaver hack,
// taken with one dash or two as xscreensaver's hacks take them, and the
// Windows switches (/s, /p, /c, /a) with their one-letter meaning.
//
//   -root                  draw into $XSCREENSAVER_WINDOW, or into the
//                          root window when that is not set
//   -window                a window of its own, as a hack runs without -root
//   -window-id ID          draw into window ID (decimal or 0x hex); with
//                          -root as well, this window wins
//   -delay MICROSECONDS    the pause between frames (default 20000)
//   -wireframe, -opaque    override the stored settings for this run
//   -turn3d, -no-turn3d
//   -shape NAME            one of the names of render/ShapeNames.h
//   -speed N               index 0-11 of the speed table
//   -fps                   draw the frame rate in a corner
//   -help, -h, -version    print to standard output and exit 0
//
// Each may be written with "--" and a value also as -name=value. A word
// of two or more letters that is none of these is a usage error (exit 2),
// as is a switch with a window id that is no number: on Windows the
// module reads only the first letter of a switch and takes such an id as
// no window, which is left as it is there. A window option becomes
// "/p <decimal id>", and "/p 0x..." is taken in hex as xwininfo prints it.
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
  // The window the run draws into or is owned by, which must exist on the
  // display (checked before WinMain runs), and where its id came from.
  bool checkWindow = false;
  unsigned long window = 0;
  std::string windowSource;  // "--window-id 0x123", "$XSCREENSAVER_WINDOW", ...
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
// Returns the exit status: 0 when the run ended as asked (the user closed
// the saver, --help), 2 for a bad command line (with the usage on
// standard error), 1 when the display or the window named cannot be used
// or the display went away during the run (with one line naming it).
int RunLinuxFrontEnd(int argc, char** argv);
