#include <random>
#include <string>

#include "host/host.h"
#include "platform/headless/Headless.h"
#include "polytope/Failure.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

namespace hl = platform::headless;

using WinMainTest = HostTest;

TEST_F(WinMainTest, UnknownSwitchShowsNothing) {
  for (const char* line : {"tesra.scr /x", "tesra.scr /", "tesra.scr -"}) {
    Restart();
    EXPECT_EQ(RunWinMain(line), 0) << line;
    EXPECT_EQ(ScrMode, smNone) << line;
    EXPECT_EQ(FindWindowA("ScrClass", NULL), nullptr) << line;
    EXPECT_TRUE(hl::MessageBoxes().empty()) << line;
    EXPECT_TRUE(hl::SystemParametersCalls().empty()) << line;
    EXPECT_EQ(ss, nullptr) << line;  // deleted before returning
  }
}

TEST_F(WinMainTest, InstallsTheFailureBoxOfThePolytopeBuilders) {
  EXPECT_EQ(RunWinMain("tesra.scr /x"), 0);
  polytope::FailureReporter reporter = polytope::SetFailureReporter(nullptr);
  ASSERT_NE(reporter, nullptr);
  reporter("Check failed");
  polytope::SetFailureReporter(reporter);
  ASSERT_EQ(hl::MessageBoxes().size(), 1u);
  EXPECT_EQ(hl::MessageBoxes()[0].owner, nullptr);
  EXPECT_EQ(hl::MessageBoxes()[0].text, "Check failed");
  EXPECT_EQ(hl::MessageBoxes()[0].caption, "Error");
  EXPECT_EQ(hl::MessageBoxes()[0].type, static_cast<UINT>(MB_TASKMODAL));
}

// Whole runs of the program on random and adversarial command lines. The
// script ends every run: a key that closes the saver, the close box of the
// dialog, the destruction of a preview host, or the virtual time limit.
// Starting the preview tool is stubbed with each of its outcomes.
TEST_F(WinMainTest, EveryCommandLineEndsWithExitCodeZero) {
  std::mt19937 random(4242);
  const std::string pieces[] = {"/s",       "-s",   "s",       "/p",      "/l",
                                "/c",       "/a",   "/x",      "/",       ":",
                                " ",        "\"",   "scrprev", "ScrPrev", "99999999999999999999",
                                "-1",       "0",    "1",       "65537",   "\xff",
                                "\x01\x02", "HOST", "/p HOST", "/l:HOST", "/p scrprev"};
  const hl::ProcessOutcome outcomes[] = {hl::ProcessOutcome::Fail, hl::ProcessOutcome::Idle,
                                         hl::ProcessOutcome::Timeout,
                                         hl::ProcessOutcome::WaitFailed};
  for (int run = 0; run < 5000; ++run) {
    Restart();
    // A live window whose handle the line may name, as a preview host would.
    HWND host = MakeWindow("TestFuzzHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 80, 60);
    hl::SetProcessOutcome(outcomes[random() % 4], [] {
      HWND tool = MakeWindow("Scrprev", "tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 80, 60);
      MakeWindow("TestPane", "pane", WS_CHILD | WS_VISIBLE, tool, 40, 30);
    });

    std::string line = run % 2 ? "\"C:\\Program Files\\tesra.scr\"" : "tesra.scr";
    if (run % 3) line += ' ';  // most lines then start with a switch
    const int count = static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) {
      if (random() % 4 == 0) {
        line += static_cast<char>(1 + random() % 255);
      } else {
        const std::string& piece = pieces[random() % (sizeof pieces / sizeof pieces[0])];
        const size_t at = piece.find("HOST");
        line += at == std::string::npos ? piece : piece.substr(0, at) + HandleText(host);
      }
    }
    if (run % 200 == 0) line.append(50000, ':');

    hl::SetTimeLimit(1000);
    hl::KeyDown(200, 'X');
    hl::DialogCloseBox(300);
    hl::DestroyWindowOf(400, "TestFuzzHost", NULL);
    ASSERT_EQ(RunWinMain(line.c_str()), 0) << line;
    ASSERT_EQ(ss, nullptr);
  }
}

}  // namespace
}  // namespace tesra_test
