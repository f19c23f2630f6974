// Says what the system reports about its monitors and their density, for
// the end-to-end tests of several monitors and of scaled displays:
//
//   monitor-probe            as a program that declares no DPI awareness
//   monitor-probe aware      after declaring per-monitor awareness v2 (or
//                            the older per-monitor form) at run time
//   monitor-probe process <class> <title>
//                            the DPI awareness of the process of that
//                            top-level window (as its manifest set it):
//                            "awareness=N" with 0 unaware, 1 system, 2 per
//                            monitor; exit 1 when it cannot be read
//
// Lines on standard output:
//   awareness=<how the declaration went> logpixels=<GetDeviceCaps LOGPIXELSX>
//   screen=WxH virtual=X,Y,WxH monitors=N
//   monitor rect=X,Y,WxH work=X,Y,WxH primary=0|1 dpi=N|none device=NAME
//   (one line per monitor, in the order of EnumDisplayMonitors)
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The DPI calls are looked up at run time, as tesra.scr does, so the probe
// runs on systems without them and says so.
typedef HRESULT(WINAPI* GetDpiForMonitorFn)(HMONITOR, int, UINT*, UINT*);
typedef BOOL(WINAPI* SetContextFn)(HANDLE);
typedef HRESULT(WINAPI* SetAwarenessFn)(int);
typedef HRESULT(WINAPI* GetAwarenessFn)(HANDLE, int*);

template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

HMODULE shcore = nullptr;

BOOL CALLBACK Print(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFOEXA info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) {
    std::printf("monitor info-failed\n");
    return TRUE;
  }
  const RECT& r = info.rcMonitor;
  const RECT& w = info.rcWork;
  char dpi[16] = "none";
  if (const GetDpiForMonitorFn getDpi = Lookup<GetDpiForMonitorFn>(shcore, "GetDpiForMonitor")) {
    UINT x = 0, y = 0;
    if (getDpi(monitor, 0, &x, &y) == S_OK) std::snprintf(dpi, sizeof dpi, "%u", x);
  }
  std::printf("monitor rect=%ld,%ld,%ldx%ld work=%ld,%ld,%ldx%ld primary=%d dpi=%s device=%s\n",
              r.left, r.top, r.right - r.left, r.bottom - r.top, w.left, w.top,
              w.right - w.left, w.bottom - w.top, (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0,
              dpi, info.szDevice);
  return TRUE;
}

}  // namespace

int ProcessAwareness(const char* className, const char* title) {
  const HWND window = FindWindowA(className, title);
  DWORD pid = 0;
  if (!window || !GetWindowThreadProcessId(window, &pid)) {
    std::printf("none\n");
    return 1;
  }
  const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
  const GetAwarenessFn get = Lookup<GetAwarenessFn>(shcore, "GetProcessDpiAwareness");
  int awareness = -1;
  const bool ok = process && get && get(process, &awareness) == S_OK;
  if (process) CloseHandle(process);
  if (!ok) {
    std::printf("unknown\n");
    return 1;
  }
  std::printf("awareness=%d\n", awareness);
  return 0;
}

int main(int argc, char** argv) {
  shcore = LoadLibraryA("shcore.dll");
  if (argc > 3 && std::strcmp(argv[1], "process") == 0) return ProcessAwareness(argv[2], argv[3]);
  const char* awareness = "unaware";
  if (argc > 1 && std::strcmp(argv[1], "aware") == 0) {
    awareness = "failed";
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 is the handle value -4.
    if (const SetContextFn set = Lookup<SetContextFn>(user32, "SetProcessDpiAwarenessContext")) {
      if (set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)))) awareness = "per-monitor-v2";
      else std::printf("SetProcessDpiAwarenessContext failed: error %lu\n", GetLastError());
    }
    if (std::strcmp(awareness, "failed") == 0) {
      if (const SetAwarenessFn set = Lookup<SetAwarenessFn>(shcore, "SetProcessDpiAwareness")) {
        const HRESULT r = set(2);
        if (r == S_OK) awareness = "per-monitor";
        else std::printf("SetProcessDpiAwareness failed: 0x%08lx\n", static_cast<unsigned long>(r));
      }
    }
  }
  const HDC screen = GetDC(nullptr);
  std::printf("awareness=%s logpixels=%d\n", awareness, GetDeviceCaps(screen, LOGPIXELSX));
  ReleaseDC(nullptr, screen);
  std::printf("screen=%dx%d virtual=%d,%d,%dx%d monitors=%d\n", GetSystemMetrics(SM_CXSCREEN),
              GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_XVIRTUALSCREEN),
              GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
              GetSystemMetrics(SM_CYVIRTUALSCREEN), GetSystemMetrics(SM_CMONITORS));
  EnumDisplayMonitors(nullptr, nullptr, Print, 0);
  if (shcore) FreeLibrary(shcore);
  return 0;
}
