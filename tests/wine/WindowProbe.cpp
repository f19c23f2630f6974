// Looks at the system from inside Wine on behalf of the end-to-end tests.
//
//   window-probe find <class> <title>   the top-level window, its styles and
//                                        rectangle, and the screen size;
//                                        exit 1 when there is none
//   window-probe post <hwnd> <message> <wParam> <lParam>
//                                        posts a message (numbers in decimal
//                                        or 0x hex); exit 1 when that fails
//   window-probe load <library> [<function>]
//                                        loads a library by the plain
//                                        search order and says from where,
//                                        and whether it has the function
//   window-probe version                 the platform and version that
//                                        GetVersionExA reports
//
// Every answer is one line on standard output.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

ULONG_PTR Number(const char* text) {
  return std::strtoull(text, nullptr, 0);
}

int Find(const char* className, const char* title) {
  HWND window = FindWindowA(className, title);
  if (!window) {
    std::printf("none\n");
    return 1;
  }
  RECT r;
  GetWindowRect(window, &r);
  std::printf(
      "window %llu style=0x%08lx exstyle=0x%08lx rect=%ld,%ld,%ldx%ld visible=%d screen=%dx%d\n",
      static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)),
      static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
      static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)), r.left, r.top,
      r.right - r.left, r.bottom - r.top, IsWindowVisible(window) ? 1 : 0,
      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return 0;
}

int Post(char** argv) {
  HWND window = reinterpret_cast<HWND>(Number(argv[0]));
  const BOOL ok =
      PostMessageA(window, static_cast<UINT>(Number(argv[1])), static_cast<WPARAM>(Number(argv[2])),
                   static_cast<LPARAM>(Number(argv[3])));
  std::printf(ok ? "posted\n" : "not posted\n");
  return ok ? 0 : 1;
}

int Load(const char* name, const char* function) {
  HMODULE library = LoadLibraryA(name);
  if (!library) {
    std::printf("not loaded error=%lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  char path[MAX_PATH] = "";
  GetModuleFileNameA(library, path, MAX_PATH);
  std::printf("loaded %s", path);
  if (function) {
    std::printf(" %s=%s", function, GetProcAddress(library, function) ? "found" : "missing");
  }
  std::printf("\n");
  FreeLibrary(library);
  return 0;
}

int Version() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return 1;
  std::printf("platform=%lu version=%lu.%lu\n", static_cast<unsigned long>(version.dwPlatformId),
              static_cast<unsigned long>(version.dwMajorVersion),
              static_cast<unsigned long>(version.dwMinorVersion));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  if (!std::strcmp(command, "find") && argc == 4) return Find(argv[2], argv[3]);
  if (!std::strcmp(command, "post") && argc == 6) return Post(argv + 2);
  if (!std::strcmp(command, "load") && (argc == 3 || argc == 4))
    return Load(argv[2], argc == 4 ? argv[3] : nullptr);
  if (!std::strcmp(command, "version") && argc == 2) return Version();
  std::fprintf(stderr,
               "usage: window-probe find <class> <title> | post <hwnd> <msg> <wParam> <lParam> |"
               " load <library> [<function>] | version\n");
  return 2;
}
