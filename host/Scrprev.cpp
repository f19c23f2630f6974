#include "host/Scrprev.h"

#include "host/Debug.h"

namespace {

// How long the freshly started tool may take to wait for input.
constexpr DWORD kIdleTimeoutMs = 2000;

// Starts the tool and waits until it is ready for input. Returns false, after
// a trace, when it cannot be started or does not become idle in time.
bool StartScrprev() {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // CreateProcessA may write into the command line, so it is not a literal.
  char commandLine[] = "Scrprev";
  if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE,
                      CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP, NULL, NULL, &startup,
                      &process)) {
    Debug("Error creating scrprev process");
    return false;
  }
  const DWORD waited = WaitForInputIdle(process.hProcess, kIdleTimeoutMs);
  // The tool runs on its own; this process needs neither handle.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (waited == WAIT_TIMEOUT) {
    Debug("Scrprev never becomes idle");
    return false;
  }
  if (waited != 0) {
    Debug("ScrPrev, misc error after ScrPrev execution");
    return false;
  }
  return true;
}

}  // namespace

HWND CheckForScrprev() {
  HWND tool = FindWindowA("Scrprev", NULL);
  if (!tool) {
    if (!StartScrprev()) return NULL;
    tool = FindWindowA("Scrprev", NULL);
  }
  if (!tool) {
    Debug("Unable to find Scrprev window");
    return NULL;
  }
  SetForegroundWindow(tool);
  HWND child = GetWindow(tool, GW_CHILD);
  if (!child) Debug("Couldn't find Scrprev child");
  return child;
}
