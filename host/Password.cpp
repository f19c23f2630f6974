#include "host/Password.h"

#include <cstring>

#include "host/Debug.h"

namespace {

typedef BOOL(WINAPI* VerifyPwProc)(HWND window);
typedef DWORD(WINAPI* PwdChangeProc)(LPCSTR provider, HWND window, DWORD reserved1,
                                     void* reserved2);
typedef BOOL(WINAPI* AgentProc)();

// Converts what GetProcAddress found to the function type the caller
// expects. The detour through a function taking nothing keeps the compiler
// from warning about the cast; the library's documentation fixes the type.
template <typename Proc>
Proc LookUp(HMODULE library, const char* name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// Calls an agent's function of no arguments; 0 when it lacks that function.
BOOL CallAgent(const char* library, const char* function) {
  HMODULE agent = LoadSystemLibrary(library);
  if (!agent) return FALSE;
  BOOL result = FALSE;
  if (AgentProc proc = LookUp<AgentProc>(agent, function)) result = proc();
  FreeLibrary(agent);
  return result;
}

}  // namespace

// The libraries are looked up in the system directory only: a bare name
// would also search the program's folder and the current directory, where a
// planted "PASSWORD.CPL" could take over the password check. Systems that
// predate the search flag reject it as an invalid parameter; there the full
// path into the system directory does the same.
HMODULE LoadSystemLibrary(const char* name) {
  HMODULE library = LoadLibraryExA(name, NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library || GetLastError() != ERROR_INVALID_PARAMETER) return library;
  char path[MAX_PATH];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length + 1 + std::strlen(name) >= MAX_PATH) return NULL;
  path[length] = '\\';
  std::strcpy(path + length + 1, name);
  return LoadLibraryA(path);
}

BOOL VerifyPassword(HWND window) {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return TRUE;

  HMODULE library = LoadSystemLibrary("PASSWORD.CPL");
  if (!library) {
    Debug("Unable to load PASSWORD.CPL. Aborting");
    return TRUE;
  }
  VerifyPwProc verify = LookUp<VerifyPwProc>(library, "VerifyScreenSavePwd");
  if (!verify) {
    Debug("Unable to get VerifyPwProc address. Aborting");
    FreeLibrary(library);
    return TRUE;
  }
  Debug("About to call VerifyPwProc");
  const BOOL ok = verify(window);
  FreeLibrary(library);
  return ok;
}

void ChangePassword(HWND window) {
  HMODULE library = LoadSystemLibrary("MPR.DLL");
  if (!library) {
    Debug("MPR.DLL not found: cannot change password.");
    return;
  }
  PwdChangeProc change = LookUp<PwdChangeProc>(library, "PwdChangePasswordA");
  if (!change) {
    FreeLibrary(library);
    Debug("PwdChangeProc not found: cannot change password");
    return;
  }
  change("SCRSAVE", window, 0, NULL);
  FreeLibrary(library);
}

BOOL CheckHots() {
  if (CallAgent("Sage.dll", "System_Agent_Detect")) return TRUE;
  if (CallAgent("ScrHots.dll", "System_Agent_Detect")) return TRUE;
  return FALSE;
}

void NotifyHots() {
  CallAgent("Sage.DLL", "Screen_Saver_Changed");
  CallAgent("ScrHots.dll", "Screen_Saver_Changed");
}
