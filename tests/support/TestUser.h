#pragma once
// Tests that need an ordinary user, and tests that cannot run here.
//
// File permissions do not bind root, and CI runs the tests as root: such a
// test runs its body as the user `tesra-test` (made by scripts/setup.sh)
// when root, and as the caller otherwise. A test that cannot run at all
// fails and says why, unless TESRA_TESTS_MAY_SKIP=1 is set (README, tests):
// a skip must never pass unnoticed on the machine that runs CI.
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tesra_test {

// The variable that lets a test that cannot run be skipped.
inline constexpr char kMaySkipVariable[] = "TESRA_TESTS_MAY_SKIP";

bool MaySkip();

// Why a test that needs an ordinary user cannot run ("" when it can): as
// root, the user tesra-test is missing.
std::string TestUserMissing();

// Hands a folder and everything in it to the user that RunAsTestUser runs
// as (a no-op when not root).
void GiveToTestUser(const std::string& path);

// Runs body as the ordinary user: as root in a forked child that has
// dropped to tesra-test (its gtest failures, output and status are
// reported here as one failure), otherwise in this process.
void RunAsTestUser(const std::function<void()>& body, int timeoutMs = 60000);

}  // namespace tesra_test

// Ends a test that cannot run: a failure naming `why`, or a skip when
// TESRA_TESTS_MAY_SKIP=1.
#define TESRA_CANNOT_RUN(why)                                                        \
  do {                                                                               \
    const std::string tesraWhy_ = (why);                                             \
    if (::tesra_test::MaySkip()) GTEST_SKIP() << tesraWhy_;                          \
    FAIL() << "cannot run: " << tesraWhy_ << " (" << ::tesra_test::kMaySkipVariable \
           << "=1 skips such tests)";                                                \
  } while (false)

// Ends the test (see TESRA_CANNOT_RUN) when it cannot run as an ordinary user.
#define TESRA_NEEDS_TEST_USER()                                            \
  do {                                                                     \
    const std::string tesraMissing_ = ::tesra_test::TestUserMissing();     \
    if (!tesraMissing_.empty()) TESRA_CANNOT_RUN(tesraMissing_);           \
  } while (false)
