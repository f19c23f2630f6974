// The message queue: posting and sending, retrieval in the documented
// order, timers, and translation of keys to characters.
//
// GetMessageA and PeekMessageA take, in this order: posted messages, input
// messages, the quit message (PostQuitMessage), WM_PAINT for a window that
// needs painting, and WM_TIMER for a due timer. When nothing is there,
// GetMessageA asks the back end to wait until the next timer is due or
// input arrives; it never spins. A timer yields one WM_TIMER when due and
// is then due again one interval after the moment it was retrieved.
#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/WindowStore.h"

namespace platform::detail {
namespace {

// Windows limits a queue to 10000 posted messages; so do we, which also
// keeps a runaway poster from eating memory.
constexpr size_t kQueueLimit = 10000;

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  DWORD due;
  TIMERPROC proc;
};

struct QueueState {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 0x7FF0;
  bool stopped = false;
};

QueueState& State() {
  static QueueState state;
  return state;
}

DWORD Now() {
  const Backend* b = SelectedBackend();
  return b ? b->tickCount() : 0;
}

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (filter && !IsSelfOrDescendant(m.hwnd, filter)) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

bool TakeFrom(std::deque<MSG>& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!Matches(*it, filter, lo, hi)) continue;
    *out = *it;
    if (remove) q.erase(it);
    return true;
  }
  return false;
}

bool FindPaint(HWND root, HWND filter, MSG* out) {
  auto w = FindWindowRecord(root);
  if (!w) return false;
  if (w->visible && w->needsPaint && (!filter || IsSelfOrDescendant(root, filter))) {
    *out = MSG{root, WM_PAINT, 0, 0, Now(), {0, 0}};
    return true;
  }
  for (HWND c : w->children)
    if (FindPaint(c, filter, out)) return true;
  return false;
}

bool InRange(UINT message, UINT lo, UINT hi) {
  return (lo == 0 && hi == 0) || (message >= lo && message <= hi);
}

bool Peek(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  QueueState& st = State();
  if (TakeFrom(st.posted, out, filter, lo, hi, remove)) return true;
  if (TakeFrom(st.input, out, filter, lo, hi, remove)) return true;
  if (st.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(st.quitCode), 0, Now(), {0, 0}};
    if (remove) st.quit = false;
    return true;
  }
  if (InRange(WM_PAINT, lo, hi)) {
    for (HWND top : TopLevelWindows())
      if (FindPaint(top, filter, out)) return true;
  }
  if (InRange(WM_TIMER, lo, hi)) {
    const DWORD now = Now();
    for (Timer& t : st.timers) {
      if (static_cast<int32_t>(now - t.due) < 0) continue;
      if (filter && !IsSelfOrDescendant(t.window, filter)) continue;
      *out = MSG{t.window, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {0, 0}};
      if (remove) t.due = now + t.interval;
      return true;
    }
  }
  return false;
}

// Milliseconds until the next timer is due (0 when one is), or INFINITE.
DWORD UntilNextTimer() {
  const DWORD now = Now();
  DWORD best = INFINITE;
  for (const Timer& t : State().timers) {
    const int32_t left = static_cast<int32_t>(t.due - now);
    const DWORD wait = left <= 0 ? 0 : static_cast<DWORD>(left);
    best = std::min(best, wait);
  }
  return best;
}

bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  QueueState& st = State();
  if (st.posted.size() >= kQueueLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  POINT pt{0, 0};
  GetCursorPos(&pt);
  st.posted.push_back(MSG{window, message, wParam, lParam, Now(), pt});
  return true;
}

}  // namespace

void QueueInput(const MSG& msg) {
  QueueState& st = State();
  if (st.input.size() < kQueueLimit) st.input.push_back(msg);
}

void ForgetWindowMessages(HWND window) {
  QueueState& st = State();
  auto gone = [window](const MSG& m) { return m.hwnd == window; };
  st.posted.erase(std::remove_if(st.posted.begin(), st.posted.end(), gone), st.posted.end());
  st.input.erase(std::remove_if(st.input.begin(), st.input.end(), gone), st.input.end());
  st.timers.erase(std::remove_if(st.timers.begin(), st.timers.end(),
                                 [window](const Timer& t) { return t.window == window; }),
                  st.timers.end());
}

bool RunStopped() {
  return State().stopped;
}

void ResetMessages() {
  State() = QueueState{};
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (!msg || (window && !FindWindowRecord(window))) return FALSE;
  // A stopped run has nothing more to give; GetMessageA reports the end.
  if (RunStopped()) return FALSE;
  return Peek(msg, window, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (window && !FindWindowRecord(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  QueueState& st = State();
  for (;;) {
    if (st.stopped) {
      *msg = MSG{nullptr, WM_QUIT, 0, 0, Now(), {0, 0}};
      return 0;
    }
    const Backend* b = SelectedBackend();
    if (Peek(msg, window, filterMin, filterMax, true)) {
      if (b && !b->keepRunning()) {
        st.stopped = true;
        continue;
      }
      return msg->message == WM_QUIT ? 0 : 1;
    }
    // Nothing is due: wait for input or the next timer. Without a back end
    // there is nothing that could ever arrive.
    if (!b) b = CurrentBackend();
    if (!b || !b->waitEvents(UntilNextTimer())) st.stopped = true;
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    // Keys that make a character (without Shift: our input carries no
    // modifier state beyond Alt).
    const UINT vk = static_cast<UINT>(msg->wParam);
    int ch = -1;
    if (vk >= 'A' && vk <= 'Z')
      ch = static_cast<int>(vk - 'A' + 'a');
    else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
      ch = static_cast<int>(vk);
    else if (vk == VK_RETURN)
      ch = '\r';
    else if (vk == VK_ESCAPE)
      ch = 0x1B;
    else if (vk == VK_BACK)
      ch = 8;
    else if (vk == VK_TAB)
      ch = '\t';
    if (ch >= 0) {
      MSG c = *msg;
      c.message = m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
      c.wParam = static_cast<WPARAM>(ch);
      State().posted.push_front(c);
    }
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a timer that is still set may run its procedure.
    for (const auto& t : State().timers)
      if (t.window == msg->hwnd && t.id == msg->wParam && t.proc == proc) {
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
      }
    return 0;
  }
  if (!msg->hwnd || !FindWindowRecord(msg->hwnd)) return 0;
  return CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) Post(h, message, wParam, lParam);
    return TRUE;
  }
  if (window && !FindWindowRecord(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return Post(window, message, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) CallWindow(h, message, wParam, lParam);
    return 0;
  }
  if (!FindWindowRecord(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CallWindow(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  State().quit = true;
  State().quitCode = exitCode;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (window && !FindWindowRecord(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  QueueState& st = State();
  if (!window) {
    // A timer without a window gets a new id unless it names one of ours.
    bool known = false;
    for (const Timer& t : st.timers) known = known || (!t.window && t.id == id && id != 0);
    if (!known) id = st.nextThreadTimer++;
  }
  const DWORD due = Now() + elapseMs;
  for (Timer& t : st.timers) {
    if (t.window == window && t.id == id) {
      t.interval = elapseMs;
      t.due = due;
      t.proc = proc;
      return window ? 1 : id;
    }
  }
  st.timers.push_back(Timer{window, id, elapseMs, due, proc});
  // Win32 returns a nonzero value for window timers, whatever their id.
  return window ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  auto& timers = State().timers;
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->window == window && it->id == id) {
      timers.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// ---- painting ----

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  if (!window) {
    for (HWND h : TopLevelWindows()) InvalidateRect(h, nullptr, erase);
    return TRUE;
  }
  auto w = FindWindowRecord(window);
  if (!w) return FALSE;
  w->needsPaint = true;
  w->needsErase = w->needsErase || erase;
  return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*) {
  auto w = FindWindowRecord(window);
  if (!w) return FALSE;
  w->needsPaint = false;
  return TRUE;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  auto w = FindWindowRecord(window);
  if (!w || !paint) return nullptr;
  HDC dc = GetDC(window);
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  GetClientRect(window, &paint->rcPaint);
  w->needsPaint = false;
  if (w->needsErase) {
    w->needsErase = false;
    paint->fErase =
        CallWindow(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  }
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  ReleaseDC(window, paint->hdc);
  return TRUE;
}
