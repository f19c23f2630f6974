// The xscreensaver drop-in (platform/x11/XScreenSaverArgs.h).
#include "platform/x11/XScreenSaverArgs.h"

#include <X11/Xlib.h>

#include <cctype>
#include <cstdlib>

namespace platform::x11 {
namespace {

// A window id as xscreensaver writes it (0x hex) or in decimal; 0 when the
// text is not a whole number of that form or does not fit 32 bits.
unsigned long ParseWindowId(const std::string& text) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = text.substr(hex ? 2 : 0);
  if (digits.empty() || digits.size() > 10) return 0;
  for (char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c))
              : std::isdigit(static_cast<unsigned char>(c))))
      return 0;
  const unsigned long long v = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  return v > 0xFFFFFFFFull ? 0 : static_cast<unsigned long>(v);
}

}  // namespace

std::vector<std::string> TranslateXScreenSaverArgs(const std::vector<std::string>& args,
                                                   const char* xscreensaverWindow,
                                                   unsigned long (*rootWindow)()) {
  if (args.size() < 2) return args;
  const std::string& option = args[1];
  unsigned long id = 0;
  if ((option == "--root" || option == "-root") && args.size() == 2) {
    id = xscreensaverWindow && *xscreensaverWindow ? ParseWindowId(xscreensaverWindow) : 0;
    if (!id && !(xscreensaverWindow && *xscreensaverWindow) && rootWindow) id = rootWindow();
  } else if ((option == "--window-id" || option == "-window-id") && args.size() == 3) {
    id = ParseWindowId(args[2]);
  } else {
    return args;
  }
  return {args[0], "/p", std::to_string(id)};
}

unsigned long RootWindowId() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  const unsigned long root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

}  // namespace platform::x11
