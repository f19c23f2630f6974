// Modal dialogs made from the templates of platform/Resources.h, with
// check boxes, radio buttons, push buttons, group boxes and static texts.
//
// Sections: the built-in classes, buttons, the dialog window, keyboard
// handling, DialogBoxParamA and its helpers.
//
// Behaviour: WM_INITDIALOG goes to the dialog procedure before the dialog
// is shown; Enter commands the default push button (IDOK without one), Esc
// and the close box command IDCANCEL; Space clicks the focused button and
// Tab moves the focus to the next WS_TABSTOP control. An auto radio button
// clears the other radio buttons of its group: the controls from the
// nearest WS_GROUP control at or before it up to the next WS_GROUP control.
// A two-state button given BST_INDETERMINATE (or any nonzero state) is
// checked. While a dialog runs its owner is disabled.
//
// Dialogs draw their own face (background, boxes, check marks and button
// frames) into their client area; texts are not drawn.
#include "platform/Dialogs.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/Monitors.h"
#include "platform/Resources.h"
#include "platform/WindowStore.h"

namespace platform::detail {

// What one running dialog remembers. The window record and DialogBoxParamA share it, so the result
// can still be read after the window is destroyed. A defaultId of 0 means no default button; focus
// is the control that DialogFocusTarget prefers while it exists.
struct DialogState {
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;
  int defaultId = 0;
  HWND focus = nullptr;
};

namespace {

struct DialogsState {
  std::vector<HWND> running;  // innermost last
};

DialogsState& State() {
  static DialogsState state;
  return state;
}

// Built on first use, so a template may be registered even during static initialisation. The map
// holds plain pointers and owns no template.
std::map<int, const platform::DialogTemplate*>& Templates() {
  static std::map<int, const platform::DialogTemplate*> templates;
  return templates;
}

// The type is one value in the low style bits, not a set of flags, so compare it with ==.
UINT ButtonType(const Window& w) {
  return w.style & BS_TYPEMASK;
}

bool IsButton(const Window& w) {
  return w.cls && w.cls->name == "BUTTON";
}

bool HoldsCheck(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
         type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadio(UINT type) {
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Invalidates the parent, not the control, because PaintDialog draws the buttons on the dialog's
// own surface.
void Repaint(HWND control) {
  if (auto w = FindWindowRecord(control))
    if (w->parent) InvalidateRect(w->parent, nullptr, TRUE);
}

// ---- buttons ----

void SetCheck(Window& w, WPARAM state) {
  const UINT type = ButtonType(w);
  if (!HoldsCheck(type)) return;
  // Three-state types clamp the value: 5 becomes BST_INDETERMINATE (2). Buttons that hold no check
  // have already returned above, with their state untouched.
  if (type == BS_3STATE || type == BS_AUTO3STATE)
    w.checkState = static_cast<UINT>(std::min<WPARAM>(state, BST_INDETERMINATE));
  else
    w.checkState = state ? BST_CHECKED : BST_UNCHECKED;
  Repaint(w.handle);
}

// Finds the group by walking the parent's child list both ways from w. With children A (WS_GROUP),
// B, C, D (WS_GROUP) and w = B, first stops at A and last at D, so A and C are cleared if they are
// radio buttons. The order of the child list therefore decides the groups.
void ClearGroupRadios(const Window& w) {
  auto parent = FindWindowRecord(w.parent);
  if (!parent) return;
  const std::vector<HWND>& list = parent->children;
  auto self = std::find(list.begin(), list.end(), w.handle);
  if (self == list.end()) return;
  auto first = self;
  // The walk starts at w itself, so a radio button that carries WS_GROUP begins its own group.
  // Without such a control the group starts at the first child.
  while (first != list.begin()) {
    auto c = FindWindowRecord(*first);
    if (c && (c->style & WS_GROUP)) break;
    --first;
  }
  auto last = self + 1;
  while (last != list.end()) {
    auto c = FindWindowRecord(*last);
    if (c && (c->style & WS_GROUP)) break;
    ++last;
  }
  for (auto it = first; it != last; ++it) {
    auto c = FindWindowRecord(*it);
    if (c && *it != w.handle && IsButton(*c) && IsRadio(ButtonType(*c)))
      SetCheck(*c, BST_UNCHECKED);
  }
}

// Acts out a click from the mouse, BM_CLICK or the space key. Disabled buttons and group boxes
// ignore it. Only the auto types change their own state; the others just notify, and the dialog
// procedure sets their check.
void Click(HWND control) {
  auto w = FindWindowRecord(control);
  if (!w || !w->enabled) return;
  switch (ButtonType(*w)) {
    case BS_GROUPBOX:
      return;
    case BS_AUTOCHECKBOX:
      SetCheck(*w, w->checkState == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, then (2 + 1) % 3 = 0.
      SetCheck(*w, (w->checkState + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(*w, BST_CHECKED);
      ClearGroupRadios(*w);
      break;
    default:
      break;
  }
  // Sent after the state change, so a handler that asks for the check state gets the new one.
  if (w->parent)
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindowRecord(h);
  if (!w) return 0;
  switch (message) {
    case BM_GETCHECK:
      return w->checkState;
    case BM_SETCHECK:
      SetCheck(*w, wParam);
      return 0;
    case BM_GETSTATE:
      // The focus bit is added to the check state: a checked button with the focus gives 1 | 8 =
      // 9.
      return w->checkState | (Focus() == h ? BST_FOCUS : 0);
    case BM_SETSTYLE:
      // Replaces only the low 16 bits, which hold the button style; the window flags above them
      // stay. 0x50010000 set to BS_DEFPUSHBUTTON (1) becomes 0x50010001, still a visible child
      // with a tab stop. The dialog's defaultId is not changed here.
      w->style = (w->style & ~static_cast<DWORD>(0xFFFF)) | (static_cast<DWORD>(wParam) & 0xFFFF);
      Repaint(h);
      return 0;
    case BM_CLICK:
    case WM_LBUTTONUP:
      Click(h);
      return 0;
    case WM_NCHITTEST:
      // A group box only frames other controls: the mouse goes to what lies
      // under it.
      if (ButtonType(*w) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(h, message, wParam, lParam);
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(h, message, wParam, lParam);
}

// ---- the dialog window ----

// A pen or brush deleted at the end of its scope; the scope deselects it
// first.
template <typename Handle>
class Owned {
 public:
  explicit Owned(Handle handle) : handle_(handle) {}
  // A copy would delete the same handle a second time.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() {
    if (handle_) DeleteObject(handle_);
  }
  // Lets an Owned be passed straight to SelectObject and FillRect; ownership stays here.
  operator Handle() const { return handle_; }

 private:
  Handle handle_;
};

// Draws the dialog's face; see the head of the file.
void PaintDialog(HWND dialog) {
  auto d = FindWindowRecord(dialog);
  if (!d) return;
  // These live until the function returns, which is after the old pen and brush are selected again
  // below. A pen or brush must not be deleted while a device context still has it selected.
  const Owned<HBRUSH> face(CreateSolidBrush(RGB(240, 240, 240)));
  const Owned<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
  const Owned<HBRUSH> mark(CreateSolidBrush(RGB(0, 0, 0)));
  const Owned<HPEN> frame(CreatePen(PS_SOLID, 1, RGB(51, 51, 51)));
  const Owned<HPEN> groupPen(CreatePen(PS_SOLID, 1, RGB(160, 160, 160)));
  const Owned<HPEN> defPen(CreatePen(PS_SOLID, 2, RGB(0, 120, 215)));
  const Owned<HPEN> tick(CreatePen(PS_SOLID, 2, RGB(0, 0, 0)));
  HDC dc = GetDC(dialog);
  RECT all;
  GetClientRect(dialog, &all);
  FillRect(dc, &all, face);
  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, white);
  // Outlines with the pen and fills with the brush selected at the time of the call, so each
  // branch below selects both before drawing.
  auto box = [&](int l, int t, int r, int b) {
    POINT p[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    Polygon(dc, p, 4);
  };
  // A circle as a polygon of 16 corners, which is round enough at this size.
  auto disc = [&](double cx, double cy, double radius) {
    POINT p[16];
    for (int i = 0; i < 16; ++i) {
      // Corners lie 22.5 degrees apart: i = 4 gives 90 degrees, the point (cx, cy + radius).
      const double a = i * (2 * 3.14159265358979323846 / 16);
      p[i] = {static_cast<LONG>(std::lround(cx + radius * std::cos(a))),
              static_cast<LONG>(std::lround(cy + radius * std::sin(a)))};
    }
    Polygon(dc, p, 16);
  };
  for (HWND c : d->children) {
    auto w = FindWindowRecord(c);
    if (!w || !w->visible || !IsButton(*w)) continue;
    // Moves the control's rectangle into the dialog's client coordinates: a left edge of 130 in a
    // client area starting at 100 gives l = 30.
    const int l = w->rect.left - d->clientRect.left, t = w->rect.top - d->clientRect.top;
    const int r = w->rect.right - d->clientRect.left, b = w->rect.bottom - d->clientRect.top;
    const UINT type = ButtonType(*w);
    if (type == BS_GROUPBOX) {
      SelectObject(dc, groupPen);
      // With no fill, the frame does not paint over controls drawn earlier in the child list.
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      box(l, t + 4, r - 1, b - 1);
    } else if (HoldsCheck(type) && IsRadio(type)) {
      // A round button with a dot, told apart from the square check box.
      const int size = 12, top = (t + b - size) / 2;
      SelectObject(dc, frame);
      SelectObject(dc, white);
      disc(l + size / 2.0, top + size / 2.0, size / 2.0);
      if (w->checkState) {
        // Without an outline the dot is just the filled shape.
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, mark);
        disc(l + size / 2.0, top + size / 2.0, 3.0);
      }
    } else if (HoldsCheck(type)) {
      // Centres the square in the control's height: t = 20 and b = 40 give top = (60 - 12) / 2 =
      // 24, so it spans 24 to 36.
      const int size = 12, top = (t + b - size) / 2;
      SelectObject(dc, frame);
      SelectObject(dc, white);
      box(l, top, l + size, top + size);
      if (w->checkState) {
        // A tick drawn with the two-pixel pen.
        SelectObject(dc, tick);
        MoveToEx(dc, l + 3, top + 6, nullptr);
        LineTo(dc, l + 5, top + 9);
        LineTo(dc, l + 10, top + 3);
      }
    } else {
      SelectObject(dc, type == BS_DEFPUSHBUTTON ? defPen : frame);
      SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
      box(l, t, r - 1, b - 1);
    }
  }
  // Puts the old objects back before the context is released and the Owned handles delete theirs.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  ReleaseDC(dialog, dc);
}

// Handles what the dialog procedure left alone. Closing only posts an IDCANCEL command; the dialog
// ends when its procedure answers that with EndDialog.
LRESULT DefaultDialogBehaviour(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindowRecord(h);
  std::shared_ptr<DialogState> ds = w ? w->dialog : nullptr;
  switch (message) {
    case WM_CLOSE:
      // The close box and Alt+F4 cancel the dialog.
      PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(h, IDCANCEL)));
      return 0;
    case WM_ERASEBKGND:
      // Claims the erase as done, since PaintDialog fills the whole client area itself.
      return 1;
    case WM_PAINT:
      // PaintDialog draws through GetDC, which does not validate anything. Without the
      // ValidateRect that follows, the window would stay due for painting and WM_PAINT would keep
      // coming.
      PaintDialog(h);
      ValidateRect(h, nullptr);
      return 0;
    case DM_GETDEFID:
      // The id goes in the low word and DC_HASDEFID in the high word, which is how DialogKey tells
      // a real id from no answer.
      return ds && ds->defaultId ? MAKELRESULT(ds->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (ds) ds->defaultId = static_cast<int>(wParam);
      return TRUE;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

// Window procedure of the dialog class. The program's procedure sees each message first; zero from
// it means not handled and leads to DefaultDialogBehaviour. Messages that arrive before
// DialogBoxParamA attaches the state go straight to the default.
LRESULT DialogProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindowRecord(h);
  std::shared_ptr<DialogState> ds = w ? w->dialog : nullptr;
  if (ds && ds->proc) {
    const INT_PTR r = ds->proc(h, message, wParam, lParam);
    if (r) {
      // For these messages the procedure's return value is itself the result. For others a nonzero
      // return only says "handled", and the result is the msgResult stored in the window record.
      switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
          return r;
        default: {
          // Looked up again because the procedure may have destroyed the window.
          auto again = FindWindowRecord(h);
          return again ? again->msgResult : 0;
        }
      }
    }
  }
  if (!FindWindowRecord(h)) return 0;
  return DefaultDialogBehaviour(h, message, wParam, lParam);
}

// ---- keyboard handling ----

std::vector<HWND> TabStops(const Window& dialog) {
  std::vector<HWND> stops;
  for (HWND c : dialog.children) {
    auto w = FindWindowRecord(c);
    if (w && w->visible && w->enabled && (w->style & WS_TABSTOP)) stops.push_back(c);
  }
  return stops;
}

void Command(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The dialog's share of the keyboard; true when the message was used.
bool DialogKey(HWND dialog, const MSG& m) {
  // Keys for windows outside this dialog go on to normal dispatch.
  if (!m.hwnd || !IsSelfOrDescendant(m.hwnd, dialog)) return false;
  // The dialog acts on WM_KEYDOWN alone, so the matching characters and releases are swallowed.
  if (m.message == WM_CHAR || m.message == WM_KEYUP) return true;
  if (m.message != WM_KEYDOWN) return false;
  auto d = FindWindowRecord(dialog);
  switch (m.wParam) {
    case VK_RETURN: {
      // Asks by message instead of reading defaultId, so the dialog procedure can give its own
      // answer.
      const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
      Command(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
      return true;
    }
    case VK_ESCAPE:
      Command(dialog, IDCANCEL);
      return true;
    case VK_SPACE: {
      auto f = FindWindowRecord(Focus());
      // The focus may lie in another window or on something other than a button; the key is then
      // used up without effect.
      if (f && IsButton(*f) && IsSelfOrDescendant(f->handle, dialog)) Click(f->handle);
      return true;
    }
    case VK_TAB: {
      if (!d) return true;
      std::vector<HWND> stops = TabStops(*d);
      if (stops.empty()) return true;
      auto it = std::find(stops.begin(), stops.end(), Focus());
      // Wraps from the last stop to the first, and also starts at the first when the focus is on
      // none of them.
      HWND next = (it == stops.end() || it + 1 == stops.end()) ? stops.front() : *(it + 1);
      SetFocus(next);
      // Remembered so that DialogFocusTarget returns this control later.
      if (d->dialog) d->dialog->focus = next;
      return true;
    }
    default:
      return false;
  }
}

INT_PTR Failed(DWORD error) {
  SetLastError(error);
  return -1;
}

}  // namespace

void RegisterBuiltinClasses() {
  // Set while the loop runs, so a nested call returns at once instead of registering again. It is
  // cleared at the end, so a later call can add any class that has become unknown.
  static bool busy = false;
  if (busy) return;
  busy = true;
  struct Builtin {
    const char* name;
    WNDPROC proc;
  };
  const Builtin builtins[] = {
      {"#32770", DialogProc}, {"BUTTON", ButtonProc}, {"STATIC", StaticProc}};
  for (const Builtin& b : builtins) {
    if (IsWindowClassKnown(b.name)) continue;
    WindowClass c;
    c.name = b.name;
    c.proc = b.proc;
    c.cursor = LoadCursorA(nullptr, IDC_ARROW);
    AddClass(c);
  }
  busy = false;
}

// Prefers the remembered control while it still exists, then the first tab stop, then the dialog
// itself; null only for an unknown window.
HWND DialogFocusTarget(HWND dialog) {
  auto d = FindWindowRecord(dialog);
  if (!d) return nullptr;
  if (d->dialog && FindWindowRecord(d->dialog->focus)) return d->dialog->focus;
  std::vector<HWND> stops = TabStops(*d);
  return stops.empty() ? dialog : stops.front();
}

HWND ActiveDialog() {
  auto& running = State().running;
  return running.empty() ? nullptr : running.back();
}

// Forgets the running dialogs only; registered templates stay, and no window is destroyed.
void ResetDialogs() {
  State() = DialogsState{};
}

}  // namespace platform::detail

using namespace platform::detail;

// Stores the pointer, not a copy, so the template must outlive its registration. A repeated id
// replaces the earlier template, and null removes it.
void platform::RegisterDialogResource(int id, const DialogTemplate* dialog) {
  if (dialog)
    Templates()[id] = dialog;
  else
    Templates().erase(id);
}

// Creates the hidden window and its controls, disables the owner, sends WM_INITDIALOG, shows the
// dialog and then runs its own message loop until EndDialog marks the state as ended. Returns the
// value given to EndDialog, or -1 when the dialog could not be made or stopped without one.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam) {
  // Only integer ids are looked up; a template named by a string is reported as not found.
  if (!IS_INTRESOURCE(templateName)) return Failed(ERROR_RESOURCE_NAME_NOT_FOUND);
  auto found = Templates().find(static_cast<int>(reinterpret_cast<uintptr_t>(templateName)));
  if (found == Templates().end()) return Failed(ERROR_RESOURCE_NAME_NOT_FOUND);
  const platform::DialogTemplate& t = *found->second;
  if (owner && !FindOrAdoptWindow(owner)) return Failed(ERROR_INVALID_WINDOW_HANDLE);
  const Backend* backend = CurrentBackend();
  if (!backend || RunStopped()) return -1;
  HWND ownerRoot = owner ? RootOf(owner) : nullptr;
  // The desktop counts as no owner, so it is never disabled below.
  if (ownerRoot == DesktopHandle()) ownerRoot = nullptr;

  // Dialog units to pixels: 4 horizontal or 8 vertical units make one base unit. With a base of 8,
  // 50 horizontal units give 50 * 8 / 4 = 100 pixels, and fractions are dropped.
  auto px = [](int units, int base, int div) { return units * base / div; };
  // WS_VISIBLE is removed so that nothing shows before WM_INITDIALOG has been handled, and the
  // window is made a popup even if the template says child.
  const DWORD style = (t.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
  // The template gives the client size, so the frame's insets are added to get the window size.
  const RECT in = NonClientInsets(style, t.exStyle);
  const int width = px(t.cx, kDialogBaseX, 4) + in.left + in.right;
  const int height = px(t.cy, kDialogBaseY, 8) + in.top + in.bottom;
  int x = px(t.x, kDialogBaseX, 4), y = px(t.y, kDialogBaseY, 8);
  if (t.style & DS_CENTER) {
    // In the middle of the owner's monitor, or of the primary one, so that
    // a dialog never straddles two monitors.
    const std::vector<MonitorDesc> monitors = CurrentMonitors();
    RECT area = monitors.empty() ? RECT{0, 0, 0, 0} : monitors[0].rect;
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    const HMONITOR monitor =
        ownerRoot ? MonitorFromWindow(ownerRoot, MONITOR_DEFAULTTONULL) : nullptr;
    if (monitor && GetMonitorInfoA(monitor, &mi)) area = mi.rcWork;
    // On an area from 0 to 1920 a dialog 300 wide lands at x = (1920 - 300) / 2 = 810.
    x = area.left + (area.right - area.left - width) / 2;
    y = area.top + (area.bottom - area.top - height) / 2;
  } else if (auto o = FindWindowRecord(ownerRoot)) {
    // Without DS_CENTER the template's position counts from the owner's client corner.
    x += o->clientRect.left;
    y += o->clientRect.top;
  }
  HWND dialog = CreateWindowExA(t.exStyle, "#32770", t.caption ? t.caption : "", style, x, y, width,
                                height, ownerRoot, nullptr, instance, nullptr);
  if (!dialog) return -1;
  auto ds = std::make_shared<DialogState>();
  ds->proc = proc;
  // Must come before the controls and WM_INITDIALOG, as DialogProc reaches the program's procedure
  // only through this state.
  FindWindowRecord(dialog)->dialog = ds;
  for (int i = 0; t.items && i < t.itemCount; ++i) {
    const platform::DialogItem& item = t.items[i];
    HWND control =
        CreateWindowExA(0, item.className, item.text ? item.text : "", item.style | WS_CHILD,
                        px(item.x, kDialogBaseX, 4), px(item.y, kDialogBaseY, 8),
                        px(item.cx, kDialogBaseX, 4), px(item.cy, kDialogBaseY, 8), dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
    // One failed control gives up the whole dialog. The owner is not yet disabled and the dialog
    // not yet in the running list, so destroying the window is enough.
    if (!control) {
      DestroyWindow(dialog);
      return -1;
    }
    PlaceAtBottom(control);
    auto c = FindWindowRecord(control);
    // The first default push button in the template wins; later ones leave defaultId alone.
    if (IsButton(*c) && ButtonType(*c) == BS_DEFPUSHBUTTON && !ds->defaultId)
      ds->defaultId = item.id;
  }

  if (ownerRoot) EnableWindow(ownerRoot, FALSE);
  State().running.push_back(dialog);
  HWND first = DialogFocusTarget(dialog);
  const INT_PTR focusDefault =
      DialogProc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  // A nonzero answer accepts the proposed control, provided the procedure has not destroyed it
  // meanwhile. Zero leaves the remembered focus as it is.
  if (focusDefault && FindWindowRecord(first)) ds->focus = first;
  // A procedure may call EndDialog within WM_INITDIALOG; the dialog is then never shown, and the
  // loop below does not start.
  if (IsWindow(dialog) && !ds->ended) ShowWindow(dialog, SW_SHOW);

  INT_PTR result = -1;
  while (IsWindow(dialog) && !ds->ended) {
    MSG m;
    // No window filter, so the program's other windows keep getting their messages while the
    // dialog runs.
    const BOOL got = GetMessageA(&m, nullptr, 0, 0);
    if (got <= 0) {
      // A quit message ends the dialog and goes on to the outer loop.
      if (got == 0 && !RunStopped()) PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (DialogKey(dialog, m)) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  // The loop may also stop through a quit message or a destroyed window; without EndDialog the
  // result stays -1.
  if (ds->ended) result = ds->result;
  auto& running = State().running;
  // Removed by value, which also works when ResetDialogs has emptied the list in the meantime.
  running.erase(std::remove(running.begin(), running.end(), dialog), running.end());
  if (ownerRoot) EnableWindow(ownerRoot, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// Only marks the dialog as ended and stores the result; the loop in DialogBoxParamA then destroys
// the window. The window therefore still exists when this returns, and a second call before the
// loop looks replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto w = FindWindowRecord(dialog);
  if (!w || !w->dialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->dialog->ended = true;
  w->dialog->result = result;
  // Wakes the modal loop when the dialog ended outside a dispatched
  // message (inside a wait, as scripted input is delivered).
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}

// Searches direct children only; with duplicate ids the first in child order is returned.
HWND GetDlgItem(HWND dialog, int id) {
  auto d = FindWindowRecord(dialog);
  if (!d) return nullptr;
  for (HWND c : d->children) {
    auto w = FindWindowRecord(c);
    if (w && static_cast<int>(w->id) == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND control) {
  auto w = FindWindowRecord(control);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control gives 0, the same as an unchecked one.
  return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!FindWindowRecord(dialog)) return FALSE;
  // Both ends are included, and ids without a control are skipped. For 10 to 12 with checkId 11,
  // button 11 is checked and 10 and 12 are cleared.
  for (int id = firstId; id <= lastId; ++id) CheckDlgButton(dialog, id, id == checkId ? 1 : 0);
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

// Goes to the default behaviour directly, not through DialogProc, so a dialog procedure that calls
// it is not entered again with the same message.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultDialogBehaviour(dialog, message, wParam, lParam);
}
