// A library that the tests plant as "PASSWORD.CPL" and "MPR.DLL" beside
// tesra.scr and in its current directory. If the saver ever loads it, it
// leaves a mark: the file named by TESRA_PLANTED_MARK (a Windows path) gets
// a line saying which process loaded it. Its password functions refuse,
// so that a saver that called them would also stay open.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" {

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    if (const char* mark = std::getenv("TESRA_PLANTED_MARK")) {
      if (FILE* file = std::fopen(mark, "a")) {
        char program[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::fprintf(file, "planted library loaded by %s\n", program);
        std::fclose(file);
      }
    }
  }
  return TRUE;
}

__declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND /*window*/) {
  return FALSE;
}

__declspec(dllexport) DWORD WINAPI PwdChangePasswordA(LPCSTR /*provider*/, HWND /*window*/,
                                                      DWORD /*reserved1*/, void* /*reserved2*/) {
  return 0;
}

}  // extern "C"
