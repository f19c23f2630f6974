// The monitor calls: EnumDisplayMonitors, GetMonitorInfoA, MonitorFromPoint,
// MonitorFromWindow and GetDpiForMonitor, over the monitors that the back
// end reports. A monitor's handle is its position in that list, so a handle
// stays valid while the layout stays as it is; a layout that loses the
// monitor makes its handle fail the calls.
#include "platform/Monitors.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/Backends.h"
#include "platform/WindowStore.h"

namespace platform::detail {

namespace {

// Below the counter of Handles.cpp and above the stock cursors, so a
// monitor's handle never names another object.
constexpr uintptr_t kMonitorBase = 0x000A0000;

HMONITOR ToMonitor(size_t index) {
  return reinterpret_cast<HMONITOR>(kMonitorBase + 4 * (index + 1));
}

// The index of a monitor handle in `monitors`, or -1.
int IndexOf(HMONITOR monitor, const std::vector<MonitorDesc>& monitors) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(monitor);
  if (v <= kMonitorBase || (v - kMonitorBase) % 4 != 0) return -1;
  const uintptr_t index = (v - kMonitorBase) / 4 - 1;
  return index < monitors.size() ? static_cast<int>(index) : -1;
}

bool Intersect(const RECT& a, const RECT& b, RECT* out) {
  const RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return false;
  if (out) *out = r;
  return true;
}

// Squared distance from a point to a rectangle (0 inside).
int64_t Distance2(const RECT& r, LONG x, LONG y) {
  const int64_t dx = x < r.left ? r.left - x : (x >= r.right ? x - (r.right - 1) : 0);
  const int64_t dy = y < r.top ? r.top - y : (y >= r.bottom ? y - (r.bottom - 1) : 0);
  return dx * dx + dy * dy;
}

// The monitor for a rectangle: the one it overlaps most, else by `flags`
// the primary, the nearest one or none.
HMONITOR MonitorFromRect(const RECT& rect, DWORD flags) {
  const std::vector<MonitorDesc> monitors = CurrentMonitors();
  if (monitors.empty()) return nullptr;
  int64_t best = 0;
  int found = -1;
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT r;
    if (!Intersect(rect, monitors[i].rect, &r)) continue;
    const int64_t area = int64_t{r.right - r.left} * (r.bottom - r.top);
    if (area > best) {
      best = area;
      found = static_cast<int>(i);
    }
  }
  if (found >= 0) return ToMonitor(found);
  if (flags == MONITOR_DEFAULTTOPRIMARY) return ToMonitor(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  size_t nearest = 0;
  for (size_t i = 1; i < monitors.size(); ++i) {
    if (Distance2(monitors[i].rect, rect.left, rect.top) <
        Distance2(monitors[nearest].rect, rect.left, rect.top))
      nearest = i;
  }
  return ToMonitor(nearest);
}

}  // namespace

std::vector<MonitorDesc> CurrentMonitors() {
  const Backend* b = CurrentBackend();
  if (!b) return {};
  std::vector<MonitorDesc> out;
  if (b->monitors) b->monitors(&out);
  // A monitor of no pixels, or of no sensible density, is not one.
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](const MonitorDesc& m) {
                             return m.rect.right <= m.rect.left || m.rect.bottom <= m.rect.top;
                           }),
            out.end());
  for (MonitorDesc& m : out) {
    if (m.dpi <= 0) m.dpi = 96;
  }
  if (out.empty()) {
    int w = 0, h = 0;
    b->screenSize(&w, &h);
    out.push_back(MonitorDesc{{0, 0, w, h}, 96});
  }
  return out;
}

RECT VirtualScreen(const std::vector<MonitorDesc>& monitors) {
  if (monitors.empty()) return RECT{0, 0, 0, 0};
  RECT r = monitors[0].rect;
  for (const MonitorDesc& m : monitors) {
    r.left = std::min(r.left, m.rect.left);
    r.top = std::min(r.top, m.rect.top);
    r.right = std::max(r.right, m.rect.right);
    r.bottom = std::max(r.bottom, m.rect.bottom);
  }
  return r;
}

}  // namespace platform::detail

using platform::detail::CurrentMonitors;
using platform::detail::MonitorDesc;

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // With a device context Windows limits the monitors to the DC's visible
  // region, in its coordinates; our programs enumerate the whole desktop.
  if (dc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::vector<MonitorDesc> monitors = CurrentMonitors();
  for (size_t i = 0; i < monitors.size(); ++i) {
    RECT r = monitors[i].rect;
    if (clip && !platform::detail::Intersect(monitors[i].rect, *clip, &r)) continue;
    if (!proc(platform::detail::ToMonitor(i), nullptr, &r, data)) break;
  }
  return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  const std::vector<MonitorDesc> monitors = CurrentMonitors();
  const int i = platform::detail::IndexOf(monitor, monitors);
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (i < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // No task bar here, so the work area is the whole monitor.
  info->rcMonitor = info->rcWork = monitors[i].rect;
  info->dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXA)) {
    std::snprintf(reinterpret_cast<LPMONITORINFOEXA>(info)->szDevice, CCHDEVICENAME,
                  "\\\\.\\DISPLAY%d", i + 1);
  }
  return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  return platform::detail::MonitorFromRect(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT r;
  if (!GetWindowRect(window, &r)) {
    return flags == MONITOR_DEFAULTTONULL
               ? nullptr
               : platform::detail::MonitorFromRect(RECT{0, 0, 1, 1}, flags);
  }
  // An empty window still belongs to the monitor its corner is on.
  if (r.right <= r.left) r.right = r.left + 1;
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  return platform::detail::MonitorFromRect(r, flags);
}

HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY) {
  const std::vector<MonitorDesc> monitors = CurrentMonitors();
  const int i = platform::detail::IndexOf(monitor, monitors);
  if (i < 0 || !dpiX || !dpiY || type < MDT_EFFECTIVE_DPI || type > MDT_RAW_DPI) {
    return E_INVALIDARG;
  }
  *dpiX = *dpiY = static_cast<UINT>(monitors[i].dpi);
  return S_OK;
}
