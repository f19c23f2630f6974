/*
 * Puts the host into a known state before each test, runs its WinMain inside the test process and
 * cleans up afterwards. SetUp makes the temporary registry directory first, then registers the
 * resources and the trace sink, and ends in Restart, which a test may call again for a further run
 * while its registry values stay. The registry helpers open and close a key within each call, so
 * no handle outlives them. The trace gathers in one file-level string, which Restart empties.
 */
#include "tests/host/HostFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "host/host.h"
#include "host/resources/Resources.h"
#include "platform/headless/Headless.h"
#include "render/Options.h"

namespace tesra_test {

namespace {

std::string trace;

void Record(const char* text) {
  trace += text;
  trace += '\n';
}

// The host's globals and the animation options as the program loads them.
void ResetHostGlobals() {
  ScrMode = smNone;
  hScrWindow = NULL;
  SpeedIndex = 3;
  render::ResetOptions();
}

}  // namespace

void HostTest::SetUp() {
  // Each test gets a registry file of its own.
  char pattern[] = "/tmp/tesra-host-test-XXXXXX";
  // mkdtemp fills in the X's of pattern itself and returns a pointer to it, so the path is copied
  // to registryDir_ before the array goes out of scope.
  const char* dir = mkdtemp(pattern);
  ASSERT_NE(dir, nullptr);
  registryDir_ = dir;
  setenv("XDG_CONFIG_HOME", dir, 1);

  RegisterHostResources();
  SetDebugSink(Record);
  Restart();
}

void HostTest::Restart() {
  platform::headless::Use();
  // A small screen keeps the renderer's frames cheap.
  platform::headless::SetScreenSize(320, 240);
  ResetHostGlobals();
  trace.clear();
  // ss is set to NULL after the delete so that the next Restart or TearDown deletes nothing twice.
  delete ss;
  ss = NULL;
}

void HostTest::TearDown() {
  SetDebugSink(nullptr);
  delete ss;
  ss = NULL;
  std::error_code ignored;
  // This overload reports a failed removal in ignored instead of throwing.
  std::filesystem::remove_all(registryDir_, ignored);
}

int HostTest::RunWinMain(const char* commandLine) {
  platform::headless::SetCommandLine(commandLine);
  char empty[] = "";
  return WinMain(GetModuleHandleA(NULL), NULL, empty, 1);
}

void HostTest::SetValue(const char* key, const char* name, DWORD type, const void* data,
                        DWORD size) {
  HKEY handle;
  DWORD disposition;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, NULL, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, NULL, &handle, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
  RegCloseKey(handle);
}

void HostTest::SetDword(const char* key, const char* name, DWORD value) {
  SetValue(key, name, REG_DWORD, &value, sizeof value);
}

bool HostTest::GetDword(const char* key, const char* name, DWORD* value) {
  HKEY handle;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  // size goes in as the room in *value and comes back as the stored length, so a value of another
  // type or length yields false.
  DWORD size = sizeof *value;
  const bool ok = RegQueryValueExA(handle, name, NULL, &type, reinterpret_cast<BYTE*>(value),
                                   &size) == ERROR_SUCCESS &&
                  type == REG_DWORD && size == sizeof *value;
  RegCloseKey(handle);
  return ok;
}

bool HostTest::KeyExists(const char* key) {
  HKEY handle;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

HWND HostTest::MakeWindow(const char* className, const char* title, DWORD style, HWND parent,
                          int width, int height) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(NULL);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, className, title, style, 0, 0, width, height, parent, NULL,
                         GetModuleHandleA(NULL), NULL);
}

std::string HostTest::HandleText(HWND window) {
  return std::to_string(reinterpret_cast<std::intptr_t>(window));
}

const std::string& HostTest::Trace() {
  return trace;
}

}  // namespace tesra_test
