// A stand-in for the display control panel's preview: a borderless 152 x 112
// window whose handle is handed to "tesra.scr /p <handle>".
//
//   preview-host <stop-file>
//
// Prints "window <handle>" once the window exists, then "child <handle>
// class=<class> title=<title> size=<w>x<h> at=<x>,<y> parent=<w>x<h>" when a
// child window appears (its rectangle relative to the parent's, the parent's
// window rectangle for comparison) and "child gone" when it goes. When
// <stop-file> exists the window is destroyed, as the control panel does when
// its dialog closes, and the program ends with 0. Standard output is flushed
// after each line, so that a shell script can follow it.
#include <windows.h>

#include <cstdio>

namespace {

const char* stopFile = nullptr;
HWND reported = nullptr;

void ReportChild(HWND parent) {
  HWND child = GetWindow(parent, GW_CHILD);
  if (child && child != reported) {
    char className[64] = "";
    char title[64] = "";
    GetClassNameA(child, className, sizeof className);
    GetWindowTextA(child, title, sizeof title);
    RECT c, p;
    GetWindowRect(child, &c);
    GetWindowRect(parent, &p);
    std::printf("child %llu class=%s title=%s size=%ldx%ld at=%ld,%ld parent=%ldx%ld\n",
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(child)), className,
                title, c.right - c.left, c.bottom - c.top, c.left - p.left, c.top - p.top,
                p.right - p.left, p.bottom - p.top);
    std::fflush(stdout);
  } else if (!child && reported) {
    std::printf("child gone\n");
    std::fflush(stdout);
  }
  reported = child;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      ReportChild(window);
      if (GetFileAttributesA(stopFile) != INVALID_FILE_ATTRIBUTES) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preview-host <stop-file>\n");
    return 2;
  }
  stopFile = argv[1];
  HINSTANCE instance = GetModuleHandleA(nullptr);

  WNDCLASSA wc = {};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = "TesraPreviewHost";
  if (!RegisterClassA(&wc)) return 3;

  // A popup without border or caption, so that its window rectangle and its
  // client area are the same 152 x 112 pixels.
  HWND window = CreateWindowExA(0, wc.lpszClassName, "Tesra preview host", WS_POPUP | WS_VISIBLE,
                                100, 100, 152, 112, nullptr, nullptr, instance, nullptr);
  if (!window) return 4;
  std::printf("window %llu\n",
              static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)));
  std::fflush(stdout);
  SetTimer(window, 1, 50, nullptr);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
