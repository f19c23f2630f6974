// The entry of the Linux program: register the resources that a Windows
// build carries in its module, then start WinMain as Windows would.
#include "host/resources/Resources.h"
#include "platform/Backends.h"
#ifdef TESRA_HAVE_X11
#include "platform/x11/XScreenSaverArgs.h"
#endif
#include "platform/Win32.h"

int main(int argc, char** argv) {
  // WinMain lives in the host library and only the layer's RunWinMain calls
  // it. Naming it here, where the compiler cannot drop the reference, makes
  // the linker take it from the library, which comes before the layer.
  int (*volatile entry)(HINSTANCE, HINSTANCE, LPSTR, int) = WinMain;
  (void)entry;
  RegisterHostResources();
#ifdef TESRA_HAVE_X11
  // xscreensaver starts its hacks with options of its own.
  return platform::x11::RunWinMainWithXScreenSaverArgs(argc, argv);
#else
  return platform::RunWinMain(argc, argv);
#endif
}
