// tesra-render end to end: PNG frames and the PostScript wire frame.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Image.h"

namespace {

// Runs the renderer through the shell as a separate process and judges it by its exit status and
// the files it leaves. RunTool serves the tests that write to prefixes under kDir and the one that
// expects refusals, while RunIn starts the tool inside an emptied folder and returns the names it
// finds there afterwards. Frames are read back and checked by size and by counts of coloured
// pixels, not against stored pictures.
const std::string kTool = TESRA_RENDER_TOOL;
const std::string kDir = TESRA_RENDER_TOOL_OUT;

// args is pasted in unquoted so that the shell splits it into words, which is why callers quote
// their own paths. A wait status that is not a normal exit becomes -1, a value that no test here
// expects.
int RunTool(const std::string& args) {
  const std::string command = "'" + kTool + "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TesraRender, WritesTheChosenFramesAndThePostScriptWireFrame) {
  std::system(("mkdir -p '" + kDir + "'").c_str());
  const std::string prefix = kDir + "/wire";
  ASSERT_EQ(RunTool("--preview --mode wire --frames 1,3 --seed 5 --out '" + prefix + "' --ps '" +
                    prefix + ".ps'"),
            0);
  platform::Image first, third;
  ASSERT_TRUE(platform::ReadPng(prefix + "-00001.png", &first));
  ASSERT_TRUE(platform::ReadPng(prefix + "-00003.png", &third));
  EXPECT_EQ(first.width, 152);
  EXPECT_EQ(first.height, 112);
  EXPECT_GT(third.Count(RGB(255, 255, 255)), 0);
  EXPECT_GT(third.Count(RGB(255, 0, 0)), 0);
  std::ifstream missing(prefix + "-00002.png");
  EXPECT_FALSE(missing.good());

  const std::string ps = Read(prefix + ".ps");
  EXPECT_EQ(ps.rfind("%!PS-Adobe-2.0\n", 0), 0u);
  EXPECT_NE(ps.find("1 1 1 setrgbcolor"), std::string::npos);  // the visible rim
  EXPECT_NE(ps.find("1 0 0 setrgbcolor"), std::string::npos);  // the back edges
  EXPECT_NE(ps.find(" lineto "), std::string::npos);
  EXPECT_NE(ps.find("showpage\n"), std::string::npos);
}

TEST(TesraRender, OpaqueSimplexFrames) {
  const std::string prefix = kDir + "/opaque";
  std::system(("mkdir -p '" + kDir + "'").c_str());
  ASSERT_EQ(RunTool("--size 320x200 --shape simplex --mode opaque --turn3d off --count 2 --out '" +
                    prefix + "'"),
            0);
  platform::Image image;
  ASSERT_TRUE(platform::ReadPng(prefix + "-00002.png", &image));
  EXPECT_EQ(image.width, 320);
  // Black on all 64000 pixels would mean an empty picture; a single pixel of another colour is
  // enough to pass.
  EXPECT_LT(image.Count(RGB(0, 0, 0)), 320 * 200);
}

TEST(TesraRender, DrawsEveryShapeByName) {
  std::system(("mkdir -p '" + kDir + "'").c_str());
  for (const char* shape : {"simplex", "cube", "16-cell", "24-cell", "120-cell", "600-cell"}) {
    // The shape is part of the file name, as in cube-00001.png, so one shape's frame cannot stand
    // in for another's.
    const std::string prefix = kDir + "/" + shape;
    ASSERT_EQ(RunTool(std::string("--size 160x120 --mode opaque --count 1 --shape ") + shape +
                      " --out '" + prefix + "'"),
              0)
        << shape;
    platform::Image image;
    ASSERT_TRUE(platform::ReadPng(prefix + "-00001.png", &image)) << shape;
    EXPECT_LT(image.Count(RGB(0, 0, 0)), 160 * 120) << shape;
  }
}

// The virtual screen of a layout with a monitor left of the primary: one
// picture on each monitor, nothing in the corner that no monitor covers.
TEST(TesraRender, MonitorLayoutRendersTheVirtualScreen) {
  const std::string prefix = kDir + "/monitors";
  std::system(("mkdir -p '" + kDir + "'").c_str());
  ASSERT_EQ(
      RunTool("--monitors 640x480+0+0,320x240-320+240@192 --turn3d off --out '" + prefix + "'"), 0);
  platform::Image image;
  ASSERT_TRUE(platform::ReadPng(prefix + "-00001.png", &image));
  // The monitors span x from -320 to 640 and y from 0 to 480, hence 960 by 480. Image x is screen
  // x plus 320, which puts the left monitor at columns 0 to 319, rows 240 to 479.
  EXPECT_EQ(image.width, 960);
  EXPECT_EQ(image.height, 480);
  int left = 0, right = 0, corner = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == RGB(0, 0, 0)) continue;
      // The corner has to be tested first, since the next branch looks at x alone.
      if (x < 320 && y < 240)
        ++corner;
      else if (x < 320)
        ++left;
      else
        ++right;
    }
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_EQ(corner, 0);
}

// What a run writes into a folder of its own, as the names it leaves there.
std::set<std::string> RunIn(const std::string& dir, const std::string& args,
                            const char* folder = nullptr) {
  // Emptied first, so that files of an earlier run are not counted as this one's.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (folder) std::filesystem::create_directories(dir + "/" + folder);
  // Relative output names land in dir because of the cd, so the tool's own path must still resolve
  // from there.
  const std::string command = "cd '" + dir + "' && '" + kTool + "' " + args + " >/dev/null 2>&1";
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_EQ(std::system(command.c_str()), 0) << args;
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      names.insert(std::filesystem::relative(entry.path(), dir).string());
  return names;
}

TEST(TesraRender, WritesOnlyTheFilesAskedFor) {
  const std::string dir = kDir + "/asked";
  using Names = std::set<std::string>;
  // The PostScript alone: no frame lands in the current folder.
  EXPECT_EQ(RunIn(dir, "--preview --seed 3 --ps wire.ps"), Names{"wire.ps"});
  EXPECT_EQ(RunIn(dir, "--preview -ps=wire.ps --frames 2"), (Names{"frame-00002.png", "wire.ps"}));
  // A prefix that names a folder puts frame-NNNNN.png in it.
  EXPECT_EQ(RunIn(dir, "--preview --count 2 --out shots/", "shots"),
            (Names{"shots/frame-00001.png", "shots/frame-00002.png"}));
  EXPECT_EQ(RunIn(dir, "-preview -out more", "more"), Names{"more/frame-00001.png"});
  // No folder is called more-, so it is a plain prefix and keeps its own dash before the one that
  // precedes the frame number.
  EXPECT_EQ(RunIn(dir, "--preview --out more-"), Names{"more--00001.png"});
}

TEST(TesraRender, RejectsBadArguments) {
  for (const char* args : {"--size 0x10", "--size 10", "--shape sphere", "--shape 9-cell",
                           "--frames 0", "--count", "--step -1", "--bogus 1", "frames", "--speed 3",
                           "--preview=1", "--ps=", "--monitors 640x480", "--monitors 640x480+0+0,",
                           "--monitors 0x480+0+0", "--monitors 640x480+0+0@0",
                           "--monitors 640x480+0+0x", "--monitors 16000x10+0+0,10x10+17000+0"}) {
    // Exactly 2 is required, so a crash does not count as a refusal. The last layout has two small
    // monitors that together span 17010 columns.
    EXPECT_EQ(RunTool(args), 2) << args;
  }
}

}  // namespace
