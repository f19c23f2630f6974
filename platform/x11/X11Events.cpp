// Events of the X11 back end: the wait of the message loop, and X events
// turned into the input and window messages a Win32 program expects.
//
// The wait polls the connection's file descriptor with the core's time-out
// (the next timer), so the loop sleeps until an event or a tick is due and
// never spins. Events:
// - pointer motion in root coordinates (WM_SETCURSOR, WM_MOUSEMOVE;
//   GetCursorPos), buttons 1 to 3 (the wheel is not a button here);
// - keys as Windows sends them (X11Keys.h): WM_KEYDOWN/WM_KEYUP with
//   virtual-key codes (a code for every key), WM_SYSKEYDOWN/WM_SYSKEYUP
//   with Alt held and for F10, AltGr as Ctrl and Alt;
// - focus: a window of ours that gets the focus is activated; one that
//   loses it to another program is deactivated (WM_NCACTIVATE, WM_ACTIVATE
//   and WM_ACTIVATEAPP with WA_INACTIVE / FALSE), by the rule below;
// - the window manager's close request (WM_DELETE_WINDOW) as WM_CLOSE;
// - exposure, mapping and moves of our windows;
// - the destruction of a foreign parent (or of our preview child with it)
//   destroys our window, whose WM_DESTROY ends the program's loop.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/WindowStore.h"
#include "platform/x11/X11State.h"

#include "platform/CoreState.h"

namespace platform::x11 {
namespace {

using platform::detail::Activate;
using platform::detail::CursorPosition;
using platform::detail::FindWindowRecord;
using platform::detail::Foreground;
using platform::detail::HeldKeys;
using platform::detail::InputKey;
using platform::detail::KeyMessage;
using platform::detail::KeySymbols;
using platform::detail::TranslateKey;
using platform::detail::InputMouseButton;
using platform::detail::InputMouseMove;
using platform::detail::MouseButton;
using platform::detail::RootOf;

// When the loss of the focus deactivates a window (for the full-screen
// saver, ends it). A full-screen saver that ends because its own showing
// moved the focus is gone before anyone saw it, so a loss counts only when
// the user went to another program. A FocusOut of a top-level window of
// ours counts when all of these hold:
// 1. Its mode is NotifyNormal or NotifyWhileGrabbed (the focus moved, with
//    or without a keyboard grab active). NotifyGrab and NotifyUngrab only
//    say that a grab began or ended, our own among them: the focus stays.
// 2. Its detail is neither NotifyPointer (sent, with the focus at
//    PointerRoot, to the window under the pointer, not the focus window)
//    nor NotifyInferior (the focus went into a child of the window).
// 3. The window held the focus: a FocusIn that counts by 1 and 2 reached
//    it first. A FocusOut before that is about the focus as it was before
//    we showed the window.
// 4. After the batch of events, the focus is on a window that is not ours.
//    A focus of None or PointerRoot takes the keyboard from no one: window
//    managers put it there when they refuse the focus to a window they do
//    not manage (XWayland's, under a Wayland compositor, answers the
//    XSetInputFocus of our override-redirect saver at once with None), and
//    the full-screen saver still has the keys through its keyboard grab,
//    or as the window under the pointer. The user did nothing.
// No rule of time (how long the focus was held, how soon after our own map
// a change came): on a loaded machine a window manager's answer comes
// arbitrarily late, and a user may really leave at once.
bool CountsForFocus(const XFocusChangeEvent& e) {
  return (e.mode == NotifyNormal || e.mode == NotifyWhileGrabbed) && e.detail != NotifyPointer &&
         e.detail != NotifyInferior;
}

// A window that lost the focus in this batch of events (by rules 1 to 3);
// it is deactivated unless one of our windows takes the focus in the same
// batch or the focus went to no other program's window (rule 4).
HWND pendingDeactivate = nullptr;

// Rule 4: the focus is now on a window of another program.
bool FocusWentElsewhere() {
  State& st = Get();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(st.display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return false;
  return FindByXid(focus) == nullptr;
}

void TakeFocus(XWindowRecord& rec) {
  State& st = Get();
  ClearError();
  XSetInputFocus(st.display, rec.xid, RevertToParent, CurrentTime);
  if (rec.fullScreen) {
    // The saver takes the whole keyboard, as it covers the whole screen:
    // keys reach it wherever a window manager puts the focus. The grab ends
    // when the window is unmapped or destroyed. A grab held by another
    // program (AlreadyGrabbed) leaves the saver with the focus alone.
    XGrabKeyboard(st.display, rec.xid, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  }
}

void OnMapped(XWindowRecord& rec) {
  State& st = Get();
  rec.mapped = true;
  auto w = FindWindowRecord(rec.handle);
  if (w && !w->parent && (rec.fullScreen || Foreground() == rec.handle)) {
    XRaiseWindow(st.display, rec.xid);
    TakeFocus(rec);
  }
  if (w && !w->parent) {
    // The program learns where the pointer is, and its WM_SETCURSOR picks
    // the cursor (the saver hides it) before the pointer first moves. The
    // core starts with no cursor set, which it does not report as a
    // change: show whatever the window chose.
    Window rootReturn = 0, childReturn = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(st.display, st.root, &rootReturn, &childReturn, &rx, &ry, &wx, &wy, &mask)) {
      InputMouseMove(rx, ry);
      if (rec.xid) CursorChanged(platform::detail::CurrentCursorHandle());
    }
  }
  Repaint(rec);
}

void OnDestroyed(Window xid) {
  State& st = Get();
  auto foreign = st.foreign.find(xid);
  if (foreign != st.foreign.end()) {
    const HWND handle = foreign->second;
    st.foreign.erase(foreign);
    // Our children go with it (their WM_DESTROY ends the loop), then the
    // core forgets the foreign record.
    if (FindWindowRecord(handle)) DestroyWindow(handle);
    return;
  }
  XWindowRecord* rec = FindByXid(xid);
  if (!rec) return;
  // Destroyed by the server (its parent went): no further requests on it.
  st.byXid.erase(xid);
  rec->xid = 0;
  rec->mapped = false;
  const HWND handle = rec->handle;
  if (FindWindowRecord(handle)) DestroyWindow(handle);
}

// The modifier bits that AltGr (ISO_Level3_Shift, Mode_switch) sets.
unsigned AltGrMask(State& st) {
  if (st.altGrMaskKnown) return st.altGrMask;
  st.altGrMaskKnown = true;
  unsigned mask = 0;
  if (XModifierKeymap* map = XGetModifierMapping(st.display)) {
    for (int mod = 0; mod < 8; ++mod)
      for (int i = 0; i < map->max_keypermod; ++i) {
        const KeyCode code = map->modifiermap[mod * map->max_keypermod + i];
        if (!code) continue;
        const KeySym sym = XkbKeycodeToKeysym(st.display, code, 0, 0);
        if (sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch) mask |= 1u << mod;
      }
    XFreeModifiermap(map);
  }
  // Alt and Ctrl are never AltGr, whatever a map says.
  st.altGrMask = mask & ~static_cast<unsigned>(Mod1Mask | ControlMask);
  return st.altGrMask;
}

void OnKey(const XKeyEvent& e, bool down) {
  State& st = Get();
  Display* display = st.display;
  const auto code = static_cast<KeyCode>(e.keycode);
  const unsigned group = (e.state >> 13) & 3;
  KeySymbols keys;
  keys.plain = XkbKeycodeToKeysym(display, code, static_cast<int>(group), 0);
  keys.shifted = XkbKeycodeToKeysym(display, code, static_cast<int>(group), 1);
  keys.first = group ? XkbKeycodeToKeysym(display, code, 0, 0) : keys.plain;
  if (group && keys.plain == NoSymbol) {
    // A key without symbols in that group has the first group's, as the
    // server wraps the group.
    keys.plain = keys.first;
    keys.shifted = XkbKeycodeToKeysym(display, code, 0, 1);
  }
  unsigned consumed = 0;
  KeySym actual = NoSymbol;
  if (XkbLookupKeySym(display, code, e.state, &consumed, &actual)) keys.actual = actual;
  HeldKeys held;
  held.alt = (e.state & Mod1Mask) != 0;
  held.ctrl = (e.state & ControlMask) != 0;
  held.altGr = (e.state & AltGrMask(st)) != 0;
  KeyMessage messages[2];
  const int n = TranslateKey(keys, held, down, messages);
  for (int i = 0; i < n; ++i)
    InputKey(messages[i].vk, down, messages[i].sys, messages[i].alt, messages[i].extended);
}

void OnButton(const XButtonEvent& e, bool down) {
  MouseButton button;
  switch (e.button) {
    case Button1:
      button = MouseButton::Left;
      break;
    case Button2:
      button = MouseButton::Middle;
      break;
    case Button3:
      button = MouseButton::Right;
      break;
    default:
      return;
  }
  const POINT at = CursorPosition();
  if (at.x != e.x_root || at.y != e.y_root) InputMouseMove(e.x_root, e.y_root);
  InputMouseButton(button, down);
}

void Handle(XEvent& e) {
  State& st = Get();
  if (st.shmCompletion >= 0 && e.type == st.shmCompletion) {
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(e);
    ShmCompleted(done.drawable, done.serial);
    return;
  }
  switch (e.type) {
    case MotionNotify: {
      // Only the latest of a run of motions matters; a run ends at any
      // other event, so that buttons and keys keep their place.
      XEvent next;
      while (XEventsQueued(st.display, QueuedAlready) > 0) {
        XPeekEvent(st.display, &next);
        if (next.type != MotionNotify || next.xmotion.window != e.xmotion.window) break;
        XNextEvent(st.display, &e);
      }
      InputMouseMove(e.xmotion.x_root, e.xmotion.y_root);
      break;
    }
    case ButtonPress:
    case ButtonRelease:
      OnButton(e.xbutton, e.type == ButtonPress);
      break;
    case KeyPress:
    case KeyRelease:
      OnKey(e.xkey, e.type == KeyPress);
      break;
    case FocusIn:
      if (XWindowRecord* rec = FindByXid(e.xfocus.window)) {
        if (!CountsForFocus(e.xfocus)) break;
        rec->heldFocus = true;
        pendingDeactivate = nullptr;
        if (Foreground() != RootOf(rec->handle)) Activate(rec->handle);
      }
      break;
    case FocusOut:
      if (XWindowRecord* rec = FindByXid(e.xfocus.window))
        if (CountsForFocus(e.xfocus) && rec->heldFocus) pendingDeactivate = rec->handle;
      break;
    case Expose:
      if (e.xexpose.count == 0)
        if (XWindowRecord* rec = FindByXid(e.xexpose.window)) Repaint(*rec);
      break;
    case MapNotify:
      if (XWindowRecord* rec = FindByXid(e.xmap.window)) OnMapped(*rec);
      break;
    case UnmapNotify:
      if (XWindowRecord* rec = FindByXid(e.xunmap.window)) rec->mapped = false;
      break;
    case ConfigureNotify:
      if (XWindowRecord* rec = FindByXid(e.xconfigure.window)) SyncGeometry(*rec);
      break;
    case DestroyNotify:
      OnDestroyed(e.xdestroywindow.window);
      break;
    case ClientMessage:
      if (e.xclient.message_type == st.wmProtocols && e.xclient.format == 32 &&
          static_cast<Atom>(e.xclient.data.l[0]) == st.wmDeleteWindow) {
        if (XWindowRecord* rec = FindByXid(e.xclient.window))
          PostMessageA(rec->handle, WM_CLOSE, 0, 0);
      }
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&e.xmapping);
      st.altGrMaskKnown = false;
      break;
    default:
      break;
  }
}

// Handles the events in Xlib's queue, reading the socket first when
// `read` (it said it has more).
void HandlePending(bool read) {
  State& st = Get();
  pendingDeactivate = nullptr;
  int queued = XEventsQueued(st.display, read ? QueuedAfterReading : QueuedAlready);
  while (queued > 0) {
    XEvent e;
    XNextEvent(st.display, &e);
    Handle(e);
    // What came while these were handled is read on the next wait.
    queued = XEventsQueued(st.display, QueuedAlready);
  }
  if (pendingDeactivate) {
    const HWND lost = RootOf(pendingDeactivate);
    pendingDeactivate = nullptr;
    if (lost && Foreground() == lost && !st.lost && FocusWentElsewhere()) Activate(nullptr);
  }
}

}  // namespace

// A wait no longer than a frame of the saver's 50 per second.
constexpr DWORD kFoldCompletionMs = 20;

bool WaitEvents(DWORD timeoutMs) {
  State& st = Get();
  if (st.lost) return false;
  RefreshFocusMarks();
  // After the flush, what the server sent is in Xlib's queue or still in
  // the socket: a frame's wait is the poll alone, and the socket is read
  // only when it has something (a frame costs the write, xcb's poll
  // before it, the flush's reads and this poll).
  Flush();
  bool read = false;
  if (XEventsQueued(st.display, QueuedAlready) == 0) {
    if (st.completionComing && timeoutMs <= kFoldCompletionMs) {
      // The completion of the last put would wake this process a moment
      // after the frame only to be read: the wait for the next frame
      // sleeps through it, and input waits at most this long, then both
      // are read.
      st.completionComing = false;
      poll(nullptr, 0, static_cast<int>(timeoutMs));
      read = true;
    } else {
      pollfd p{st.fd, POLLIN, 0};
      const int timeout =
          timeoutMs == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, INT_MAX));
      const int r = poll(&p, 1, timeout);
      if (r < 0 && errno != EINTR) {
        st.lost = true;
        ConnectionEnded();
        return false;
      }
      if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) {
        st.lost = true;
        ConnectionEnded();
        return false;
      }
      read = r > 0;
    }
  }
  HandlePending(read);
  return !st.lost;
}

}  // namespace platform::x11
