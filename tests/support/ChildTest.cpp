// The child's time limit is on the processor time it uses: a child that
// waits longer than its limit is left to finish, one that spins is ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/Child.h"

namespace {

TEST(RunInChild, TheLimitIsOnProcessorTimeNotOnWaiting) {
  const tesra_test::ChildResult waits = tesra_test::RunInChild([] { sleep(2); }, 1000);
  EXPECT_FALSE(waits.timedOut);
  EXPECT_TRUE(waits.returned);

  const tesra_test::ChildResult spins = tesra_test::RunInChild(
      [] {
        for (volatile unsigned long i = 0;; i = i + 1) {
        }
      },
      1000);
  EXPECT_TRUE(spins.timedOut);
  EXPECT_FALSE(spins.returned);
}

}  // namespace
