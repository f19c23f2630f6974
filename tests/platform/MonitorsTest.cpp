// The monitor calls of our layer over a declared headless layout: the
// enumeration, the information of each monitor, the virtual-screen metrics,
// the monitor of a point or window, and the density of each.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Win32.h"
#include "platform/headless/Headless.h"

namespace {

struct Seen {
  HMONITOR monitor;
  RECT rect;
};

BOOL CALLBACK Collect(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data) {
  EXPECT_EQ(dc, nullptr);
  reinterpret_cast<std::vector<Seen>*>(data)->push_back({monitor, *rect});
  return TRUE;
}

BOOL CALLBACK StopAtFirst(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
  reinterpret_cast<std::vector<Seen>*>(data)->push_back({monitor, *rect});
  return FALSE;
}

std::vector<Seen> Enumerate(const RECT* clip = nullptr, MONITORENUMPROC proc = Collect) {
  std::vector<Seen> seen;
  EXPECT_TRUE(EnumDisplayMonitors(nullptr, clip, proc, reinterpret_cast<LPARAM>(&seen)));
  return seen;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Monitors : public ::testing::Test {
 protected:
  void SetUp() override { platform::headless::Use(); }
};

TEST_F(Monitors, WithoutALayoutTheScreenIsOnePrimaryMonitor) {
  platform::headless::SetScreenSize(1280, 720);
  const std::vector<Seen> seen = Enumerate();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(Same(seen[0].rect, RECT{0, 0, 1280, 720}));
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(seen[0].monitor, &info));
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1280);
  UINT x = 0, y = 0;
  EXPECT_EQ(GetDpiForMonitor(seen[0].monitor, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
  EXPECT_EQ(x, 96u);
  EXPECT_EQ(y, 96u);
}

// A primary of 1920 x 1080 with a 1280 x 1024 monitor to its left, at 200 %,
// and a portrait one to its right: the virtual screen starts left of 0.
TEST_F(Monitors, ADeclaredLayoutIsWhatEveryCallReports) {
  const RECT primary = {0, 0, 1920, 1080}, left = {-1280, 56, 0, 1080},
             right = {1920, -200, 3000, 1720};
  platform::headless::SetMonitors({{primary, 96}, {left, 192}, {right, 144}});

  const std::vector<Seen> seen = Enumerate();
  ASSERT_EQ(seen.size(), 3u);
  const RECT expected[] = {primary, left, right};
  const UINT dpis[] = {96, 192, 144};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Same(seen[i].rect, expected[i]));
    MONITORINFOEXA info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(seen[i].monitor, reinterpret_cast<MONITORINFO*>(&info)));
    EXPECT_TRUE(Same(info.rcMonitor, expected[i]));
    EXPECT_TRUE(Same(info.rcWork, expected[i]));
    EXPECT_EQ(info.dwFlags, i == 0 ? static_cast<DWORD>(MONITORINFOF_PRIMARY) : 0u);
    EXPECT_STRNE(info.szDevice, "");
    UINT x = 0, y = 0;
    EXPECT_EQ(GetDpiForMonitor(seen[i].monitor, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
    EXPECT_EQ(x, dpis[i]);
  }

  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -1280);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 4280);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 3);

  // A clip rectangle gives only the monitors it touches, each cut to it.
  const RECT clip = {-100, 0, 100, 100};
  const std::vector<Seen> clipped = Enumerate(&clip);
  ASSERT_EQ(clipped.size(), 2u);
  EXPECT_TRUE(Same(clipped[0].rect, RECT{0, 0, 100, 100}));
  EXPECT_TRUE(Same(clipped[1].rect, RECT{-100, 56, 0, 100}));
  // The callback ends the enumeration by returning FALSE.
  EXPECT_EQ(Enumerate(nullptr, StopAtFirst).size(), 1u);

  // The monitor of a point; off every monitor, as the flags say.
  EXPECT_EQ(MonitorFromPoint(POINT{-5, 500}, MONITOR_DEFAULTTONULL), seen[1].monitor);
  EXPECT_EQ(MonitorFromPoint(POINT{-50, 40}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{-50, 40}, MONITOR_DEFAULTTOPRIMARY), seen[0].monitor);
  EXPECT_EQ(MonitorFromPoint(POINT{-50, 40}, MONITOR_DEFAULTTONEAREST), seen[1].monitor);
}

TEST_F(Monitors, BadArgumentsFailAsDocumented) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  EXPECT_FALSE(GetMonitorInfoA(nullptr, &info));
  EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(0x1234), &info));
  const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  ASSERT_NE(primary, nullptr);
  info.cbSize = 3;  // not a size of either structure
  EXPECT_FALSE(GetMonitorInfoA(primary, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(EnumDisplayMonitors(nullptr, nullptr, nullptr, 0));
  UINT x, y;
  EXPECT_EQ(GetDpiForMonitor(nullptr, MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
  EXPECT_EQ(GetDpiForMonitor(primary, MDT_EFFECTIVE_DPI, nullptr, &y), E_INVALIDARG);
  // A handle of a monitor that the layout lost fails.
  platform::headless::SetMonitors({{{0, 0, 800, 600}, 96}, {{800, 0, 1600, 600}, 96}});
  const HMONITOR second = MonitorFromPoint(POINT{900, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(second, nullptr);
  platform::headless::SetMonitors({{{0, 0, 800, 600}, 96}});
  EXPECT_FALSE(GetMonitorInfoA(second, &info));
}

}  // namespace
