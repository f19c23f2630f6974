#pragma once
// The headless back end: windows in memory, a virtual clock and a script of
// input, for tests and for tools that render frames to PNG.
//
// How a test uses it:
//
//   platform::headless::Use();                      // select and reset
//   platform::headless::SetTimeLimit(5000);         // stop a run after 5 s
//   platform::headless::KeyDown(1000, 'X');         // at 1 s, press X
//   ... run the program's message loop ...
//   EXPECT_FALSE(platform::headless::Report().stopped);
//
// Time. The clock is virtual and starts at 0 on Reset. It advances only
// while the message loop waits (GetMessageA with nothing to return): it
// jumps to the next due timer or scripted event, so a 15-second grace
// period passes in microseconds. GetTickCount() returns TickStart() + Now().
//
// Stopping. A run stops when the clock would pass the time limit, when the
// loop waits with no timer and no scripted event left (it would wait for
// ever), or when a million messages are retrieved without the clock moving
// (a message storm). A stopped run is reported (Report(), and one line on
// standard error) and every GetMessageA from then on returns 0 with
// WM_QUIT, so the program's loops end; DialogBoxParamA returns -1. Nothing
// can hang a test.
//
// Script. Each scripted event fires at its virtual time (ms since Reset),
// in time order and, at equal times, in the order scripted. An event dated
// before the current time fires at the next wait. Input goes where Windows
// would send it: mouse messages to the window under the cursor, keys to the
// focus window (the active modal dialog or the foreground window).
//
// Selection. How a program picks its back end (TESRA_BACKEND, the first
// that can run) is described in platform/Backends.h; the headless one is
// chosen only on demand.
//
// Records. Every MessageBoxA, MessageBeep and SystemParametersInfoA call is
// recorded with the virtual time it was made at.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Image.h"
#include "platform/Win32.h"

namespace platform::headless {

// ---- Selection and reset ----

// Selects the headless back end (as TESRA_BACKEND=headless does) and resets
// it. Call at the start of every test.
void Use();

// Forgets every window, window class, timer, posted message, GDI object,
// script event, record and test setting; the clock returns to 0 and the
// screen to 1920 x 1080. Registered resources (dialogs, strings) stay: they
// are the program's own data.
void Reset();

// ---- Screen and clock ----

void SetScreenSize(int width, int height);  // SM_CXSCREEN, SM_CYSCREEN
DWORD Now();                                // virtual ms since Reset
void SetTickStart(DWORD tick);              // GetTickCount() at Now() == 0; default 1000000
DWORD TickStart();
void SetTimeLimit(DWORD ms);  // virtual ms since Reset; default 60000

// A monitor of a declared layout: its rectangle in screen coordinates and
// its density (96 dpi is 100 %, 192 is 200 %).
struct Monitor {
  RECT rect;
  int dpi = 96;
};
// Declares the monitors, the primary first, for EnumDisplayMonitors,
// GetMonitorInfoA, GetDpiForMonitor and the virtual-screen metrics (the
// primary gives SM_CXSCREEN and SM_CYSCREEN). Empty, as after Reset: one
// monitor of the screen size at (0, 0).
void SetMonitors(const std::vector<Monitor>& monitors);

struct RunReport {
  bool stopped = false;  // the run was stopped rather than ended by the program
  DWORD at = 0;          // virtual time of the stop
  std::string reason;    // "time limit", "nothing to wait for" or "message storm"
};
const RunReport& Report();

// ---- Script of input and system events ----

enum class Button { Left, Right, Middle };

// Moves the cursor to screen point (x, y): WM_SETCURSOR and WM_MOUSEMOVE
// to the window under it.
void MouseMove(DWORD at, int x, int y);
// Presses or releases a mouse button at the cursor.
void MouseButton(DWORD at, Button button, bool down);
// WM_KEYDOWN, or with `alt` WM_SYSKEYDOWN with the context bit (Alt held:
// Alt+F4 closes a window through its default processing).
void KeyDown(DWORD at, UINT vk, bool alt = false);
void KeyUp(DWORD at, UINT vk, bool alt = false);
// WM_SYSKEYDOWN without Alt, as Windows sends for F10.
void SysKeyDown(DWORD at, UINT vk);
// Activates a top-level window; null: another application takes the
// activation, so the active window receives WM_NCACTIVATE, WM_ACTIVATE and
// WM_ACTIVATEAPP with FALSE / WA_INACTIVE.
void Activate(DWORD at, HWND window);
// The system posts WM_SYSCOMMAND(command) to the foreground window, as it
// does with SC_SCREENSAVE when the idle time runs out.
void SystemCommand(DWORD at, WPARAM command);
// Destroys the first top-level window of this class (and title), as a
// preview host closing its window does.
void DestroyWindowOf(DWORD at, const char* className, const char* title);
// Clicks the left button at screen point (x, y): the cursor moves there and
// the button goes down and up, hit-tested as real input is (a group box lets
// the click through to the control under it).
void ClickAt(DWORD at, int x, int y);
// The same at point (x, y) of the client area of the active modal dialog,
// which may not exist yet when the script is written.
void DialogClickAt(DWORD at, int x, int y);
// Clicks the close box of the active modal dialog (IDCANCEL).
void DialogCloseBox(DWORD at);
// Any other action at a virtual time, run inside the message loop.
void At(DWORD at, std::function<void()> action);

// ---- Message boxes, beeps and system parameters ----

// Answers of the next message boxes, in order; without one, a box answers
// its first button (IDOK, IDYES, IDABORT or IDRETRY).
void QueueMessageBoxAnswer(int answer);

struct MessageBoxCall {
  DWORD at;
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int answer;
};
const std::vector<MessageBoxCall>& MessageBoxes();

struct BeepCall {
  DWORD at;
  UINT type;
};
const std::vector<BeepCall>& Beeps();

struct SystemParametersCall {
  DWORD at;
  UINT action;
  UINT uiParam;
  bool pvParamNull;
  UINT winIni;
};
const std::vector<SystemParametersCall>& SystemParametersCalls();
bool ScreenSaverRunning();  // as set by SPI_SETSCREENSAVERRUNNING

HCURSOR CurrentCursor();  // the last SetCursor; null: hidden

// ---- Kernel ----

// The command line that GetCommandLineA returns (copied). Without it, the
// process's real command line, quoted as Windows quotes it.
void SetCommandLine(const char* commandLine);
// dwPlatformId reported by GetVersionExA; default VER_PLATFORM_WIN32_NT.
void SetPlatformId(DWORD platformId);

// An in-process stand-in for a system library: LoadLibraryA/LoadLibraryExA
// of `name` (case-insensitive, ".DLL" implied without an extension, any
// folder) then succeed, and GetProcAddress finds these functions. Nothing is
// ever loaded from the file system.
void RegisterLibrary(const std::string& name,
                     std::vector<std::pair<std::string, FARPROC>> functions);
int LibraryLoads(const std::string& name);    // successful loads so far
int LibraryHandles(const std::string& name);  // loads not yet freed

// What CreateProcessA and WaitForInputIdle do. Nothing is ever started.
enum class ProcessOutcome {
  Fail,        // CreateProcessA fails with ERROR_FILE_NOT_FOUND (the default)
  Idle,        // it succeeds and WaitForInputIdle returns 0
  Timeout,     // it succeeds and WaitForInputIdle waits its limit, then WAIT_TIMEOUT
  WaitFailed,  // it succeeds and WaitForInputIdle returns WAIT_FAILED
};
// `onIdle`, when given, runs inside a WaitForInputIdle that returns 0: the
// place to create the windows the started program would have made.
void SetProcessOutcome(ProcessOutcome outcome, std::function<void()> onIdle = {});
const std::vector<std::string>& StartedProcesses();  // command lines given to CreateProcessA

// ---- Faults ----

// Makes every CreateCompatibleDC fail (return null) while set.
void FailCreateCompatibleDC(bool fail);
// Makes every write of the registry file fail with this errno while it is
// nonzero, as ENOSPC does on a full disk; 0 ends the fault.
void FailRegistryWrites(int error);

// ---- Pixels ----

// Saves a window's client area as PNG; false on a bad handle or an
// unwritable file.
bool SaveWindowPng(HWND window, const std::string& path);

}  // namespace platform::headless
