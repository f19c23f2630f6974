// Kernel calls: the command line, the version, stand-in libraries, the
// acted-out processes, resources, and the ways out of the process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Backends.h"
#include "platform/Resources.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "tests/support/Child.h"

namespace hl = platform::headless;

namespace {

// RunWinMain hands back just the exit code, so WinMain leaves what it received here for the test
// to read.
std::string winMainLine, winMainCommandLine;
HINSTANCE winMainInstance = nullptr;

}  // namespace

// The program entry that platform::RunWinMain calls.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  winMainInstance = instance;
  winMainLine = commandLine;
  winMainCommandLine = GetCommandLineA();
  return 5;
}

namespace {

class KernelTest : public ::testing::Test {
 protected:
  // Each test starts with a fresh headless back end, so libraries, outcomes and versions set by
  // one do not reach the next.
  void SetUp() override { hl::Use(); }
};

TEST_F(KernelTest, TheRealCommandLineQuotesTheProgramName) {
  const std::string line = GetCommandLineA();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line[0], '"');
  // The closing quote in the pattern shows that the quotes end right after the program's name.
  EXPECT_NE(line.find("platform_KernelTest\""), std::string::npos) << line;
}

TEST_F(KernelTest, RunWinMainPassesArgumentsQuotedAsWindowsDoes) {
  // Writable arrays, since argv holds char*, not const char*. They cover a space in the program
  // path, plain arguments, a space, inner quotes and an empty argument.
  char a0[] = "/opt/my tools/tesra", a1[] = "/p", a2[] = "1234", a3[] = "two words",
       a4[] = "say \"x\"", a5[] = "";
  char* argv[] = {a0, a1, a2, a3, a4, a5};
  EXPECT_EQ(platform::RunWinMain(6, argv), 5);
  // Arguments with a space and the empty one are put in quotes, and an inner quote gets a
  // backslash; /p and 1234 stay bare.
  EXPECT_EQ(winMainCommandLine,
            "\"/opt/my tools/tesra\" /p 1234 \"two words\" \"say \\\"x\\\"\" \"\"");
  // WinMain's own parameter omits the program name, which GetCommandLineA includes.
  EXPECT_EQ(winMainLine, "/p 1234 \"two words\" \"say \\\"x\\\"\" \"\"");
  EXPECT_EQ(winMainInstance, GetModuleHandleA(nullptr));
  EXPECT_NE(winMainInstance, nullptr);
}

TEST_F(KernelTest, ATestCanSetTheCommandLine) {
  hl::SetCommandLine("\"C:\\x\\tesra.scr\" /s");
  EXPECT_STREQ(GetCommandLineA(), "\"C:\\x\\tesra.scr\" /s");
}

TEST_F(KernelTest, VersionReportsTheNtPlatformUnlessATestChoosesAnother) {
  OSVERSIONINFOA info;
  std::memset(&info, 0, sizeof info);
  // The caller must fill in the structure size before the call; GetVersionExA rejects a wrong one,
  // as the 100 below shows.
  info.dwOSVersionInfoSize = 148;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  hl::SetPlatformId(VER_PLATFORM_WIN32_WINDOWS);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
  info.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_FALSE(GetVersionExA(nullptr));
  EXPECT_EQ(sizeof(OSVERSIONINFOA), 148u);
}

int verifyCalls = 0;
// Stands in for the library's function. The counter proves that the pointer from GetProcAddress
// leads here.
BOOL WINAPI VerifyStandIn(HWND) {
  ++verifyCalls;
  return 0;
}

TEST_F(KernelTest, SystemLibrariesAreMissingUnlessAStandInIsRegistered) {
  EXPECT_EQ(LoadLibraryA("PASSWORD.CPL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryExA("MPR.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), nullptr);

  hl::RegisterLibrary("PASSWORD.CPL",
                      {{"VerifyScreenSavePwd", reinterpret_cast<FARPROC>(VerifyStandIn)}});
  // Registered with no exports: enough for loading to succeed.
  hl::RegisterLibrary("MPR.DLL", {});
  HMODULE lib =
      LoadLibraryExA("C:\\Windows\\System32\\password.cpl", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(lib, nullptr) << "names match without case or folder";
  FARPROC fn = GetProcAddress(lib, "VerifyScreenSavePwd");
  ASSERT_NE(fn, nullptr);
  // FARPROC has a generic signature, so the pointer is cast back to the function's real type
  // before the call.
  EXPECT_EQ(reinterpret_cast<BOOL (*)(HWND)>(fn)(nullptr), 0);
  EXPECT_EQ(verifyCalls, 1);
  EXPECT_EQ(GetProcAddress(lib, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // LibraryHandles counts the handles open now and drops to 0 after FreeLibrary. LibraryLoads
  // counts the loads so far and still gives 1 afterwards.
  EXPECT_EQ(hl::LibraryHandles("PASSWORD.CPL"), 1);
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_EQ(hl::LibraryHandles("PASSWORD.CPL"), 0);
  EXPECT_EQ(hl::LibraryLoads("password.cpl"), 1);
  // lib still holds the old value, but a freed handle finds no function and cannot be freed again.
  EXPECT_EQ(GetProcAddress(lib, "VerifyScreenSavePwd"), nullptr) << "freed";
  EXPECT_FALSE(FreeLibrary(lib));
  HMODULE mpr = LoadLibraryA("mpr");
  EXPECT_NE(mpr, nullptr) << "no extension means .DLL";
  FreeLibrary(mpr);
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x999)));
}

TEST_F(KernelTest, SystemDirectoryLeavesAShortBufferAlone) {
  char big[MAX_PATH];
  const UINT n = GetSystemDirectoryA(big, sizeof big);
  EXPECT_EQ(n, std::strlen(big));
  char small[4] = "abc";
  // On success the result is the length without the terminator. For a buffer that is too short it
  // is the size needed, terminator included, hence n + 1.
  EXPECT_EQ(GetSystemDirectoryA(small, sizeof small), n + 1);
  EXPECT_STREQ(small, "abc");
}

TEST_F(KernelTest, ProcessesActOutTheChosenOutcome) {
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  // An array rather than a literal, because CreateProcessA takes a writable command line.
  char cmd[] = "Scrprev";
  // With no outcome chosen, starting a process fails as if the program did not exist.
  EXPECT_FALSE(CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE,
                              CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP, nullptr,
                              nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  struct Case {
    hl::ProcessOutcome outcome;
    DWORD wait;
    // Simulated milliseconds that the wait takes: a timeout moves the clock on by the full 2000,
    // the other two outcomes leave it at 0.
    DWORD elapsed;
  } cases[] = {{hl::ProcessOutcome::Idle, 0, 0},
               {hl::ProcessOutcome::Timeout, WAIT_TIMEOUT, 2000},
               {hl::ProcessOutcome::WaitFailed, WAIT_FAILED, 0}};
  for (const Case& c : cases) {
    // Sets the clock back to 0 and clears the list of started processes; otherwise the elapsed
    // time and the count of 1 below would add up over the cases.
    hl::Use();
    bool idleRan = false;
    hl::SetProcessOutcome(c.outcome, [&] { idleRan = true; });
    ASSERT_TRUE(
        CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(WaitForInputIdle(pi.hProcess, 2000), c.wait);
    // The callback runs only when the process is said to become idle.
    EXPECT_EQ(idleRan, c.outcome == hl::ProcessOutcome::Idle);
    EXPECT_EQ(hl::Now(), c.elapsed);
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    EXPECT_TRUE(CloseHandle(pi.hThread));
    EXPECT_FALSE(CloseHandle(pi.hThread));
    EXPECT_EQ(WaitForInputIdle(pi.hProcess, 10), WAIT_FAILED) << "a closed handle";
    ASSERT_EQ(hl::StartedProcesses().size(), 1u);
    EXPECT_EQ(hl::StartedProcesses()[0], "Scrprev");
  }
}

TEST_F(KernelTest, StringResources) {
  platform::RegisterStringResource(1, "Tesra");
  char buf[16];
  EXPECT_EQ(LoadStringA(nullptr, 1, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "Tesra");
  // Three bytes hold two characters and the terminator, so the text is cut to "Te" and the result
  // counts what was copied.
  EXPECT_EQ(LoadStringA(nullptr, 1, buf, 3), 2);
  EXPECT_STREQ(buf, "Te");
  // No string has the id 2, and the result is 0.
  EXPECT_EQ(LoadStringA(nullptr, 2, buf, sizeof buf), 0);
}

TEST_F(KernelTest, FatalExitEndsAtOnceWithItsCodeAfterFlushingOutput) {
  // FatalExit ends the process it is called in, so it runs in a child whose exit code and output
  // can be checked.
  tesra_test::ChildResult r = tesra_test::RunInChild([] {
    // Without a newline the text may still sit in the stdio buffer when FatalExit is called; it
    // must be flushed to appear in r.out.
    std::printf("last words");
    FatalExit(3);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "last words");
}

TEST_F(KernelTest, TheHeadlessBackEndIsChosenOnlyOnDemand) {
  EXPECT_STREQ(platform::CurrentBackendName(), "headless");
  EXPECT_FALSE(platform::SelectBackend("no-such-back-end"));
  // A failed choice does not keep the earlier back end: none is selected afterwards.
  EXPECT_EQ(platform::CurrentBackendName(), nullptr);
  // The children keep changes to the environment and the back end out of this process. They leave
  // through _exit, so none of the test program's exit handlers run in them.
  tesra_test::ChildResult r = tesra_test::RunInChild([] {
    unsetenv("TESRA_BACKEND");
    // Automatic choice: without an X11 back end that can run, none.
    const bool any = platform::SelectBackend(nullptr);
    const char* name = platform::CurrentBackendName();
    // Here 1 is the failure: the automatic choice took the headless back end. The name is tested
    // for null before strcmp because there may be no back end.
    _exit(any && name && std::strcmp(name, "headless") == 0 ? 1 : 0);
  });
  EXPECT_EQ(r.status, 0);
  r = tesra_test::RunInChild([] {
    setenv("TESRA_BACKEND", "headless", 1);
    platform::SelectBackend(nullptr);
    const char* name = platform::CurrentBackendName();
    // The other way round: 0 means that the environment variable did select the headless back end.
    _exit(name && std::strcmp(name, "headless") == 0 ? 0 : 1);
  });
  EXPECT_EQ(r.status, 0);
}

}  // namespace
