#include "host/SaverMonitors.h"

#include "host/Password.h"

namespace {

struct Collected {
  RECT screen;
  std::vector<render::MonitorArea>* out;
};

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  Collected& c = *reinterpret_cast<Collected*>(data);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  c.out->push_back(render::MonitorArea{r.left - c.screen.left, r.top - c.screen.top,
                                       r.right - c.screen.left, r.bottom - c.screen.top,
                                       MonitorScale(monitor)});
  return TRUE;
}

}  // namespace

std::vector<render::MonitorArea> SaverMonitors(const RECT& screen) {
  std::vector<render::MonitorArea> out;
  Collected c{screen, &out};
  EnumDisplayMonitors(NULL, NULL, CollectMonitor, reinterpret_cast<LPARAM>(&c));
  return out;
}

double MonitorScale(HMONITOR monitor) {
  UINT dpiX = 0, dpiY = 0;
#ifdef _WIN32
  // GetDpiForMonitor is in the shell's scaling library from Windows 8.1 on;
  // it is looked up at run time so that the saver still starts on older
  // systems, which have one density for every monitor; from the system
  // directory only, like the password libraries.
  typedef HRESULT(WINAPI * GetDpiForMonitorFn)(HMONITOR, int, UINT*, UINT*);
  if (HMODULE shcore = LoadSystemLibrary("shcore.dll")) {
    const GetDpiForMonitorFn getDpi = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    if (!getDpi || getDpi(monitor, 0 /* effective */, &dpiX, &dpiY) != S_OK) dpiX = 0;
    FreeLibrary(shcore);
  }
  if (dpiX == 0) {
    const HDC screen = GetDC(NULL);
    if (screen) {
      dpiX = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
      ReleaseDC(NULL, screen);
    }
  }
#else
  if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY) != S_OK) dpiX = 0;
#endif
  return dpiX > 0 ? dpiX / 96.0 : 1.0;
}
