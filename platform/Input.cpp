// Device input to window messages: mouse messages go to the window under
// the cursor (topmost first, children before their parent, passing over a
// window that answers WM_NCHITTEST with HTTRANSPARENT), keys to the
// focus window or, without one, to the active window. Disabled windows
// (the owner of a modal dialog) get no input.
#include "platform/Input.h"

#include <vector>

#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/WindowStore.h"

namespace platform::detail {
namespace {

struct InputState {
  POINT cursor{0, 0};
  WPARAM buttons = 0;  // MK_ flags held
};

InputState& State() {
  static InputState state;
  return state;
}

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool Enabled(HWND handle) {
  for (auto w = FindWindowRecord(handle); w; w = FindWindowRecord(w->parent))
    if (!w->enabled) return false;
  return FindWindowRecord(handle) != nullptr;
}

// A window that answers WM_NCHITTEST with HTTRANSPARENT leaves the point to
// the windows under it. A disabled window is not asked.
bool Transparent(HWND handle, POINT p) {
  return Enabled(handle) &&
         SendMessageA(handle, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTTRANSPARENT;
}

HWND Deepest(HWND handle, POINT p) {
  auto w = FindWindowRecord(handle);
  if (!w || !w->visible || w->destroying || !Contains(w->rect, p)) return nullptr;
  // A copy: a window procedure asked for its hit-test may change the list.
  const std::vector<HWND> children = w->children;
  for (HWND c : children)
    if (HWND hit = Deepest(c, p)) return hit;
  if (Transparent(handle, p) || !FindWindowRecord(handle)) return nullptr;
  return handle;
}

HWND WindowAt(POINT p) {
  for (HWND top : TopLevelWindows())
    if (HWND hit = Deepest(top, p)) return hit;
  return nullptr;
}

LPARAM ClientPoint(HWND handle, POINT p) {
  auto w = FindWindowRecord(handle);
  const int x = p.x - w->clientRect.left, y = p.y - w->clientRect.top;
  return MAKELPARAM(x, y);
}

DWORD Now() {
  const Backend* b = SelectedBackend();
  return b ? b->tickCount() : 0;
}

}  // namespace

POINT CursorPosition() {
  return State().cursor;
}

void InputMouseMove(int x, int y) {
  InputState& st = State();
  st.cursor = {x, y};
  HWND target = WindowAt(st.cursor);
  if (!target) return;
  if (Enabled(target)) {
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
  if (!FindWindowRecord(target) || !Enabled(target)) return;
  QueueInput(
      MSG{target, WM_MOUSEMOVE, st.buttons, ClientPoint(target, st.cursor), Now(), st.cursor});
}

void InputMouseButton(MouseButton button, bool down) {
  InputState& st = State();
  static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const WPARAM kFlag[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
  const int i = static_cast<int>(button);
  if (down)
    st.buttons |= kFlag[i];
  else
    st.buttons &= ~kFlag[i];
  HWND target = WindowAt(st.cursor);
  if (!target || !Enabled(target)) return;
  // A click activates the window's top-level window first.
  if (down && RootOf(target) != Foreground()) Activate(RootOf(target));
  if (!FindWindowRecord(target)) return;
  QueueInput(MSG{target, down ? kDown[i] : kUp[i], st.buttons, ClientPoint(target, st.cursor),
                 Now(), st.cursor});
}

void InputKey(UINT vk, bool down, bool sys, bool alt, bool extended) {
  HWND target = Focus() ? Focus() : Foreground();
  if (!target || !Enabled(target)) return;
  UINT message = down ? WM_KEYDOWN : WM_KEYUP;
  if (sys) message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  // Repeat count 1; bit 24: an extended key; bit 29: Alt held; bits 30
  // and 31: a key going up.
  LPARAM lParam = 1;
  if (extended) lParam |= LPARAM{1} << 24;
  if (alt) lParam |= LPARAM{1} << 29;
  if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  QueueInput(MSG{target, message, vk, static_cast<LPARAM>(static_cast<DWORD>(lParam)), Now(),
                 State().cursor});
}

void ResetInput() {
  State() = InputState{};
}

}  // namespace platform::detail
