// Processes. Our layer starts no programs: CreateProcessA and
// WaitForInputIdle act out the outcome a test chose (by default, a
// program that cannot be found), so the search for a preview tool can be
// tested without one.
#include <string>
#include <utility>
#include <vector>

#include "platform/CoreState.h"
#include "platform/Handles.h"
#include "platform/Reset.h"
#include "platform/Win32.h"

namespace platform::detail {
namespace {

// One static state, shared by the process calls, holds the scripted outcome, a log of requested
// commands and the open handles. A successful CreateProcessA lists two handles, WaitForInputIdle
// accepts only listed ones, and CloseHandle takes them off. A script affects only calls made after
// it is set, and a reset also restarts the ids at 4000.
struct ProcessState {
  ProcessScript script;
  std::vector<std::string> started;
  std::vector<HANDLE> handles;  // process and thread handles not yet closed
  DWORD nextId = 4000;
};

ProcessState& State() {
  static ProcessState state;
  return state;
}

bool Known(HANDLE h) {
  for (HANDLE k : State().handles)
    if (k == h) return true;
  return false;
}

}  // namespace

void ResetProcesses() {
  State() = ProcessState{};
}

void SetProcessScript(ProcessScript script) {
  State().script = std::move(script);
}

// Refers to the live log: later CreateProcessA calls extend it and a reset empties it.
const std::vector<std::string>& StartedProcesses() {
  return State().started;
}

}  // namespace platform::detail

using namespace platform::detail;

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION info) {
  if ((!applicationName && !commandLine) || !startupInfo || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ProcessState& st = State();
  // Logged before the script is consulted, so failed starts appear too.
  st.started.push_back(commandLine ? commandLine : applicationName);
  if (!st.script.starts) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  info->hProcess = ToHandle<HANDLE>(NewHandleValue());
  info->hThread = ToHandle<HANDLE>(NewHandleValue());
  info->dwProcessId = st.nextId;
  // The first start gets ids 4000 and 4004, the next 4008 and 4012.
  info->dwThreadId = st.nextId + 4;
  st.nextId += 8;
  st.handles.push_back(info->hProcess);
  st.handles.push_back(info->hThread);
  return TRUE;
}

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds) {
  ProcessState& st = State();
  if (!Known(process)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  switch (st.script.idleResult) {
    case 0:
      if (st.script.onIdle) {
        // Runs a copy, so the callback may replace the script without destroying itself.
        auto onIdle = st.script.onIdle;
        onIdle();
      }
      return 0;
    case WAIT_TIMEOUT:
      // An INFINITE wait returns the timeout at once instead of sleeping.
      if (milliseconds != INFINITE) Sleep(milliseconds);
      return WAIT_TIMEOUT;
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
  }
}

// Closing the same handle twice fails the second time, as the first call removed it.
BOOL CloseHandle(HANDLE object) {
  auto& handles = State().handles;
  for (auto it = handles.begin(); it != handles.end(); ++it) {
    if (*it == object) {
      handles.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
