/*
 * Lets a test body run without root's rights: called as root, it forks through RunInChild, drops
 * to the test user there and turns the child's end into at most one gtest failure; called as
 * anyone else, it runs the body in place. TestUserMissing tells beforehand whether that can work,
 * and files prepared as root are handed over with GiveToTestUser before the body needs them.
 */
#include "tests/support/TestUser.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/support/Child.h"

namespace tesra_test {

namespace {

const char kUser[] = "tesra-test";

// Status of a child that could not become the user.
constexpr int kNotDropped = 97;
// Status of a child whose body failed a gtest assertion.
constexpr int kBodyFailed = 98;

}  // namespace

bool MaySkip() {
  const char* value = std::getenv(kMaySkipVariable);
  return value && std::strcmp(value, "1") == 0;
}

std::string TestUserMissing() {
  if (geteuid() != 0) return "";
  if (getpwnam(kUser)) return "";
  return std::string("running as root, and there is no user ") + kUser +
         " to run as (scripts/setup.sh makes it)";
}

void GiveToTestUser(const std::string& path) {
  if (geteuid() != 0) return;
  const passwd* pw = getpwnam(kUser);
  ASSERT_NE(pw, nullptr) << "no user " << kUser;
  // Copied out because a later getpwnam call may overwrite the record it returned.
  const uid_t uid = pw->pw_uid;
  const gid_t gid = pw->pw_gid;
  std::error_code ec;
  // lchown changes a symbolic link itself, not what it points to.
  ASSERT_EQ(lchown(path.c_str(), uid, gid), 0) << path;
  if (!std::filesystem::is_directory(path, ec)) return;
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    ASSERT_EQ(lchown(it->path().c_str(), uid, gid), 0) << it->path();
}

void RunAsTestUser(const std::function<void()>& body, int timeoutMs) {
  if (geteuid() != 0) {
    body();
    return;
  }
  const passwd* pw = getpwnam(kUser);
  ASSERT_NE(pw, nullptr) << TestUserMissing();
  const uid_t uid = pw->pw_uid;
  const gid_t gid = pw->pw_gid;
  // The child inherits the test's result so far, so HasFailure alone would blame the body for an
  // earlier failure.
  const bool failedBefore = ::testing::Test::HasFailure();
  const ChildResult r = RunInChild(
      [&] {
        // Groups and gid go first, because after setuid the process no longer has the right to
        // change them.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 ||
            geteuid() == 0) {
          std::perror("cannot become the test user");
          _exit(kNotDropped);
        }
        body();
        _exit(::testing::Test::HasFailure() && !failedBefore ? kBodyFailed : 0);
      },
      timeoutMs);
  const std::string output = "\n--- its output:\n" + r.out + r.err;
  // Tested before the signal case, since a child stopped by a limit has also ended by a signal.
  if (r.timedOut) {
    ADD_FAILURE() << "the body run as " << kUser << " did not end within " << timeoutMs << " ms"
                  << output;
  } else if (!r.exited) {
    ADD_FAILURE() << "the body run as " << kUser << " ended by signal " << r.status << output;
  } else if (r.status == kNotDropped) {
    ADD_FAILURE() << "could not become " << kUser << output;
  } else if (r.status != 0) {
    ADD_FAILURE() << "the body run as " << kUser << " failed (status " << r.status << ")"
                  << output;
  }
}

}  // namespace tesra_test
