/*
 * Exercises CheckForScrprev on the headless platform, both with the tool window already present
 * and with the tool still to be started. MakeTool builds the windows and stores the pane in child;
 * it is called directly before the check or from the callback given to SetProcessOutcome. The
 * tests then compare the returned handle with child and inspect the started processes, the virtual
 * clock and the trace.
 */
#include <string>
#include <vector>

#include "host/Scrprev.h"
#include "platform/headless/Headless.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

namespace hl = platform::headless;

using ScrprevTest = HostTest;

HWND child = NULL;

// What the started tool would create: its window and, optionally, a pane.
void MakeTool(bool withChild) {
  HWND tool =
      HostTest::MakeWindow("Scrprev", "tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 200, 150);
  child = withChild ? HostTest::MakeWindow("TestPane", "pane", WS_CHILD | WS_VISIBLE, tool, 100, 80)
                    : NULL;
}

TEST_F(ScrprevTest, RunningToolGivesItsFirstChildWithoutStartingIt) {
  MakeTool(true);
  EXPECT_EQ(CheckForScrprev(), child);
  EXPECT_TRUE(hl::StartedProcesses().empty());
  // The tool's top-level window, not the returned pane, must end up in the foreground.
  EXPECT_EQ(GetForegroundWindow(), FindWindowA("Scrprev", NULL));
}

TEST_F(ScrprevTest, StartsTheToolWhenItIsNotRunning) {
  struct Case {
    const char* what;
    hl::ProcessOutcome outcome;
    bool toolAppears;
    bool withChild;
    bool found;
    const char* trace;
  };
  const Case cases[] = {
      {"tool starts", hl::ProcessOutcome::Idle, true, true, true, nullptr},
      {"tool cannot start", hl::ProcessOutcome::Fail, false, false, false,
       "Error creating scrprev process"},
      {"tool never idle", hl::ProcessOutcome::Timeout, false, false, false,
       "Scrprev never becomes idle"},
      {"wait fails", hl::ProcessOutcome::WaitFailed, false, false, false,
       "ScrPrev, misc error after ScrPrev execution"},
      {"tool makes no window", hl::ProcessOutcome::Idle, false, false, false,
       "Unable to find Scrprev window"},
      {"tool window without a child", hl::ProcessOutcome::Idle, true, false, false,
       "Couldn't find Scrprev child"},
  };
  for (const Case& c : cases) {
    Restart();
    // MakeTool does not run in every case, so the handle left by the previous case is cleared
    // here.
    child = NULL;
    // The callback captures these copies by value and so holds no reference to the loop's case.
    const bool appears = c.toolAppears, withChild = c.withChild;
    hl::SetProcessOutcome(c.outcome, [appears, withChild] {
      if (appears) MakeTool(withChild);
    });
    HWND found = CheckForScrprev();
    EXPECT_EQ(found != NULL, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(found, child) << c.what;
    }
    // Exactly one start is expected in the failing cases too, so a retry would break this.
    EXPECT_EQ(hl::StartedProcesses(), std::vector<std::string>{"Scrprev"}) << c.what;
    // The wait for the tool is limited to two seconds.
    if (c.outcome == hl::ProcessOutcome::Timeout) {
      EXPECT_EQ(hl::Now(), 2000u);
    }
    if (c.trace) {
      EXPECT_NE(Trace().find(c.trace), std::string::npos) << c.what;
    }
  }
}

}  // namespace
}  // namespace tesra_test
