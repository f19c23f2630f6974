/*
 * Declares the part of the Win32 kernel interface used here under its Windows names, so that code
 * written for Windows compiles against this layer. The load calls yield a module handle,
 * GetProcAddress looks a function up in it, and FreeLibrary gives it back. CreateProcessA fills a
 * PROCESS_INFORMATION whose handles go on to WaitForInputIdle and CloseHandle. After a failed
 * call, GetLastError must be read before another call can replace the code.
 */
#pragma once
// KERNEL: the command line, the clock, the version query, libraries loaded
// by name, processes and the last-error code.
#include "platform/api/WinTypes.h"

typedef struct _OSVERSIONINFOA {
  // The caller stores sizeof(OSVERSIONINFOA) here before GetVersionExA, since Win32 uses the size
  // to tell which layout was passed.
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *POSVERSIONINFOA, *LPOSVERSIONINFOA;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
  // Both handles belong to the caller, who closes each of them; closing them does not end the
  // process.
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000

#define DEBUG_PROCESS 0x00000001
#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define CREATE_NEW_PROCESS_GROUP 0x00000200
#define CREATE_DEFAULT_ERROR_MODE 0x04000000

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

LPSTR GetCommandLineA(void);
// Milliseconds in 32 bits wrap after about 49.7 days. Unsigned subtraction survives the wrap: from
// 0xFFFFFFF0 to 0x00000010 gives 0x20, or 32 ms.
DWORD GetTickCount(void);
DWORD GetCurrentProcessId(void);
BOOL GetVersionExA(LPOSVERSIONINFOA info);
DWORD GetLastError(void);
void SetLastError(DWORD error);

HMODULE GetModuleHandleA(LPCSTR name);
HMODULE LoadLibraryA(LPCSTR name);
HMODULE LoadLibraryExA(LPCSTR name, HANDLE reserved, DWORD flags);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);

// The command line is a writable LPSTR, so pass a buffer and not a string literal.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
BOOL CloseHandle(HANDLE object);

void Sleep(DWORD milliseconds);
[[noreturn]] void FatalExit(int exitCode);
[[noreturn]] void ExitProcess(UINT exitCode);
