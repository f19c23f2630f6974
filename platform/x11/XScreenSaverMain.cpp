// main() of the Linux program with the xscreensaver drop-in
// (platform/x11/XScreenSaverArgs.h). Apart from the translation, so that a
// program that only translates needs no WinMain.
#include <cstdlib>

#include "platform/Backends.h"
#include "platform/x11/XScreenSaverArgs.h"

namespace platform::x11 {

int RunWinMainWithXScreenSaverArgs(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  args = TranslateXScreenSaverArgs(args, std::getenv("XSCREENSAVER_WINDOW"), RootWindowId);
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  return platform::RunWinMain(static_cast<int>(args.size()), pointers.data());
}

}  // namespace platform::x11
