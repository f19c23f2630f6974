// The test-facing controls of the headless back end (Headless.h): reset,
// screen and clock, the script, the records and PNG output.
#include "platform/Backend.h"
#include "platform/Backends.h"
#include "platform/Dialogs.h"
#include "platform/Input.h"
#include "platform/WindowStore.h"
#include "platform/headless/HeadlessState.h"

namespace platform::headless {

using detail::Get;
using detail::Schedule;

void Use() {
  if (!platform::SelectBackend("headless")) return;
  Reset();
}

void Reset() {
  // Selecting again resets the core (windows, GDI, messages, kernel
  // settings) and makes a fresh headless state.
  platform::SelectBackend("headless");
}

void SetScreenSize(int width, int height) {
  Get().screenWidth = width > 0 ? width : 1;
  Get().screenHeight = height > 0 ? height : 1;
}

void SetMonitors(const std::vector<Monitor>& monitors) {
  Get().monitors = monitors;
}

DWORD Now() {
  return static_cast<DWORD>(Get().now);
}
void SetTickStart(DWORD tick) {
  Get().tickStart = tick;
}
DWORD TickStart() {
  return Get().tickStart;
}
void SetTimeLimit(DWORD ms) {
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
    platform::detail::InputMouseButton(static_cast<platform::detail::MouseButton>(button), down);
  });
}

void KeyDown(DWORD at, UINT vk, bool alt) {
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
    if (!window || IsWindow(window)) platform::detail::Activate(window);
  });
}

void ActivateWindow(DWORD at, const char* className, const char* title) {
  std::string cls = className ? className : "";
  std::string name = title ? title : "";
  const bool hasClass = className != nullptr, hasTitle = title != nullptr;
  Schedule(at, [=] {
    HWND w = FindWindowA(hasClass ? cls.c_str() : nullptr, hasTitle ? name.c_str() : nullptr);
    if (w) platform::detail::Activate(w);
  });
}

void SystemCommand(DWORD at, WPARAM command) {
  Schedule(at, [command] {
    if (HWND w = GetForegroundWindow()) PostMessageA(w, WM_SYSCOMMAND, command, 0);
  });
}

void DestroyWindowOf(DWORD at, const char* className, const char* title) {
  std::string cls = className ? className : "";
  std::string name = title ? title : "";
  const bool hasClass = className != nullptr, hasTitle = title != nullptr;
  Schedule(at, [=] {
    HWND w = FindWindowA(hasClass ? cls.c_str() : nullptr, hasTitle ? name.c_str() : nullptr);
    if (w) DestroyWindow(w);
  });
}

void DialogClick(DWORD at, int id) {
  Schedule(at, [id] { platform::detail::ClickDialogControl(id); });
}

void DialogCloseBox(DWORD at) {
  Schedule(at, [] { platform::detail::PressDialogCloseBox(); });
}

void At(DWORD at, std::function<void()> action) {
  Schedule(at, std::move(action));
}

void QueueMessageBoxAnswer(int answer) {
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
  return Get().saverRunning;
}
HCURSOR CurrentCursor() {
  return Get().cursor;
}

bool SaveWindowPng(HWND window, const std::string& path) {
  Image image;
  return CaptureWindow(window, &image) && WritePng(image, path);
}

bool SaveBitmapPng(HBITMAP bitmap, const std::string& path) {
  Image image;
  return CaptureBitmap(bitmap, &image) && WritePng(image, path);
}

}  // namespace platform::headless
