#pragma once
// State of the core that is neither a window, a message nor a GDI object:
// the process as the kernel calls see it, stand-in libraries and processes,
// the cursor and the screen-saver flag (internal to platform/). The controls
// of the headless back end set what a test chooses through this header.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Win32.h"

namespace platform::detail {

// ---- The process ----

struct KernelState {
  // The line GetCommandLineA returns once set (by RunWinMain, or a test);
  // unset, the process's real arguments quoted as Windows quotes them.
  bool commandLineSet = false;
  std::string commandLine;
  DWORD platformId = VER_PLATFORM_WIN32_NT;  // dwPlatformId of GetVersionExA
  // An injected fault: every CreateCompatibleDC fails while set.
  bool failCreateCompatibleDC = false;
  // An injected fault: while nonzero, every write of the registry file
  // fails with this errno (ENOSPC: the disk is full).
  int registryWriteError = 0;
};

KernelState& Kernel();
// The program's module instance handle.
HINSTANCE ProgramInstance();

// ---- Libraries (Libraries.cpp) ----

// Makes LoadLibraryA of `name` succeed with these functions for
// GetProcAddress; nothing is loaded from the file system.
void AddStandInLibrary(const std::string& name,
                       std::vector<std::pair<std::string, FARPROC>> functions);
struct LibraryUse {
  int loads = 0;    // successful loads so far
  int handles = 0;  // loads not yet freed
};
LibraryUse StandInLibraryUse(const std::string& name);
// The handle of a loaded stand-in library, or null.
HMODULE LoadedModuleHandle(LPCSTR name);

// ---- Processes (Processes.cpp) ----

// What CreateProcessA and WaitForInputIdle act out; no program is started.
struct ProcessScript {
  bool starts = false;  // CreateProcessA succeeds; else ERROR_FILE_NOT_FOUND
  // What WaitForInputIdle returns: 0, WAIT_TIMEOUT (after waiting its
  // limit) or WAIT_FAILED.
  DWORD idleResult = WAIT_FAILED;
  std::function<void()> onIdle;  // runs inside a WaitForInputIdle that returns 0
};
void SetProcessScript(ProcessScript script);
// The command lines given to CreateProcessA.
const std::vector<std::string>& StartedProcesses();

// ---- The system (SystemState.cpp) ----

// The cursor of the last SetCursor; null: hidden.
HCURSOR CurrentCursorHandle();
// As SPI_SETSCREENSAVERRUNNING last set it.
bool ScreenSaverRunning();

}  // namespace platform::detail
