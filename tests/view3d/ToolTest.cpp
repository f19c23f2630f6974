// The tesra-ps program: what it writes, and how it fails.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestUser.h"

namespace {

// Runs the program through the shell, as a user would, and judges it by its exit status, its
// stderr and the file it leaves. Each test works in a scratch folder made before it and removed
// after it. Status -1 means the run did not exit normally, so it matches no expected status.
struct ToolRun {
  int status = -1;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class TesraPsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "tesra_ps_XXXXXX";
    // mkdtemp overwrites the Xs in place, so pattern holds the real folder name only after this
    // call.
    ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  ToolRun Tool(const std::string& args) {
    const std::string err = dir_ + "/stderr";
    // The arguments reach the shell unquoted so that one string can carry several; callers put
    // quotes around paths themselves.
    const std::string cmd = std::string("'") + TESRA_PS_PATH + "' " + args + " 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    ToolRun r;
    // system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = ReadFile(err);
    return r;
  }

  std::string dir_;
};

TEST_F(TesraPsTest, WritesAFinishedPageThatGhostscriptReads) {
  for (const char* figure : {"cube", "octahedron"}) {
    const std::string ps = dir_ + "/" + figure + ".ps";
    const ToolRun r = Tool(std::string("--figure ") + figure + " --turn 15 '" + ps + "'");
    ASSERT_EQ(0, r.status) << r.err;
    const std::string text = ReadFile(ps);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(0u, text.rfind("%!PS-Adobe-2.0\n0.5 setlinewidth\n", 0));
    ASSERT_GT(text.size(), 10u);
    // "showpage\n" is 9 characters; the size check above keeps the subtraction from wrapping below
    // zero.
    EXPECT_EQ("showpage\n", text.substr(text.size() - 9));
    EXPECT_NE(std::string::npos, text.find("setrgbcolor"));
    EXPECT_NE(std::string::npos, text.find("lineto"));
    if (std::system("command -v gs >/dev/null 2>&1") != 0) {
      // The text is checked; the rendering cannot be.
      if (!tesra_test::MaySkip())
        ADD_FAILURE() << "gs is not on PATH (scripts/setup.sh installs ghostscript; "
                      << tesra_test::kMaySkipVariable << "=1 skips this check)";
      continue;
    }
    const std::string cmd =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 '-sOutputFile=" + ps + ".png' '" +
        ps + "' >'" + ps + ".log' 2>&1";
    EXPECT_EQ(0, std::system(cmd.c_str()));
    // With -q a good page prints nothing, so any output counts as a failure even when the status
    // is 0.
    EXPECT_EQ("", ReadFile(ps + ".log"));
  }
}

TEST_F(TesraPsTest, FailuresAreReportedWithAStatus) {
  const ToolRun cannot = Tool("'" + dir_ + "/missing/out.ps'");
  EXPECT_EQ(1, cannot.status);
  EXPECT_NE(std::string::npos, cannot.err.find("cannot create"));

  const char* usage[] = {
      "",        "--figure sphere x.ps", "-turn abc x.ps", "--bogus x.ps", "a.ps b.ps",
      "-figure", "--turn=x x.ps"};
  for (const char* args : usage) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(2, r.status) << args;
    EXPECT_NE(std::string::npos, r.err.find("Usage:")) << args;
  }
}

}  // namespace
