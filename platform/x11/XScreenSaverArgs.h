#pragma once
// The command line of an xscreensaver hack, turned into ours before the
// program's own parser sees it (Linux with the X11 back end only).
//
//   tesra --root            draw into $XSCREENSAVER_WINDOW, or into the
//   tesra -root             root window when that is not set
//   tesra --window-id ID    draw into window ID (decimal or 0x hex)
//   tesra -window-id ID
//
// Each becomes "tesra /p <decimal id>": a preview into that window, at its
// size. Every other command line is returned unchanged.
#include <string>
#include <vector>

namespace platform::x11 {

// `args` is argv (the program name first); `xscreensaverWindow` the value
// of $XSCREENSAVER_WINDOW or null; `rootWindow` gives the root window's id
// (0 when there is no display) and is called only when needed.
std::vector<std::string> TranslateXScreenSaverArgs(const std::vector<std::string>& args,
                                                   const char* xscreensaverWindow,
                                                   unsigned long (*rootWindow)());

// The id of the default screen's root window of $DISPLAY; 0 without one.
unsigned long RootWindowId();

// main() of the Linux program: translates argv as above, with the
// environment's $XSCREENSAVER_WINDOW, and runs WinMain on the result.
int RunWinMainWithXScreenSaverArgs(int argc, char** argv);

}  // namespace platform::x11
