/*
 * Feeds command lines to ParseCommandLine and compares the mode it returns and the window it
 * stores through its second argument. A table holds the forms whose answer depends on the text
 * alone. Two further tests create windows first, because there the answer depends on which windows
 * exist. The last one generates lines and asks only for a mode within range.
 */
#include <cstdint>
#include <random>
#include <string>

#include "host/RunMode.h"
#include "platform/headless/Headless.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

using CommandLineTest = HostTest;

// Makes a handle value for comparison only; no window call receives it.
HWND Handle(std::intptr_t value) {
  return reinterpret_cast<HWND>(value);
}

// The target is kept as a number so that rows can state negative and clamped results directly.
struct ParseCase {
  const char* line;
  int mode;
  std::intptr_t target;
};

// Each form the screen-saver machinery or a user may write. The program name
// comes first, quoted when it holds blanks.
const ParseCase kCases[] = {
    {"tesra.scr /s", smSaver, 0},
    {"tesra.scr -S", smSaver, 0},
    {"tesra.scr s", smSaver, 0},
    {"tesra.scr    /s", smSaver, 0},
    {"tesra.scr /super", smSaver, 0},  // what follows the switch letter is ignored
    {"\"C:\\Program Files\\Tesra\\tesra.scr\" /p 1234", smPreview, 1234},
    {"\"C:\\Program Files\\Tesra\\tesra.scr\"/p 1234", smPreview, 1234},
    {"tesra.scr /p:1234", smPreview, 1234},
    {"tesra.scr /P 1234", smPreview, 1234},
    {"tesra.scr /l 1234", smPreview, 1234},
    {"tesra.scr -L : :1234", smPreview, 1234},
    {"tesra.scr /p 12ab", smPreview, 12},
    {"tesra.scr /p abc", smPreview, 0},
    {"tesra.scr /p", smPreview, 0},
    {"tesra.scr /p scrprev ", smPreview, 0},  // not exactly the word: read as a number
    {"tesra.scr /p -5", smPreview, -5},
    {"tesra.scr /p 99999999999999999999999", smPreview, INT32_MAX},  // clamped, not overflowed
    {"tesra.scr /p -99999999999999999999999", smPreview, INT32_MIN},
    {"tesra.scr /c:5678", smConfig, 5678},
    {"tesra.scr /C 5678", smConfig, 5678},
    {"tesra.scr", smConfig, 0},
    {"tesra.scr   ", smConfig, 0},
    {"", smConfig, 0},
    {"\"C:\\no closing quote\\tesra.scr /s", smConfig, 0},
    {"tesra.scr /a 1234", smPassword, 1234},
    {"tesra.scr -A:1234", smPassword, 1234},
    {"tesra.scr /a", smPassword, 0},
    {"tesra.scr /x", smNone, 0},
    {"tesra.scr /", smNone, 0},
    {"tesra.scr -", smNone, 0},
    {"tesra.scr //s", smNone, 0},
    {"tesra.scr \t/s", smNone, 0},  // only the blank separates
};

TEST_F(CommandLineTest, ReadsModeAndTargetWindow) {
  for (const ParseCase& c : kCases) {
    // No row expects -77, so a row with target 0 passes only if the parser itself stores null.
    HWND target = Handle(-77);
    EXPECT_EQ(ParseCommandLine(c.line, &target), c.mode) << c.line;
    EXPECT_EQ(target, Handle(c.target)) << c.line;
  }
  // Holds for the whole table, the password rows included: reading a line starts no process.
  EXPECT_TRUE(platform::headless::StartedProcesses().empty());
}

TEST_F(CommandLineTest, ConfigWithoutOwnerTakesTheForegroundWindow) {
  HWND front = MakeWindow("TestFront", "front", WS_POPUP | WS_VISIBLE, NULL, 50, 50);
  ASSERT_NE(front, nullptr);
  SetForegroundWindow(front);
  HWND target = NULL;
  EXPECT_EQ(ParseCommandLine("tesra.scr /c", &target), smConfig);
  EXPECT_EQ(target, front);
  EXPECT_EQ(ParseCommandLine("tesra.scr /c: ", &target), smConfig);
  EXPECT_EQ(target, front);
}

// The target is the tool window's child, not the tool itself. Three spellings of the word find it;
// the fourth mix of cases gives null although the tool still exists.
TEST_F(CommandLineTest, ScrprevWordAsksForThePreviewTool) {
  HWND tool =
      MakeWindow("Scrprev", "preview tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE, NULL, 200, 150);
  HWND child = MakeWindow("TestPane", "pane", WS_CHILD | WS_VISIBLE, tool, 100, 80);
  ASSERT_NE(child, nullptr);
  for (const char* line :
       {"tesra.scr /p scrprev", "tesra.scr /p:ScrPrev", "tesra.scr /l SCRPREV"}) {
    HWND target = NULL;
    EXPECT_EQ(ParseCommandLine(line, &target), smPreview) << line;
    EXPECT_EQ(target, child) << line;
  }
  HWND target = NULL;
  EXPECT_EQ(ParseCommandLine("tesra.scr /p sCrPrEv", &target), smPreview);
  EXPECT_EQ(target, nullptr);
}

// Random and adversarial lines: long, binary, huge numbers, stray quotes and
// colons. The parser must always give one of the modes and never read past
// the end of the line (the sanitizer build checks that).
TEST_F(CommandLineTest, SurvivesRandomLines) {
  // The fixed seed gives the same lines on every run, so a failure can be repeated.
  std::mt19937 random(20261222);
  // Fragments of valid forms, so that many lines get past the first checks of the parser.
  const std::string pieces[] = {"/",        "-", "\"",      ":",       " ",
                                "p",        "P", "l",       "s",       "c",
                                "a",        "x", "scrprev", "SCRPREV", "99999999999999999999",
                                "-",        "0", "\t",      "\xff",    "\x01",
                                "tesra.scr"};
  for (int run = 0; run < 20000; ++run) {
    std::string line;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      // One step in three adds a raw byte from 1 to 255. Zero is left out because it would end the
      // line early in c_str().
      if (random() % 3 == 0)
        line += static_cast<char>(1 + random() % 255);
      else
        line += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    }
    // Twenty of the 20000 runs, the first among them, get a tail of 100000 characters.
    if (run % 1000 == 0) line.append(100000, static_cast<char>('0' + run % 10));
    HWND target = NULL;
    const int mode = ParseCommandLine(line.c_str(), &target);
    // The two bounds cover every mode only while smNone is the lowest value and smSaver the
    // highest.
    ASSERT_GE(mode, smNone) << line;
    ASSERT_LE(mode, smSaver) << line;
  }
}

}  // namespace
}  // namespace tesra_test
