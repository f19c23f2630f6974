// The test-facing controls of the headless back end (Headless.h): reset,
// screen and clock, the script, the records, the kernel's settings and PNG
// output. What belongs to the core is set through platform/CoreState.h.
#include "platform/Backends.h"
#include "platform/CoreState.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/WindowStore.h"
#include "platform/headless/HeadlessState.h"

namespace platform::headless {

using detail::Get;
using detail::Schedule;

void Use() {
  // A failed selection leaves the state as it was, with no reset on top of whatever back end is
  // still in use.
  if (!platform::SelectBackend("headless")) return;
  Reset();
}

void Reset() {
  // Selecting again resets the core (windows, GDI, messages, kernel
  // settings) and makes a fresh headless state.
  platform::SelectBackend("headless");
}

void SetScreenSize(int width, int height) {
  // Each side is raised to at least 1 on its own: (0, 600) becomes 1 x 600.
  Get().screenWidth = width > 0 ? width : 1;
  Get().screenHeight = height > 0 ? height : 1;
}

void SetMonitors(const std::vector<Monitor>& monitors) {
  Get().monitors = monitors;
}

DWORD Now() {
  // The clock counts in 64 bits and is cut to 32 here, so the result wraps after about 49.7 days
  // of virtual time.
  return static_cast<DWORD>(Get().now);
}
void SetTickStart(DWORD tick) {
  Get().tickStart = tick;
}
DWORD TickStart() {
  return Get().tickStart;
}
void SetTimeLimit(DWORD ms) {
  // The wait stops only when its target lies beyond the limit: with 5000, an event at 5000 still
  // fires and one at 5001 ends the run. Raising the limit does not revive a stopped run.
  Get().limit = ms;
}
const RunReport& Report() {
  return Get().report;
}

void MouseMove(DWORD at, int x, int y) {
  Schedule(at, [x, y] { platform::detail::InputMouseMove(x, y); });
}

void MouseButton(DWORD at, Button button, bool down) {
  Schedule(at, [button, down] {
    // The cast carries over the bare number, so Button and the core's MouseButton must list their
    // buttons in the same order.
    platform::detail::InputMouseButton(static_cast<platform::detail::MouseButton>(button), down);
  });
}

void KeyDown(DWORD at, UINT vk, bool alt) {
  // `alt` is passed twice, as the system-key flag and as the context bit; SysKeyDown sets only the
  // first.
  Schedule(at, [vk, alt] { platform::detail::InputKey(vk, true, alt, alt); });
}

void KeyUp(DWORD at, UINT vk, bool alt) {
  Schedule(at, [vk, alt] { platform::detail::InputKey(vk, false, alt, alt); });
}

void SysKeyDown(DWORD at, UINT vk) {
  Schedule(at, [vk] { platform::detail::InputKey(vk, true, true, false); });
}

void Activate(DWORD at, HWND window) {
  Schedule(at, [window] {
    // The handle is checked when the event fires, since the window may be gone by then; null
    // passes through as a deactivation.
    if (!window || IsWindow(window)) platform::detail::Activate(window);
  });
}

void SystemCommand(DWORD at, WPARAM command) {
  Schedule(at, [command] {
    // The foreground window is looked up at firing time, and the command is posted, so it is
    // handled after the event has returned.
    if (HWND w = GetForegroundWindow()) PostMessageA(w, WM_SYSCOMMAND, command, 0);
  });
}

void DestroyWindowOf(DWORD at, const char* className, const char* title) {
  // The strings are copied because the caller's pointers may be dead when the event fires. The two
  // flags keep null, which matches any class or title, apart from an empty string.
  std::string cls = className ? className : "";
  std::string name = title ? title : "";
  const bool hasClass = className != nullptr, hasTitle = title != nullptr;
  Schedule(at, [=] {
    HWND w = FindWindowA(hasClass ? cls.c_str() : nullptr, hasTitle ? name.c_str() : nullptr);
    if (w) DestroyWindow(w);
  });
}

namespace {

void LeftClick(int x, int y) {
  namespace core = platform::detail;
  // The move comes first because the button acts at the cursor. All three calls run in one event,
  // so the clock stands still between them.
  core::InputMouseMove(x, y);
  core::InputMouseButton(core::MouseButton::Left, true);
  core::InputMouseButton(core::MouseButton::Left, false);
}

}  // namespace

void ClickAt(DWORD at, int x, int y) {
  Schedule(at, [x, y] { LeftClick(x, y); });
}

void DialogClickAt(DWORD at, int x, int y) {
  Schedule(at, [x, y] {
    auto dialog = platform::detail::FindWindowRecord(platform::detail::ActiveDialog());
    // The point is offset by the client area's corner: with the corner at (300, 200), (10, 20)
    // clicks screen point (310, 220). Without an active dialog nothing happens.
    if (dialog) LeftClick(dialog->clientRect.left + x, dialog->clientRect.top + y);
  });
}

void DialogCloseBox(DWORD at) {
  Schedule(at, [] {
    if (HWND dialog = platform::detail::ActiveDialog())
      SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
}

void At(DWORD at, std::function<void()> action) {
  Schedule(at, std::move(action));
}

void QueueMessageBoxAnswer(int answer) {
  // Answers are taken first in, first out and not checked against the box's buttons: a queued IDNO
  // is also returned from an MB_OK box.
  Get().answers.push_back(answer);
}
const std::vector<MessageBoxCall>& MessageBoxes() {
  return Get().messageBoxes;
}
const std::vector<BeepCall>& Beeps() {
  return Get().beeps;
}
const std::vector<SystemParametersCall>& SystemParametersCalls() {
  return Get().parameters;
}
bool ScreenSaverRunning() {
  return platform::detail::ScreenSaverRunning();
}
HCURSOR CurrentCursor() {
  return Get().cursor;
}

void SetCommandLine(const char* commandLine) {
  platform::detail::KernelState& kernel = platform::detail::Kernel();
  kernel.commandLineSet = commandLine != nullptr;
  kernel.commandLine = commandLine ? commandLine : "";
}

void SetPlatformId(DWORD platformId) {
  platform::detail::Kernel().platformId = platformId;
}

void RegisterLibrary(const std::string& name,
                     std::vector<std::pair<std::string, FARPROC>> functions) {
  platform::detail::AddStandInLibrary(name, std::move(functions));
}
int LibraryLoads(const std::string& name) {
  return platform::detail::StandInLibraryUse(name).loads;
}
int LibraryHandles(const std::string& name) {
  return platform::detail::StandInLibraryUse(name).handles;
}

void SetProcessOutcome(ProcessOutcome outcome, std::function<void()> onIdle) {
  platform::detail::ProcessScript script;
  script.starts = outcome != ProcessOutcome::Fail;
  // Fail falls into the last branch too, but there `starts` is already false.
  script.idleResult = outcome == ProcessOutcome::Idle      ? 0
                      : outcome == ProcessOutcome::Timeout ? WAIT_TIMEOUT
                                                           : WAIT_FAILED;
  script.onIdle = std::move(onIdle);
  platform::detail::SetProcessScript(std::move(script));
}

const std::vector<std::string>& StartedProcesses() {
  return platform::detail::StartedProcesses();
}

void FailCreateCompatibleDC(bool fail) {
  platform::detail::Kernel().failCreateCompatibleDC = fail;
}

void FailRegistryWrites(int error) {
  platform::detail::Kernel().registryWriteError = error;
}

bool SaveWindowPng(HWND window, const std::string& path) {
  Image image;
  // A failed capture short-circuits, so no file is written for a bad handle.
  return CaptureWindow(window, &image) && WritePng(image, path);
}

}  // namespace platform::headless
