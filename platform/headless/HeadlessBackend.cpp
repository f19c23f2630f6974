// The headless back end.
//
// Implemented: a fixed screen of a size the test sets, windows kept in the
// core's memory (nothing to show), a virtual clock that moves only while
// the message loop waits, the script of input events, the stop rules
// (time limit, nothing to wait for, message storm), message boxes answered
// from a queue, recorded beeps and system parameters, and the
// screen-saver-running flag. Not implemented: anything a real display
// does — a window here has no pixels beyond its client surface.
#include <algorithm>
#include <cstdio>

#include "platform/Backend.h"
#include "platform/Backends.h"
#include "platform/headless/HeadlessState.h"

namespace platform::headless::detail {

namespace {

constexpr uint64_t kStormLimit = 1000000;

void Fire() {
  State& st = Get();
  // Events may schedule further events; take them one at a time. An event
  // that keeps scheduling itself at the same moment would never let the
  // clock move: that counts as a storm too.
  uint64_t fired = 0;
  while (!st.script.empty() && st.script.front().at <= st.now && !st.report.stopped) {
    if (++fired > kStormLimit) {
      Stop("message storm");
      return;
    }
    ScriptEvent e = std::move(st.script.front());
    st.script.erase(st.script.begin());
    if (e.action) e.action();
  }
}

void ScreenSize(int* width, int* height) {
  *width = Get().screenWidth;
  *height = Get().screenHeight;
}

DWORD TickCount() {
  return Get().tickStart + static_cast<DWORD>(Get().now);
}

bool WaitEvents(DWORD timeoutMs) {
  State& st = Get();
  if (st.report.stopped) return false;
  // An event already due (scripted in the past) fires without a wait.
  const bool hasEvent = !st.script.empty();
  const uint64_t eventAt = hasEvent ? std::max(st.script.front().at, st.now) : 0;
  const uint64_t timerAt = timeoutMs == INFINITE ? 0 : st.now + timeoutMs;
  uint64_t target;
  if (hasEvent && (timeoutMs == INFINITE || eventAt <= timerAt)) {
    target = eventAt;
  } else if (timeoutMs != INFINITE) {
    target = timerAt;
  } else {
    Stop("nothing to wait for");
    return false;
  }
  if (target > st.limit) {
    // A Sleep may already have carried the clock past the limit.
    st.now = std::max(st.now, st.limit);
    Stop("time limit");
    return false;
  }
  st.now = target;
  Fire();
  return !st.report.stopped;
}

bool KeepRunning() {
  State& st = Get();
  if (st.report.stopped) return false;
  if (st.stormClock != st.now) {
    st.stormClock = st.now;
    st.storm = 0;
  }
  if (++st.storm > kStormLimit) {
    Stop("message storm");
    return false;
  }
  return true;
}

void SleepFor(DWORD ms) {
  Get().now += ms;
}

bool WindowCreated(HWND) {
  return true;
}
void WindowDestroyed(HWND) {}
void WindowChanged(HWND) {}
void WindowPainted(HWND, const RECT&) {}
void CursorChanged(HCURSOR cursor) {
  Get().cursor = cursor;
}

int FirstButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  State& st = Get();
  int answer = FirstButton(type);
  if (!st.answers.empty()) {
    answer = st.answers.front();
    st.answers.pop_front();
  }
  st.messageBoxes.push_back(
      MessageBoxCall{static_cast<DWORD>(st.now), owner, text, caption, type, answer});
  return answer;
}

void Beep(UINT type) {
  Get().beeps.push_back(BeepCall{static_cast<DWORD>(Get().now), type});
}

BOOL SystemParameters(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
  State& st = Get();
  st.parameters.push_back(SystemParametersCall{static_cast<DWORD>(st.now), action, uiParam,
                                               pvParam == nullptr, winIni});
  switch (action) {
    case SPI_SETSCREENSAVERRUNNING: {
      // pvParam, when given, receives the previous state.
      const bool previous = st.saverRunning;
      st.saverRunning = uiParam != 0;
      if (pvParam) *static_cast<BOOL*>(pvParam) = previous ? TRUE : FALSE;
      return TRUE;
    }
    case SPI_GETSCREENSAVERRUNNING:
      if (!pvParam) return FALSE;
      *static_cast<BOOL*>(pvParam) = st.saverRunning ? TRUE : FALSE;
      return TRUE;
    default:
      return FALSE;
  }
}

const platform::detail::Backend kBackend = {
    "headless",    ScreenSize,       TickCount,     WaitEvents,    KeepRunning,   SleepFor,
    WindowCreated, WindowDestroyed,  WindowChanged, WindowPainted, CursorChanged, MessageBox,
    Beep,          SystemParameters, nullptr,       nullptr,
};

}  // namespace

State& Get() {
  static State state;
  return state;
}

void Stop(const char* reason) {
  State& st = Get();
  if (st.report.stopped) return;
  st.report.stopped = true;
  st.report.at = static_cast<DWORD>(st.now);
  st.report.reason = reason;
  std::fprintf(stderr, "tesra headless: run stopped at %llu ms of virtual time: %s\n",
               static_cast<unsigned long long>(st.now), reason);
}

void Schedule(DWORD at, std::function<void()> action) {
  State& st = Get();
  ScriptEvent e{at, st.nextOrder++, std::move(action)};
  auto pos = std::upper_bound(st.script.begin(), st.script.end(), e,
                              [](const ScriptEvent& a, const ScriptEvent& b) {
                                return a.at < b.at || (a.at == b.at && a.order < b.order);
                              });
  st.script.insert(pos, std::move(e));
}

}  // namespace platform::headless::detail

namespace platform::detail {

const Backend* CreateHeadlessBackend() {
  platform::headless::detail::Get() = platform::headless::detail::State{};
  return &platform::headless::detail::kBackend;
}

}  // namespace platform::detail
