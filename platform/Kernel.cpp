// KERNEL calls: the command line, the clock, the version, the last error,
// the module handle, Sleep and the ways out of the process. Libraries and
// processes are in Libraries.cpp and Processes.cpp.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/Backend.h"
#include "platform/CommandLine.h"
#include "platform/CoreState.h"
#include "platform/Reset.h"

namespace platform::detail {

KernelState& Kernel() {
  static KernelState kernel;
  return kernel;
}

void ResetKernel() {
  Kernel() = KernelState{};
  ResetLibraries();
  ResetProcesses();
}

// The module instance handle of the program (the classic image base).
HINSTANCE ProgramInstance() {
  return reinterpret_cast<HINSTANCE>(uintptr_t{0x00400000});
}

}  // namespace platform::detail

using namespace platform::detail;

namespace {

DWORD lastError = 0;
std::string commandLineBuffer;

}  // namespace

LPSTR GetCommandLineA(void) {
  // The buffer stays where it is until the command line changes.
  std::string wanted =
      Kernel().commandLineSet ? Kernel().commandLine : QuoteCommandLine(ProcessArguments());
  if (wanted != commandLineBuffer) commandLineBuffer = std::move(wanted);
  return commandLineBuffer.data();
}

DWORD GetCurrentProcessId(void) {
  return static_cast<DWORD>(getpid());
}

DWORD GetTickCount(void) {
  if (const Backend* b = SelectedBackend()) return b->tickCount();
  using namespace std::chrono;
  return static_cast<DWORD>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  // The plain structure (148 bytes) and the extended one (156 bytes) are
  // accepted; the extended fields stay as the caller left them.
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) + 8)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // What Windows reports to a program without a compatibility manifest.
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 2;
  info->dwBuildNumber = 9200;
  info->dwPlatformId = Kernel().platformId;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

DWORD GetLastError(void) {
  return lastError;
}
void SetLastError(DWORD error) {
  lastError = error;
}

HMODULE GetModuleHandleA(LPCSTR name) {
  if (!name) return ProgramInstance();
  return LoadedModuleHandle(name);
}

void Sleep(DWORD milliseconds) {
  if (const Backend* b = SelectedBackend()) {
    b->sleep(milliseconds);
    return;
  }
  usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

void FatalExit(int exitCode) {
  // Standard output may carry the program's last words; flush it first.
  std::fflush(nullptr);
  _exit(exitCode);
}

void ExitProcess(UINT exitCode) {
  std::exit(static_cast<int>(exitCode));
}
