#pragma once
// A fixture that runs the host on the headless back end: a fresh virtual
// clock and script, an empty registry of its own, the host's globals as the
// program loads them, and helpers to prepare and read registry values.
#include <string>

#include <gtest/gtest.h>

#include "platform/Win32.h"

namespace tesra_test {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // A fresh headless back end (clock, script, windows) and the host's
  // globals as loaded; the registry stays. SetUp starts with it.
  static void Restart();

  // Runs WinMain with GetCommandLineA returning commandLine.
  static int RunWinMain(const char* commandLine);

  static void SetValue(const char* key, const char* name, DWORD type, const void* data, DWORD size);
  static void SetDword(const char* key, const char* name, DWORD value);
  // False when the key or the value is missing.
  static bool GetDword(const char* key, const char* name, DWORD* value);
  static bool KeyExists(const char* key);

  // A top-level window of a class of the test's own, e.g. a preview host.
  static HWND MakeWindow(const char* className, const char* title, DWORD style, HWND parent,
                         int width, int height);

  // The window handle as the command line writes it.
  static std::string HandleText(HWND window);

  // The texts the host passed to its trace hook, in order.
  static const std::string& Trace();

 private:
  std::string registryDir_;
};

// Turns a function of the test into what GetProcAddress returns.
template <typename Fn>
FARPROC AsProc(Fn* fn) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fn));
}

}  // namespace tesra_test
