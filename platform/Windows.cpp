// USER windows: classes, creation and destruction, geometry, text, the
// Z order, activation and focus.
//
// Sections: the window table, classes, creation, destruction, activation,
// queries and changes.
//
// Rules this layer follows where Win32 leaves room:
// - A new window goes to the top of the Z order of its siblings (topmost
//   windows above the others), so GetWindow(parent, GW_CHILD) is the child
//   made last. Dialogs put their controls in template order instead.
// - Each window has its own client surface; a child does not draw into
//   its parent's pixels.
// - Destroying the active window activates its owner when it has one, and
//   otherwise leaves no window active; the dying window gets no
//   deactivation messages.
#include <algorithm>
#include <map>
#include <strings.h>

#include "platform/Backend.h"
#include "platform/Dialogs.h"
#include "platform/Handles.h"
#include "platform/Messages.h"
#include "platform/WindowStore.h"
#include "platform/draw/Driver.h"

namespace platform::detail {
namespace {

// ---- the window table ----

struct WindowState {
  // Owns each record under its handle's numeric value. The desktop and adopted foreign windows are
  // in here too, though neither is linked into topLevel. Erasing an entry kills the handle, while
  // a caller that still holds the shared pointer keeps the record itself.
  std::map<uintptr_t, std::shared_ptr<Window>> windows;
  // A window holds its class by shared pointer, so taking a class off this list leaves existing
  // windows of it working.
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::vector<HWND> topLevel;  // top of the Z order first
  HWND desktop = nullptr;
  HWND foreground = nullptr;
  HWND focus = nullptr;
};

// Built on first use and never moved: ResetWindows assigns over it, so a reference taken earlier
// stays valid.
WindowState& State() {
  static WindowState state;
  return state;
}

bool SameName(const char* a, const char* b) {
  return strcasecmp(a, b) == 0;
}

// Gives the live list, not a copy. Owned windows have no parent and so are in topLevel. The
// reference is good only while the parent's record stays in the table, so it must not be held
// across a call to a window procedure.
std::vector<HWND>& SiblingsOf(const Window& w) {
  if (w.parent) {
    if (auto p = FindWindowRecord(w.parent)) return p->children;
  }
  return State().topLevel;
}

// Finds the list through w.parent, so it has to run while the parent is still in the table. A
// handle that is in no list is left alone without error.
void Unlink(const Window& w) {
  std::vector<HWND>& list = SiblingsOf(w);
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

// The handle must not be in the list yet, or it would be listed twice; PlaceAtBottom unlinks first
// for that reason. With `bottom` the window goes last whatever its topmost bit says.
void LinkAtTop(const Window& w, bool bottom) {
  std::vector<HWND>& list = SiblingsOf(w);
  if (bottom) {
    list.push_back(w.handle);
    return;
  }
  // Topmost windows stay above the others.
  auto pos = list.begin();
  // With the list T1, T2, A, where the T windows are topmost, a plain new window B gives T1, T2,
  // B, A, while a topmost one goes before T1. Child windows skip this test and go to the front.
  if (!(w.exStyle & WS_EX_TOPMOST) && !w.parent) {
    while (pos != list.end()) {
      auto other = FindWindowRecord(*pos);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) break;
      ++pos;
    }
  }
  list.insert(pos, w.handle);
}

// x and y count from the parent's client corner, or from the screen's for a top-level window. The
// stored rectangles are in screen coordinates, so the origin is added here once and readers of a
// rectangle need not walk the parents.
void SetGeometry(Window& w, int x, int y, int width, int height) {
  RECT origin{0, 0, 0, 0};
  if (w.parent) {
    if (auto p = FindWindowRecord(w.parent)) origin = p->clientRect;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int left = origin.left + x, top = origin.top + y;
  // The shift is measured against the old rectangle, so the descendants must be moved before
  // w.rect is overwritten. A change of size alone gives a shift of 0, 0 and leaves them in place.
  const int dx = left - w.rect.left, dy = top - w.rect.top;
  for (HWND c : w.children)
    if (auto child = FindWindowRecord(c)) OffsetTree(*child, dx, dy);
  w.rect = {left, top, left + width, top + height};
  // A captioned window at 100, 50 of 200 x 100 has insets 3, 23, 3, 3 and so a client area of 103,
  // 73 to 297, 147, which is 194 x 74. The max calls stop a window smaller than its borders from
  // getting a negative client size: at width 4 the right edge becomes the left one.
  const RECT in = NonClientInsets(w.style, w.exStyle);
  w.clientRect = {w.rect.left + in.left, w.rect.top + in.top,
                  std::max<LONG>(w.rect.left + in.left, w.rect.right - in.right),
                  std::max<LONG>(w.rect.top + in.top, w.rect.bottom - in.bottom)};
}

int ClientWidth(const Window& w) {
  return w.clientRect.right - w.clientRect.left;
}
int ClientHeight(const Window& w) {
  return w.clientRect.bottom - w.clientRect.top;
}

// ---- classes ----

std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
  if (!name) return nullptr;
  // Runs before the list is walked, so the built-in classes are candidates in every lookup.
  // AddClass looks names up through here as well, so a program's class cannot take a built-in
  // name.
  RegisterBuiltinClasses();
  for (auto& c : State().classes) {
    // A class may be named by its atom, packed into the pointer's low 16 bits. That case must be
    // told apart first, since such a pointer cannot be read as a string.
    if (IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                             : SameName(c->name.c_str(), name))
      return c;
  }
  return nullptr;
}

}  // namespace

// Descendants hold screen coordinates of their own, so each level has to be shifted too. Both
// edges move by the same amount, which keeps sizes and client insets unchanged.
void OffsetTree(Window& w, int dx, int dy) {
  w.rect.left += dx;
  w.rect.right += dx;
  w.rect.top += dy;
  w.rect.bottom += dy;
  w.clientRect.left += dx;
  w.clientRect.right += dx;
  w.clientRect.top += dy;
  w.clientRect.bottom += dy;
  for (HWND c : w.children)
    if (auto child = FindWindowRecord(c)) OffsetTree(*child, dx, dy);
}

// Looks only at what is registered now; unlike FindClass it does not cause the built-in classes to
// be made.
bool IsWindowClassKnown(const char* name) {
  for (auto& c : State().classes)
    if (SameName(c->name.c_str(), name)) return true;
  return false;
}

ATOM AddClass(const WindowClass& wc) {
  if (FindClass(wc.name.c_str())) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // The table keeps its own copy, so the caller's structure may go away. Any atom set in `wc` is
  // overwritten by the next free one.
  auto c = std::make_shared<WindowClass>(wc);
  c->atom = State().nextAtom++;
  State().classes.push_back(c);
  return c->atom;
}

// The result is a strong reference: the record outlives the window's destruction for as long as
// the caller holds it. A non-null result held across a window procedure therefore does not prove
// that the window still exists; only a fresh lookup does.
std::shared_ptr<Window> FindWindowRecord(HWND handle) {
  if (!handle) return nullptr;
  auto it = State().windows.find(FromHandle(handle));
  return it == State().windows.end() ? nullptr : it->second;
}

namespace {

// Kept outside WindowState, so ResetWindows does not clear the query. The owner is only compared
// with the current back end, never followed.
const Backend* foreignOwner = nullptr;
ForeignWindowQuery foreignQuery = nullptr;

}  // namespace

void SetForeignWindowQuery(const Backend* owner, ForeignWindowQuery query) {
  foreignOwner = owner;
  foreignQuery = query;
}

// Known handles are answered first, so the query is asked about a window only until it has been
// adopted. The adopted record has no class and no procedure, so CallWindow on it returns 0.
std::shared_ptr<Window> FindOrAdoptWindow(HWND handle) {
  if (auto w = FindWindowRecord(handle)) return w;
  if (!handle) return nullptr;
  // The first call may be the one that selects the back end.
  const Backend* backend = CurrentBackend();
  if (!foreignQuery || backend != foreignOwner) return nullptr;
  RECT r{};
  if (!foreignQuery(handle, &r)) return nullptr;
  // Not linked into the Z order: the window belongs to another program,
  // which draws it, hit-tests it and destroys it.
  auto w = std::make_shared<Window>();
  w->handle = handle;
  w->style = WS_CHILD | WS_VISIBLE;
  // IsWindowVisible climbs through the parents, so a child placed in this window could not count
  // as visible if this were false.
  w->visible = true;
  // Both rectangles are the same, so children are placed from the foreign window's own corner,
  // with no border added.
  w->rect = w->clientRect = r;
  State().windows[FromHandle(handle)] = w;
  return w;
}

// The record is made once, but its size is read from the back end on each call, so a changed
// screen size is picked up. Returns null when there is no back end.
HWND DesktopHandle() {
  WindowState& st = State();
  const Backend* b = CurrentBackend();
  if (!b) return nullptr;
  int w = 0, h = 0;
  b->screenSize(&w, &h);
  if (!st.desktop) {
    auto d = std::make_shared<Window>();
    d->handle = ToHandle<HWND>(NewHandleValue());
    d->proc = DefWindowProcA;
    d->title = "";
    d->visible = true;
    d->style = WS_POPUP | WS_VISIBLE;
    st.windows[FromHandle(d->handle)] = d;
    st.desktop = d->handle;
  }
  auto d = FindWindowRecord(st.desktop);
  d->rect = d->clientRect = {0, 0, w, h};
  return st.desktop;
}

// A copy, so callers can walk it while windows are created or destroyed. Handles in it may die
// during the walk and need a fresh lookup each.
std::vector<HWND> TopLevelWindows() {
  return State().topLevel;
}

void PlaceAtBottom(HWND window) {
  auto w = FindWindowRecord(window);
  if (!w) return;
  Unlink(*w);
  LinkAtTop(*w, true);
}

std::shared_ptr<Surface> ClientSurface(Window& w) {
  const int cw = ClientWidth(w), ch = ClientHeight(w);
  // A surface lasts until the client size changes. Moving or resizing a window does not touch its
  // pixels; the new buffer is made here, on the next use.
  if (!w.surface || w.surface->width != cw || w.surface->height != ch) {
    std::shared_ptr<LentPixels> lent;
    const Backend* b = SelectedBackend();
    // The back end is not asked for an empty client area. When it lends nothing, the surface gets
    // zeroed memory of its own.
    if (b && b->lendPixels && cw > 0 && ch > 0) lent = b->lendPixels(w.handle, cw, ch);
    auto s = lent ? std::make_shared<Surface>(cw, ch, std::move(lent))
                  : std::make_shared<Surface>(cw, ch);
    if (w.surface) {
      // A driver may keep the pixels elsewhere, so they are fetched into the old surface before
      // its rows are read. Only the overlap is carried over: going from 100 x 50 to 80 x 60 copies
      // 50 rows of 80 pixels.
      DriverOf(*w.surface).readBack(*w.surface);
      const int rows = std::min(ch, w.surface->height), cols = std::min(cw, w.surface->width);
      for (int y = 0; y < rows; ++y) std::copy_n(w.surface->Row(y), cols, s->Row(y));
      // The rows were copied without going through a driver, so they must be noted by hand;
      // otherwise the new surface would still count as blank and its contents could be skipped.
      s->Wrote(RECT{0, 0, cols, rows});
    }
    w.surface = s;
  }
  // Every writer of a window's pixels comes through here, so this is where
  // a lent buffer that the display server may still be reading is waited
  // for before it is written again.
  w.surface->pixels.Acquire();
  return w.surface;
}

// Follows parents but not owners, so an owned dialog is its own root. A dead handle gives null.
HWND RootOf(HWND handle) {
  auto w = FindWindowRecord(handle);
  while (w && w->parent) {
    auto p = FindWindowRecord(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->handle : nullptr;
}

bool IsSelfOrDescendant(HWND handle, HWND ancestor) {
  for (auto w = FindWindowRecord(handle); w; w = FindWindowRecord(w->parent))
    if (w->handle == ancestor) return true;
  return false;
}

LRESULT CallWindow(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // The local reference keeps the record alive if the procedure destroys its own window. Messages
  // to a dead or adopted window end here with 0, so callers may send without checking first.
  auto w = FindWindowRecord(handle);
  if (!w || !w->proc) return 0;
  WNDPROC proc = w->proc;
  return proc(handle, message, wParam, lParam);
}

RECT NonClientInsets(DWORD style, DWORD exStyle) {
  int border = 0;
  if ((style & WS_THICKFRAME) || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    border = 3;
  else if (style & WS_BORDER)
    border = 1;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and both must be set. A full caption thus
  // gives 3, 23, 3, 3, and WS_BORDER alone gives 1 on each side with no caption.
  const int caption = (style & WS_CAPTION) == WS_CAPTION ? 20 : 0;
  return RECT{border, border + caption, border, border};
}

// ---- activation ----

HWND Foreground() {
  return State().foreground;
}
HWND Focus() {
  return State().focus;
}

void SetFocusWindow(HWND window) {
  WindowState& st = State();
  if (st.focus == window) return;
  HWND old = st.focus;
  // Stored before either message goes out, so a handler that asks for the focus sees the new
  // window, and setting the same focus again from a handler returns at once.
  st.focus = window;
  if (old) CallWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window) CallWindow(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

void Activate(HWND window) {
  WindowState& st = State();
  // A child stands for its top-level window. A dead handle turns into null here and so leaves no
  // window active.
  if (window) window = RootOf(window);
  HWND old = st.foreground;
  if (old == window) return;
  // Set before the messages, so a handler that activates the same window again returns at the
  // check above instead of recursing.
  st.foreground = window;
  auto oldRecord = FindWindowRecord(old);
  if (oldRecord && !oldRecord->destroying) {
    CallWindow(old, WM_NCACTIVATE, FALSE, 0);
    CallWindow(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
    // WM_ACTIVATEAPP marks only a change between this program and another: it is sent when one of
    // the two sides is null, not when activation passes between two of our windows.
    if (!window) CallWindow(old, WM_ACTIVATEAPP, FALSE, 0);
  }
  if (!window) {
    SetFocusWindow(nullptr);
    return;
  }
  // The old window's handlers may have destroyed the new one or activated a third. In that case
  // the rest of this activation is dropped.
  if (!FindWindowRecord(window) || st.foreground != window) return;
  if (!old) CallWindow(window, WM_ACTIVATEAPP, TRUE, 0);
  CallWindow(window, WM_NCACTIVATE, TRUE, 0);
  CallWindow(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
  // A WM_ACTIVATE handler may already have put the focus on a child; that choice is kept.
  // Otherwise a dialog gets the focus on the control DialogFocusTarget picks, and other windows
  // take it themselves.
  if (st.foreground == window && !IsSelfOrDescendant(st.focus, window)) {
    auto w = FindWindowRecord(window);
    SetFocusWindow(w && w->dialog ? DialogFocusTarget(window) : window);
  }
}

void ForgetActivation(HWND window, HWND successor) {
  WindowState& st = State();
  // The focus is dropped without WM_KILLFOCUS. The test climbs through the records, so this must
  // run before the window leaves the table.
  if (st.focus && IsSelfOrDescendant(st.focus, window)) st.focus = nullptr;
  if (st.foreground != window) return;
  st.foreground = nullptr;
  auto next = FindWindowRecord(successor);
  // The successor takes over only if it is alive, visible and not being destroyed itself;
  // otherwise no window is active.
  if (next && !next->destroying && next->visible) Activate(successor);
}

void ResetWindows() {
  WindowState& st = State();
  // Records still held elsewhere survive, but their handles no longer resolve. The back end is not
  // told about the windows that go.
  st = WindowState{};
}

}  // namespace platform::detail

using namespace platform::detail;

// ---- classes ----

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowClass c;
  c.name = wc->lpszClassName;
  c.style = wc->style;
  c.proc = wc->lpfnWndProc;
  c.instance = wc->hInstance;
  c.icon = wc->hIcon;
  c.cursor = wc->hCursor;
  c.background = wc->hbrBackground;
  return AddClass(c);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Passes on the fields both structures share, so the remaining checks are made in one place. The
  // small icon has no field in WNDCLASSA and is not kept.
  WNDCLASSA plain{wc->style,        wc->lpfnWndProc,  wc->cbClsExtra, wc->cbWndExtra,
                  wc->hInstance,    wc->hIcon,        wc->hCursor,    wc->hbrBackground,
                  wc->lpszMenuName, wc->lpszClassName};
  return RegisterClassA(&plain);
}

// The instance is ignored, since names are unique across the whole table. Windows of the class may
// still exist and keep it alive.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  auto c = FindClass(className);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  auto& list = State().classes;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
  return TRUE;
}

// ---- creation ----

namespace {

HWND Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

void DestroyQuietly(HWND handle);

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  const Backend* backend = CurrentBackend();
  if (!backend) return Fail(ERROR_INVALID_HANDLE);
  auto cls = FindClass(className);
  if (!cls) return Fail(ERROR_CANNOT_FIND_WND_CLASS);
  // A child of the desktop is a top-level window.
  if (parent && parent == DesktopHandle()) {
    parent = nullptr;
    // Without this the WS_CHILD check below would refuse the window, as its parent has just been
    // cleared.
    style &= ~static_cast<DWORD>(WS_CHILD);
  }
  std::shared_ptr<Window> parentRecord;
  if (parent) {
    parentRecord = FindOrAdoptWindow(parent);
    if (!parentRecord || parentRecord->destroying) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  }
  if ((style & WS_CHILD) && !parentRecord) return Fail(ERROR_TLW_WITH_WSCHILD);

  auto w = std::make_shared<Window>();
  w->handle = ToHandle<HWND>(NewHandleValue());
  w->cls = cls;
  w->proc = cls->proc;
  w->title = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
  // The window starts hidden and without the visible bit, so the ShowWindow call at the end sees a
  // real change and does the messages, painting and activation.
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  w->exStyle = exStyle;
  w->instance = instance;
  w->enabled = !(style & WS_DISABLED);
  // The menu argument is the control id of a child. For other windows a given parent becomes the
  // owner, raised to its top-level window.
  if (style & WS_CHILD) {
    w->parent = parent;
    w->id = reinterpret_cast<UINT_PTR>(menu);
  } else if (parentRecord) {
    w->owner = RootOf(parent);
  }
  // A default x also replaces y, and a default width also replaces height: on a 1920 x 1080 screen
  // the window becomes 960 x 540.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    int sw = 0, sh = 0;
    backend->screenSize(&sw, &sh);
    width = sw / 2;
    height = sh / 2;
  }
  // Must come before the first message, because CallWindow finds the procedure through the table.
  // Geometry and Z order are set first too, so WM_NCCREATE handlers can already query them.
  State().windows[FromHandle(w->handle)] = w;
  SetGeometry(*w, x, y, width, height);
  LinkAtTop(*w, false);
  const HWND h = w->handle;

  // Carries the parent, style, position and size after the adjustments above, and the names as the
  // caller passed them.
  CREATESTRUCTA cs{
      param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      windowName, className, exStyle};
  // Refusing WM_NCCREATE tears the window down without WM_DESTROY, though WM_NCDESTROY is still
  // sent; a -1 from WM_CREATE goes through the full DestroyWindow. Any handler may also destroy
  // the window itself, hence the lookup after each step.
  if (!CallWindow(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyQuietly(h);
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (!FindWindowRecord(h)) return nullptr;
  if (CallWindow(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!FindWindowRecord(h)) return nullptr;
  if (!backend->windowCreated(h)) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!FindWindowRecord(h)) return nullptr;
  CallWindow(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(*w), ClientHeight(*w)));
  CallWindow(h, WM_MOVE, 0, MAKELPARAM(x, y));
  if (FindWindowRecord(h) && (style & WS_VISIBLE)) ShowWindow(h, SW_SHOW);
  return FindWindowRecord(h) ? h : nullptr;
}

// ---- destruction ----

namespace {

void SendDestroy(HWND h) {
  auto w = FindWindowRecord(h);
  if (!w) return;
  // Makes a DestroyWindow call from inside a handler fail instead of starting a second teardown.
  w->destroying = true;
  CallWindow(h, WM_DESTROY, 0, 0);
  w = FindWindowRecord(h);
  if (!w) return;
  // WM_DESTROY reaches a parent before its children. The list is copied because handlers may
  // change it, and each child is looked up again in case it has already gone.
  const std::vector<HWND> children = w->children;
  for (HWND c : children) {
    auto child = FindWindowRecord(c);
    if (child && !child->destroying) SendDestroy(c);
  }
}

// The second pass, children before parents, so that a child can still find its parent's list to
// unlink from. Queued messages are forgotten after WM_NCDESTROY, and the table entry goes last
// because the steps before it look the handle up.
void FinishDestroy(HWND h) {
  auto w = FindWindowRecord(h);
  if (!w) return;
  const std::vector<HWND> children = w->children;
  for (HWND c : children) FinishDestroy(c);
  CallWindow(h, WM_NCDESTROY, 0, 0);
  ForgetWindowMessages(h);
  Unlink(*w);
  ForgetActivation(h, w->owner);
  if (const Backend* b = SelectedBackend()) b->windowDestroyed(h);
  State().windows.erase(FromHandle(h));
}

void DestroyQuietly(HWND h) {
  auto w = FindWindowRecord(h);
  if (!w) return;
  w->destroying = true;
  FinishDestroy(h);
}

}  // namespace

BOOL DestroyWindow(HWND window) {
  auto w = FindWindowRecord(window);
  if (!w || w->destroying || window == State().desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->visible) {
    w->visible = false;
    // Takes the window off the display before any handler runs. No WM_SHOWWINDOW is sent for this.
    if (const Backend* b = SelectedBackend()) b->windowChanged(window);
  }
  // Owned windows go first, then the window and its children.
  for (HWND other : TopLevelWindows()) {
    // Destroying one owned window may take others in the copied list with it, so each is looked up
    // afresh. Windows owned by an owned window go through the recursion.
    auto o = FindWindowRecord(other);
    if (o && o->owner == window && !o->destroying) DestroyWindow(other);
  }
  SendDestroy(window);
  FinishDestroy(window);
  return TRUE;
}

// ---- queries and changes ----

BOOL IsWindow(HWND window) {
  return FindWindowRecord(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
  auto w = FindWindowRecord(window);
  for (; w; w = FindWindowRecord(w->parent))
    if (!w->visible) return FALSE;
  // Tells a walk that passed every ancestor from one that never started because the handle is
  // dead.
  return FindWindowRecord(window) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
  auto w = FindWindowRecord(window);
  if (!w) return FALSE;
  const BOOL was = w->visible ? TRUE : FALSE;
  const bool show = command != SW_HIDE;
  // The command counts only as hide or show, so showing a visible window sends nothing and does
  // not activate it.
  if (show == w->visible) return was;
  CallWindow(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  // The WM_SHOWWINDOW handler may have destroyed the window, so the flag is changed only on a
  // record that is still in the table.
  w = FindWindowRecord(window);
  if (!w) return was;
  w->visible = show;
  if (show) {
    w->style |= WS_VISIBLE;
    w->needsPaint = w->needsErase = true;
  } else {
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  }
  if (const Backend* b = SelectedBackend()) b->windowChanged(window);
  if (show && !w->parent && !(w->exStyle & WS_EX_NOACTIVATE)) Activate(window);
  // Runs after the visible flag is cleared. A hidden active window hands activation to its owner,
  // or to none.
  if (!show) ForgetActivation(window, w->owner);
  return was;
}

BOOL UpdateWindow(HWND window) {
  auto w = FindWindowRecord(window);
  if (!w) return FALSE;
  // Calls the procedure directly instead of through the queue. The flag is not cleared here.
  if (w->needsPaint && w->visible) CallWindow(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  auto w = FindWindowRecord(window);
  if (!w) return FALSE;
  const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
  w->enabled = enable != FALSE;
  if (w->enabled)
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
  else
    w->style |= WS_DISABLED;
  // Equal values mean a change: disabled (1) and now enabled (1), or enabled (0) and now disabled
  // (0). `enable` may be any nonzero number, so it is reduced to TRUE before comparing.
  if (wasDisabled == (enable ? TRUE : FALSE)) CallWindow(window, WM_ENABLE, enable, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  auto w = FindWindowRecord(window);
  return w && w->enabled ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
  auto w = FindWindowRecord(window);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND window, UINT relation) {
  auto w = FindWindowRecord(window);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  if (relation == GW_CHILD) {
    // The desktop's own child list is not used; its children are the top-level windows.
    const std::vector<HWND>& list = window == State().desktop ? State().topLevel : w->children;
    return list.empty() ? nullptr : list.front();
  }
  if (relation == GW_OWNER) return w->owner;
  if (window == State().desktop) return nullptr;
  const std::vector<HWND>& list = SiblingsOf(*w);
  auto it = std::find(list.begin(), list.end(), window);
  // An adopted window is in no sibling list and so has no neighbours.
  if (it == list.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == list.begin() ? nullptr : *(it - 1);
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
}

HWND GetDesktopWindow(void) {
  return DesktopHandle();
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  // Walks from the top of the Z order, so the uppermost match wins. A null class or title matches
  // anything, and titles are compared without regard to case.
  for (HWND h : TopLevelWindows()) {
    auto w = FindWindowRecord(h);
    if (!w || w->destroying) continue;
    if (className) {
      if (IS_INTRESOURCE(className)) {
        if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) continue;
      } else if (!SameName(w->cls->name.c_str(), className)) {
        continue;
      }
    }
    if (windowName && !SameName(w->title.c_str(), windowName)) continue;
    return h;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

// The record of a window, with the desktop's size brought up to date.
std::shared_ptr<Window> Geometry(HWND window) {
  // Going through DesktopHandle refreshes the screen size before it is read.
  if (window && window == State().desktop) return FindWindowRecord(DesktopHandle());
  return FindOrAdoptWindow(window);
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
  auto w = Geometry(window);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = w->rect;
  return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
  auto w = Geometry(window);
  if (!w || !rect) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = {0, 0, ClientWidth(*w), ClientHeight(*w)};
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  auto w = FindWindowRecord(window);
  if (!w || window == State().desktop) return FALSE;
  SetGeometry(*w, x, y, width, height);
  if (repaint) w->needsPaint = w->needsErase = true;
  if (const Backend* b = SelectedBackend()) b->windowChanged(window);
  // Both messages are sent even when nothing changed. WM_MOVE carries the coordinates as passed,
  // relative to the parent's client area for a child.
  CallWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(*w), ClientHeight(*w)));
  CallWindow(window, WM_MOVE, 0, MAKELPARAM(x, y));
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  auto w = FindWindowRecord(window);
  if (!w) return FALSE;
  w->title = text ? text : "";
  if (const Backend* b = SelectedBackend()) b->windowChanged(window);
  return TRUE;
}

namespace {

int CopyOut(const std::string& s, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // `size` includes the terminator: "Hello" into 4 bytes gives "Hel" and returns 3.
  const int n = std::min<int>(static_cast<int>(s.size()), size - 1);
  std::copy_n(s.data(), n, buffer);
  buffer[n] = '\0';
  return n;
}

}  // namespace

int GetWindowTextA(HWND window, LPSTR buffer, int size) {
  auto w = FindWindowRecord(window);
  if (!w) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return CopyOut(w->title, buffer, size);
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
  auto w = FindWindowRecord(window);
  if (!w || !w->cls) return 0;
  return CopyOut(w->cls->name, buffer, size);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  auto w = FindWindowRecord(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWLP_USERDATA:
      return w->userData;
    case DWLP_MSGRESULT:
      // Other windows have no such slot and fall through to the invalid index error.
      if (w->dialog) return w->msgResult;
      [[fallthrough]];
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG GetWindowLongA(HWND window, int index) {
  return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  auto w = FindWindowRecord(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Read before the switch overwrites it. A result of 0 can be a stored zero as well as a failure.
  const LONG_PTR previous = GetWindowLongPtrA(window, index);
  switch (index) {
    case GWL_STYLE:
      // Stored as given; the client area follows new border bits only at the next SetGeometry.
      w->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_WNDPROC:
      if (!value) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID:
      w->id = static_cast<UINT_PTR>(value);
      break;
    case GWLP_USERDATA:
      w->userData = value;
      break;
    case DWLP_MSGRESULT:
      if (!w->dialog) return 0;
      w->msgResult = value;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  return previous;
}

HWND GetForegroundWindow(void) {
  return Foreground();
}
HWND GetActiveWindow(void) {
  return Foreground();
}
HWND GetFocus(void) {
  return Focus();
}

BOOL SetForegroundWindow(HWND window) {
  auto w = FindWindowRecord(window);
  if (!w || window == State().desktop) return FALSE;
  Activate(RootOf(window));
  return TRUE;
}

HWND SetFocus(HWND window) {
  // Taken first, because activating the root below can already move the focus.
  HWND previous = Focus();
  if (!window) {
    SetFocusWindow(nullptr);
    return previous;
  }
  auto w = FindWindowRecord(window);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  // Activation comes first since it may focus the root or a dialog's chosen control; the next call
  // then moves the focus to the window asked for.
  if (RootOf(window) != Foreground()) Activate(RootOf(window));
  SetFocusWindow(window);
  return previous;
}
