#pragma once
// Windows, window classes and the activation state (internal to
// platform/). Window records are shared pointers: code that calls a window
// procedure keeps the record alive across the call, and looks the handle up
// again afterwards, since the procedure may have destroyed the window.
#include <memory>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "platform/Win32.h"

namespace platform::detail {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

struct DialogState;  // platform/Dialogs.cpp

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};                 // window rectangle, screen coordinates
  RECT clientRect{};           // client area, screen coordinates
  HWND parent = nullptr;       // child windows only
  HWND owner = nullptr;        // owned top-level windows only
  std::vector<HWND> children;  // top of the Z order first
  UINT_PTR id = 0;             // child id (the "menu" argument)
  LONG_PTR userData = 0;
  LONG_PTR msgResult = 0;  // DWLP_MSGRESULT of dialogs
  HINSTANCE instance = nullptr;
  bool visible = false;
  bool enabled = true;
  bool destroying = false;
  bool needsPaint = false;
  bool needsErase = false;
  UINT checkState = 0;                  // buttons
  std::shared_ptr<Surface> surface;     // client pixels, made on first use
  std::shared_ptr<DialogState> dialog;  // dialog windows only
};

// Looks a handle up; null for null, stale and made-up handles.
std::shared_ptr<Window> FindWindowRecord(HWND handle);

// Moves a window and all its descendants by (dx, dy) in screen coordinates.
void OffsetTree(Window& w, int dx, int dy);

// The desktop window, made with the back end.
HWND DesktopHandle();
// All top-level windows, top of the Z order first (the desktop excluded).
std::vector<HWND> TopLevelWindows();
// The window's client surface, made (black) or resized to the client size,
// its memory ready to be written.
std::shared_ptr<Surface> ClientSurface(Window& window);
// The top-level window that contains `handle` (itself for top-level ones).
HWND RootOf(HWND handle);
// True when `handle` is `ancestor` or one of its descendants.
bool IsSelfOrDescendant(HWND handle, HWND ancestor);

// Calls the window procedure of `handle` (0 for a dead window).
LRESULT CallWindow(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// Activation: the foreground (active) top-level window and the focus.
HWND Foreground();
HWND Focus();
void SetFocusWindow(HWND window);
// Makes `window` (a top-level window, or null for "another application")
// active, sending the activation messages Windows sends.
void Activate(HWND window);
// Forgets activation and focus held by a window that is going away.
void ForgetActivation(HWND window, HWND successor);

// The non-client border (left, top, right, bottom) a style gets.
RECT NonClientInsets(DWORD style, DWORD exStyle);

// Registers a class (false and ERROR_CLASS_ALREADY_EXISTS when the name is
// taken); returns its atom.
ATOM AddClass(const WindowClass& wc);
// True when a class of this name is registered (the built-in ones too once
// made).
bool IsWindowClassKnown(const char* name);
// Moves a window to the bottom of its siblings' Z order.
void PlaceAtBottom(HWND window);

// Forgets every window and class without sending messages.
void ResetWindows();

// Windows of the display that our layer did not make (a preview host's
// window named by its id). A back end that can name them sets a query that
// answers whether `handle` is one and gives its rectangle in screen
// coordinates; it is asked only while `owner` is the back end in use. The
// core then adopts such a window as a record without a window procedure
// when a call takes it as a parent or asks for its rectangles.
struct Backend;
using ForeignWindowQuery = bool (*)(HWND handle, RECT* screenRect);
void SetForeignWindowQuery(const Backend* owner, ForeignWindowQuery query);
// The record of `handle`, adopting a foreign window when it names one.
std::shared_ptr<Window> FindOrAdoptWindow(HWND handle);

}  // namespace platform::detail
