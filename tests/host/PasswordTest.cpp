/*
 * Checks the host's calls into system libraries: verifying and changing the password, and talking
 * to the system agents. RegisterLibrary plays each library with a table from function names to
 * functions of this file, which record their calls in file-level variables for the test to
 * compare. Open handles are counted too, as a library that was loaded must be released again. An
 * absent library or function is a case of its own: verification then succeeds, and a password
 * change does nothing but leave a trace text.
 */
#include <string>
#include <vector>

#include "host/Password.h"
#include "platform/headless/Headless.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

namespace hl = platform::headless;

using PasswordTest = HostTest;

BOOL verifyAnswer = TRUE;
HWND verifiedFor = NULL;
BOOL WINAPI Verify(HWND window) {
  verifiedFor = window;
  return verifyAnswer;
}

// FALSE comes back only when the library's function itself refuses. The NT row would have it
// refuse as well, yet expects TRUE and 0 loads, which shows that it is not asked there.
TEST_F(PasswordTest, VerifyPasswordPaths) {
  struct Case {
    const char* what;
    DWORD platformId;
    bool library;
    bool function;
    BOOL answer;
    BOOL expected;
    int loads;
  };
  const Case cases[] = {
      {"NT family", VER_PLATFORM_WIN32_NT, true, true, FALSE, TRUE, 0},
      {"accepted", VER_PLATFORM_WIN32_WINDOWS, true, true, TRUE, TRUE, 1},
      {"refused", VER_PLATFORM_WIN32_WINDOWS, true, true, FALSE, FALSE, 1},
      {"function missing", VER_PLATFORM_WIN32_WINDOWS, true, false, FALSE, TRUE, 1},
      {"library missing", VER_PLATFORM_WIN32_WINDOWS, false, false, FALSE, TRUE, 0},
  };
  HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(4242));
  for (const Case& c : cases) {
    Restart();
    hl::SetPlatformId(c.platformId);
    if (c.library) {
      std::vector<std::pair<std::string, FARPROC>> functions;
      if (c.function) functions.push_back({"VerifyScreenSavePwd", AsProc(Verify)});
      hl::RegisterLibrary("PASSWORD.CPL", functions);
    }
    verifyAnswer = c.answer;
    verifiedFor = NULL;
    EXPECT_EQ(VerifyPassword(window), c.expected) << c.what;
    EXPECT_EQ(hl::LibraryLoads("PASSWORD.CPL"), c.loads) << c.what;
    EXPECT_EQ(hl::LibraryHandles("PASSWORD.CPL"), 0) << c.what;
    // The NT row has the function but loads nothing, so there is no call to compare.
    if (c.function && c.loads) {
      EXPECT_EQ(verifiedFor, window) << c.what;
    }
  }
}

struct ChangeCall {
  std::string provider;
  HWND window;
  DWORD reserved1;
  void* reserved2;
};
std::vector<ChangeCall> changes;
DWORD WINAPI Change(LPCSTR provider, HWND window, DWORD reserved1, void* reserved2) {
  changes.push_back({provider, window, reserved1, reserved2});
  return 0;
}

// The number after /a reaches the dialog as its parent window; 0 gives a null parent, and the call
// is still made.
TEST_F(PasswordTest, PasswordChangeModeCallsTheSystemDialog) {
  for (const char* parent : {"1234", "0"}) {
    Restart();
    changes.clear();
    hl::RegisterLibrary("MPR.DLL", {{"PwdChangePasswordA", AsProc(Change)}});
    EXPECT_EQ(RunWinMain((std::string("tesra.scr /a ") + parent).c_str()), 0);
    ASSERT_EQ(changes.size(), 1u) << parent;
    EXPECT_EQ(changes[0].provider, "SCRSAVE");
    EXPECT_EQ(changes[0].window, reinterpret_cast<HWND>(static_cast<intptr_t>(atoi(parent))));
    EXPECT_EQ(changes[0].reserved1, 0u);
    EXPECT_EQ(changes[0].reserved2, nullptr);
    EXPECT_EQ(hl::LibraryHandles("MPR.DLL"), 0);
  }
}

TEST_F(PasswordTest, PasswordChangeWithoutTheLibraryOrFunctionDoesNothing) {
  changes.clear();
  ChangePassword(NULL);
  EXPECT_NE(Trace().find("MPR.DLL not found: cannot change password."), std::string::npos);

  // A library without functions gets past the first message, so now the lookup of the function is
  // what fails.
  hl::RegisterLibrary("MPR.DLL", {});
  ChangePassword(NULL);
  EXPECT_NE(Trace().find("PwdChangeProc not found: cannot change password"), std::string::npos);
  EXPECT_EQ(hl::LibraryHandles("MPR.DLL"), 0);
  EXPECT_TRUE(changes.empty());
}

BOOL WINAPI AgentPresent() {
  return TRUE;
}
BOOL WINAPI AgentAbsent() {
  return FALSE;
}
int notified = 0;
BOOL WINAPI Notified() {
  ++notified;
  return TRUE;
}

TEST_F(PasswordTest, SystemAgents) {
  EXPECT_FALSE(CheckHots());  // neither agent installed

  hl::RegisterLibrary("ScrHots.dll", {{"System_Agent_Detect", AsProc(AgentPresent)},
                                      {"Screen_Saver_Changed", AsProc(Notified)}});
  EXPECT_TRUE(CheckHots());

  Restart();
  hl::RegisterLibrary("Sage.dll", {{"System_Agent_Detect", AsProc(AgentAbsent)},
                                   {"Screen_Saver_Changed", AsProc(Notified)}});
  hl::RegisterLibrary("ScrHots.dll", {});
  EXPECT_FALSE(CheckHots());
  // Sage.dll answers that its agent is absent, yet NotifyHots still calls its
  // Screen_Saver_Changed; ScrHots.dll has no such function here, so the count is 1.
  notified = 0;
  NotifyHots();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(hl::LibraryHandles("Sage.dll"), 0);
  EXPECT_EQ(hl::LibraryHandles("ScrHots.dll"), 0);
}

}  // namespace
}  // namespace tesra_test
