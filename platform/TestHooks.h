#pragma once
// Settings that tests give the core through platform/headless/Headless.h
// (internal to platform/).
#include <functional>
#include <string>

#include "platform/Win32.h"

namespace platform::detail {

struct TestHooks {
  bool failCreateCompatibleDC = false;
  bool commandLineSet = false;
  std::string commandLine;
  DWORD platformId = VER_PLATFORM_WIN32_NT;
};

TestHooks& Hooks();
// The handle of a loaded stand-in library, or null.
HMODULE LoadedModuleHandle(LPCSTR name);
// The program's module instance handle.
HINSTANCE ProgramInstance();

// Back to the defaults; also forgets stand-in libraries and processes.
void ResetKernel();

}  // namespace platform::detail
