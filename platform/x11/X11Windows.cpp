// Windows of the X11 back end: which windows of our layer get an X window,
// how each kind is made, shown, moved and destroyed, the cursor, and the
// foreign windows a preview host names by id.
//
// Kinds of X window:
// - a full-screen saver: a top-level WS_POPUP window without a caption is
//   made override-redirect (no decorations, not managed, above the
//   others), raised and given the keyboard focus when it is mapped;
// - a managed window (a dialog): title from the window text, a fixed size,
//   and the window manager's close request delivered as WM_CLOSE;
// - a child of a foreign window (preview mode, xscreensaver): drawn only,
//   with no input, and ended when the foreign parent is destroyed.
#include <X11/Xatom.h>

#include <algorithm>

#include "platform/WindowStore.h"
#include "platform/x11/X11State.h"

namespace platform::x11 {
namespace {

using platform::detail::FindWindowRecord;
using platform::detail::OffsetTree;

bool IsForeignRecord(const platform::detail::Window& w) {
  return !w.cls && !w.proc;
}

bool IsFullScreenStyle(const platform::detail::Window& w) {
  return !w.parent && (w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION;
}

int ClientWidth(const platform::detail::Window& w) {
  return std::max<int>(1, w.clientRect.right - w.clientRect.left);
}
int ClientHeight(const platform::detail::Window& w) {
  return std::max<int>(1, w.clientRect.bottom - w.clientRect.top);
}

void SetTitle(State& st, Window xid, const std::string& title) {
  XStoreName(st.display, xid, title.c_str());
  XChangeProperty(st.display, xid, st.netWmName, st.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

}  // namespace

bool WindowCreated(HWND handle) {
  State& st = Get();
  auto w = FindWindowRecord(handle);
  if (!w || !Live()) return false;
  Window parentXid = st.root;
  HWND foreignParent = nullptr;
  if (w->parent) {
    auto p = FindWindowRecord(w->parent);
    if (!p) return false;
    // Controls and other children of our own windows are drawn by them.
    if (!IsForeignRecord(*p)) return true;
    foreignParent = w->parent;
    parentXid = static_cast<Window>(reinterpret_cast<uintptr_t>(w->parent));
  }

  auto rec = std::make_unique<XWindowRecord>();
  rec->handle = handle;
  rec->fullScreen = !foreignParent && IsFullScreenStyle(*w);
  rec->dialog = w->dialog != nullptr || (w->cls && w->cls->name == "#32770");

  XSetWindowAttributes a{};
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask | CWColormap;
  a.background_pixel =
      rec->dialog ? WhitePixel(st.display, st.screen) : BlackPixel(st.display, st.screen);
  a.border_pixel = 0;
  a.colormap = DefaultColormap(st.display, st.screen);
  a.event_mask = ExposureMask | StructureNotifyMask;
  if (!foreignParent) {
    // A preview child takes no input: the host window it lives in (a
    // control panel, xscreensaver) owns the keyboard and the mouse.
    a.event_mask |= KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                    PointerMotionMask | FocusChangeMask;
  }
  // A preview into the root window is drawn on the desktop itself: no
  // window manager may frame or move it.
  if (rec->fullScreen || (foreignParent && parentXid == st.root)) {
    a.override_redirect = True;
    mask |= CWOverrideRedirect;
  }
  int x = w->clientRect.left, y = w->clientRect.top;
  if (foreignParent) {
    auto p = FindWindowRecord(foreignParent);
    x -= p->clientRect.left;
    y -= p->clientRect.top;
  }
  ClearError();
  const Window xid = XCreateWindow(
      st.display, parentXid, x, y, static_cast<unsigned>(ClientWidth(*w)),
      static_cast<unsigned>(ClientHeight(*w)), 0, st.depth, InputOutput, st.visual, mask, &a);
  XSync(st.display, False);
  if (!xid || LastError()) {
    if (xid && !LastError()) XDestroyWindow(st.display, xid);
    ClearError();
    return false;
  }
  rec->xid = xid;

  if (!foreignParent) {
    XSetWMProtocols(st.display, xid, &st.wmDeleteWindow, 1);
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = ClientWidth(*w);
    hints.height = ClientHeight(*w);
    if (rec->dialog || rec->fullScreen) {
      // Dialogs keep the size their template gives them.
      hints.flags |= PMinSize | PMaxSize | USPosition;
      hints.min_width = hints.max_width = hints.width;
      hints.min_height = hints.max_height = hints.height;
    }
    XSetWMNormalHints(st.display, xid, &hints);
    // An owned window (a dialog) stays above its owner, ours or another
    // program's (the window named by /c:<id>).
    if (w->owner) {
      if (XWindowRecord* owner = Find(w->owner)) {
        XSetTransientForHint(st.display, xid, owner->xid);
      } else if (auto o = FindWindowRecord(w->owner); o && IsForeignRecord(*o)) {
        XSetTransientForHint(st.display, xid,
                             static_cast<Window>(reinterpret_cast<uintptr_t>(w->owner)));
      }
    }
    if (rec->fullScreen) {
      Atom states[2] = {st.netWmStateFullscreen, st.netWmStateAbove};
      XChangeProperty(st.display, xid, st.netWmState, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(states), 2);
    }
    if (st.cursorHidden) XDefineCursor(st.display, xid, st.blankCursor);
  } else {
    // Learn when the host destroys its window, which ends ours.
    const Window parent = parentXid;
    if (!st.foreign.count(parent)) {
      XWindowAttributes attrs{};
      long events = StructureNotifyMask;
      if (XGetWindowAttributes(st.display, parent, &attrs)) events |= attrs.your_event_mask;
      XSelectInput(st.display, parent, events);
      st.foreign[parent] = foreignParent;
    }
  }
  SetTitle(st, xid, w->title);
  // Every window, a preview child too, is the program's for a window list.
  XClassHint cls{const_cast<char*>("tesra"), const_cast<char*>("Tesra")};
  XSetClassHint(st.display, xid, &cls);
  st.byXid[xid] = handle;
  st.windows[handle] = std::move(rec);
  XFlush(st.display);
  return true;
}

void WindowDestroyed(HWND handle) {
  State& st = Get();
  // A foreign window that the core forgets is no longer watched.
  for (auto it = st.foreign.begin(); it != st.foreign.end(); ++it) {
    if (it->second == handle) {
      st.foreign.erase(it);
      break;
    }
  }
  auto it = st.windows.find(handle);
  if (it == st.windows.end()) return;
  XWindowRecord& w = *it->second;
  FreeFrame(w.frame);
  if (w.xid && Live()) {
    // The server may have destroyed it with a foreign parent already; the
    // error handler takes the error that would follow.
    XDestroyWindow(st.display, w.xid);
  }
  st.byXid.erase(w.xid);
  st.windows.erase(it);
  if (Live()) XFlush(st.display);
}

void WindowChanged(HWND handle) {
  State& st = Get();
  XWindowRecord* rec = Find(handle);
  auto w = FindWindowRecord(handle);
  if (!rec || !w || !rec->xid || !Live()) return;
  const bool show = w->visible && !w->destroying;
  // Geometry: where the core has the client area now.
  int x = w->clientRect.left, y = w->clientRect.top;
  if (w->parent)
    if (auto p = FindWindowRecord(w->parent)) {
      x -= p->clientRect.left;
      y -= p->clientRect.top;
    }
  XWindowAttributes a{};
  if (XGetWindowAttributes(st.display, rec->xid, &a)) {
    int ax = a.x, ay = a.y;
    if (!w->parent) {
      Window child = 0;
      XTranslateCoordinates(st.display, rec->xid, st.root, 0, 0, &ax, &ay, &child);
    }
    // A window manager places managed windows itself; only their size is ours.
    const bool placed = !w->parent && !rec->fullScreen;
    const bool moved = !placed && (ax != x || ay != y);
    const unsigned cw = static_cast<unsigned>(ClientWidth(*w));
    const unsigned ch = static_cast<unsigned>(ClientHeight(*w));
    if (moved)
      XMoveResizeWindow(st.display, rec->xid, x, y, cw, ch);
    else if (a.width != static_cast<int>(cw) || a.height != static_cast<int>(ch))
      XResizeWindow(st.display, rec->xid, cw, ch);
  }
  SetTitle(st, rec->xid, w->title);
  if (show && !rec->mapped) {
    XMapRaised(st.display, rec->xid);
  } else if (!show && rec->mapped) {
    XUnmapWindow(st.display, rec->xid);
  }
  XFlush(st.display);
}

void CursorChanged(HCURSOR cursor) {
  State& st = Get();
  st.cursorHidden = cursor == nullptr;
  if (!Live()) return;
  for (auto& [handle, w] : st.windows) {
    if (!w->xid) continue;
    if (st.cursorHidden)
      XDefineCursor(st.display, w->xid, st.blankCursor);
    else
      XDefineCursor(st.display, w->xid, st.arrowCursor);
  }
  XFlush(st.display);
}

bool ForeignWindow(HWND handle, RECT* rect) {
  State& st = Get();
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  // X resource ids have 29 bits.
  if (!st.display || value == 0 || value > 0x1FFFFFFFu) return false;
  const Window xid = static_cast<Window>(value);
  if (st.byXid.count(xid)) return false;
  ClearError();
  XWindowAttributes a{};
  if (!XGetWindowAttributes(st.display, xid, &a) || LastError()) {
    ClearError();
    return false;
  }
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(st.display, xid, st.root, 0, 0, &x, &y, &child)) return false;
  *rect = RECT{x, y, x + a.width, y + a.height};
  return true;
}

HWND RootWindowHandle() {
  const State& st = Get();
  return st.display ? reinterpret_cast<HWND>(static_cast<uintptr_t>(st.root)) : nullptr;
}

void SyncGeometry(XWindowRecord& rec) {
  State& st = Get();
  auto w = FindWindowRecord(rec.handle);
  if (!w || w->parent || !rec.xid) return;
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(st.display, rec.xid, st.root, 0, 0, &x, &y, &child)) return;
  const int dx = x - w->clientRect.left, dy = y - w->clientRect.top;
  if (dx || dy) OffsetTree(*w, dx, dy);
  // A resizable window that the user (or the window manager) resized: the
  // program learns its new size as a Win32 program does, by WM_SIZE.
  XWindowAttributes a{};
  if (rec.dialog || rec.fullScreen || !XGetWindowAttributes(st.display, rec.xid, &a)) return;
  if (a.width == ClientWidth(*w) && a.height == ClientHeight(*w)) return;
  const int frameWidth =
      (w->rect.right - w->rect.left) - (w->clientRect.right - w->clientRect.left);
  const int frameHeight =
      (w->rect.bottom - w->rect.top) - (w->clientRect.bottom - w->clientRect.top);
  MoveWindow(rec.handle, w->rect.left, w->rect.top, a.width + frameWidth, a.height + frameHeight,
             TRUE);
}

}  // namespace platform::x11
