// USER calls about the system rather than one window: the cursor, screen
// metrics, system parameters, message boxes, beeps, and the string and
// icon resources.
#include <map>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/CoreState.h"
#include "platform/Input.h"
#include "platform/Monitors.h"
#include "platform/Reset.h"
#include "platform/Resources.h"
#include "platform/WindowStore.h"

using namespace platform::detail;

namespace {

// Stock cursors and the application icon: fixed handle values, below the
// counter of platform/Handles.h.
constexpr uintptr_t kStockCursorBase = 0x00080000;

// Everything these calls remember between them, kept in the single instance that State() returns.
struct SystemState {
  HCURSOR cursor = nullptr;
  int cursorCount = 0;              // ShowCursor's display counter
  bool screenSaverRunning = false;  // as SPI_SETSCREENSAVERRUNNING set it
  std::map<int, std::string> strings;
};

// The state is built on the first call, so a string may be registered from another file's static
// initialiser.
SystemState& State() {
  static SystemState state;
  return state;
}

// The range matches the ids LoadCursorA accepts: 32512 becomes 0x87F00 and 32515 becomes 0x87F03.
// LoadIconA's handle, 0x80100, lies outside it, so SetCursor refuses the icon.
bool IsStockCursor(HCURSOR c) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(c);
  return v >= kStockCursorBase + 32512 && v <= kStockCursorBase + 32515;
}

}  // namespace

namespace platform::detail {

HCURSOR CurrentCursorHandle() {
  return State().cursor;
}

bool ScreenSaverRunning() {
  return State().screenSaverRunning;
}

// Assigning a fresh state would drop the registered strings too, so they are moved aside first and
// put back afterwards.
void ResetSystemState() {
  auto strings = std::move(State().strings);
  State() = SystemState{};
  State().strings = std::move(strings);
}

}  // namespace platform::detail

// A null text removes the id; registering an id again replaces its text.
void platform::RegisterStringResource(int id, const char* text) {
  if (text)
    State().strings[id] = text;
  else
    State().strings.erase(id);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = CursorPosition();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  InputMouseMove(x, y);
  return TRUE;
}

// Null is accepted and stored as "no cursor". A handle that is not a stock cursor changes nothing
// and gets the current one back. The back end hears only of real changes.
HCURSOR SetCursor(HCURSOR cursor) {
  if (cursor && !IsStockCursor(cursor)) return State().cursor;  // not a cursor of ours
  HCURSOR previous = State().cursor;
  State().cursor = cursor;
  if (previous != cursor)
    if (const Backend* b = SelectedBackend()) b->cursorChanged(cursor);
  return previous;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // Only the system's cursors exist; programs here carry no cursor resources.
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  // The pointer itself carries the id, so it is converted rather than read as a string.
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (id < 32512 || id > 32515) return nullptr;
  return reinterpret_cast<HCURSOR>(kStockCursorBase + id);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (instance || name != IDI_APPLICATION) return nullptr;
  return reinterpret_cast<HICON>(kStockCursorBase + 0x100);
}

// Only the counter moves; the back end is not told. From 0, one hide gives -1 and the next show
// gives 0 again.
int ShowCursor(BOOL show) {
  State().cursorCount += show ? 1 : -1;
  return State().cursorCount;
}

// The first monitor in the list serves as the primary one. An index not handled here gives 0, as
// does an empty monitor list.
int GetSystemMetrics(int index) {
  const std::vector<platform::detail::MonitorDesc> monitors = platform::detail::CurrentMonitors();
  if (monitors.empty()) return 0;
  const RECT primary = monitors[0].rect;
  const RECT all = platform::detail::VirtualScreen(monitors);
  switch (index) {
    case SM_CXSCREEN:
      return primary.right - primary.left;
    case SM_CYSCREEN:
      return primary.bottom - primary.top;
    // These two are positions, not sizes: the left and top edge of the rectangle around the
    // monitors.
    case SM_XVIRTUALSCREEN:
      return all.left;
    case SM_YVIRTUALSCREEN:
      return all.top;
    case SM_CXVIRTUALSCREEN:
      return all.right - all.left;
    case SM_CYVIRTUALSCREEN:
      return all.bottom - all.top;
    case SM_CMONITORS:
      return static_cast<int>(monitors.size());
    default:
      return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni) {
  const Backend* b = CurrentBackend();
  if (!b) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The back end sees every call (the headless one records them); the
  // screen-saver flag is the core's own.
  const BOOL answer =
      b->systemParameters ? b->systemParameters(action, uiParam, pvParam, winIni) : FALSE;
  // The two screen-saver actions below replace the back end's answer with their own; any other
  // action returns it, or FALSE when the back end has no systemParameters.
  SystemState& st = State();
  switch (action) {
    case SPI_SETSCREENSAVERRUNNING: {
      // pvParam, when given, receives the previous state.
      const bool previous = st.screenSaverRunning;
      st.screenSaverRunning = uiParam != 0;
      if (pvParam) *static_cast<BOOL*>(pvParam) = previous ? TRUE : FALSE;
      return TRUE;
    }
    case SPI_GETSCREENSAVERRUNNING:
      if (!pvParam) return FALSE;
      *static_cast<BOOL*>(pvParam) = st.screenSaverRunning ? TRUE : FALSE;
      return TRUE;
    default:
      return answer;
  }
}

// A null owner is allowed, but any other must name a known window. The back end is handed real
// strings: null text becomes empty and a null caption becomes "Error". A result of 0 means that no
// box could be shown.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (owner && !FindWindowRecord(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const Backend* b = CurrentBackend();
  if (!b) return 0;
  return b->messageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

BOOL MessageBeep(UINT type) {
  if (const Backend* b = CurrentBackend()) b->beep(type);
  return TRUE;
}

// Returns the characters copied, without the terminator: "hello" into a buffer of 4 gives "hel"
// and 3. An unknown id leaves an empty string and sets the last error, while a null buffer or a
// size below 1 returns 0 without setting it.
int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
  auto it = State().strings.find(static_cast<int>(id));
  if (!buffer || size <= 0) return 0;
  if (it == State().strings.end()) {
    buffer[0] = '\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  const std::string& s = it->second;
  const int n = std::min<int>(static_cast<int>(s.size()), size - 1);
  s.copy(buffer, static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}
