// PostScript line output: the exact text of each operation, the file's life
// cycle, and Ghostscript as the real reader of the closed files.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestUser.h"
#include "view3d/Context.h"

namespace view3d {
namespace {

const std::string kHeader = "%!PS-Adobe-2.0\n0.5 setlinewidth\n";

// One scratch folder for the whole run, removed at the end.
class ScratchFolder : public ::testing::Environment {
 public:
  const std::string& Path() {
    if (path_.empty()) {
      std::string pattern = ::testing::TempDir() + "view3d_ps_XXXXXX";
      if (mkdtemp(&pattern[0])) path_ = pattern;
    }
    return path_;
  }
  void TearDown() override {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }

 private:
  std::string path_;
};

ScratchFolder* const scratch =
    static_cast<ScratchFolder*>(::testing::AddGlobalTestEnvironment(new ScratchFolder));

std::string TempPath(const std::string& name) {
  return scratch->Path() + "/" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

bool GsAvailable() {
  return std::system("command -v gs >/dev/null 2>&1") == 0;
}

// Renders a PostScript file with Ghostscript; returns "" on success, else
// what went wrong (exit status and everything gs printed).
std::string RenderWithGs(const std::string& ps, const std::string& device, const std::string& out) {
  const std::string log = out + ".log";
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device +
                          " -r72 '-sOutputFile=" + out + "' '" + ps + "' >'" + log + "' 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string said = ReadFile(log);
  if (status != 0 || !said.empty() || !FileExists(out))
    return "gs status " + std::to_string(status) + ": " + said;
  return "";
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows from the top of the page
  const unsigned char* At(int x, int row) const { return &rgb[3 * (size_t(row) * width + x)]; }
};

// Reads a binary PPM ("P6") as written by Ghostscript's ppmraw device, whose
// header may carry comment lines.
bool ReadPpm(const std::string& path, Image& img) {
  std::ifstream in(path, std::ios::binary);
  const auto token = [&in] {
    std::string t;
    while (in >> t && t[0] == '#') std::getline(in, t);
    return t;
  };
  const std::string magic = token();
  img.width = std::atoi(token().c_str());
  img.height = std::atoi(token().c_str());
  const int maxval = std::atoi(token().c_str());
  in.get();  // the single blank after the header
  if (!in || magic != "P6" || maxval != 255 || img.width <= 0 || img.height <= 0) return false;
  img.rgb.resize(size_t(img.width) * img.height * 3);
  in.read(reinterpret_cast<char*>(img.rgb.data()), std::streamsize(img.rgb.size()));
  return bool(in);
}

// A drawing written through a context, and the exact text of the file.
struct Scene {
  const char* name;
  std::function<void(Context&, const std::string& path)> draw;
  std::string text;
};

void PrintTo(const Scene& s, std::ostream* os) {
  *os << s.name;
}

// Viewport (0, 0)–(100, 100) with the default camera: a world point (x, y, 0)
// lies at eye (x, y, −1) and on the page at (50 + 50x, 50 + 50y).
void Page100(Context& c) {
  c.SetViewport(0, 0, 100, 100);
}

const Scene kScenes[] = {
    {"MoveToLineTo",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.MoveTo(Point3(0, 0, 0));
       c.LineTo(Point3(0.5, 0, 0));
       c.Close();
     },
     kHeader + "50 50 moveto 75 50 lineto stroke\nshowpage\n"},
    {"FromBehindTheEye",
     [](Context& c, const std::string& path) {
       c.Open(path.c_str());
       c.MoveTo(Point3(0, 0, 2));  // behind the eye: nothing written
       c.LineTo(Point3(0, 0, 0));  // starts on the near plane, eye z = −0.1
       c.Close();
     },
     kHeader + "0.50000000 0.50000000 moveto 0.5 0.5 lineto stroke\nshowpage\n"},
    {"LeavesAndReenters",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.MoveTo(Point3(0, 0, 0));
       c.LineTo(Point3(2, 0, 0));    // ends at the right edge
       c.LineTo(Point3(0, 0.5, 0));  // re-enters at (1, 0.25)
       c.Close();
     },
     kHeader + "50 50 moveto 100 50 lineto 100.00000000 62.50000000 moveto 50 75 lineto " +
         "stroke\nshowpage\n"},
    {"TouchesTheEdgeFromOutside",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.MoveTo(Point3(0, 0, 0));
       c.LineTo(Point3(2, 0, 0));    // leaves at (1, 0)
       c.LineTo(Point3(1, 0.5, 0));  // comes back to a single point of the edge
       c.LineTo(Point3(0, 0.5, 0));  // and goes on inside from there
       c.Close();
     },
     // The touch draws nothing; the next line starts with a moveto where it
     // really starts, not a lineto from the exit point.
     kHeader + "50 50 moveto 100 50 lineto 100.00000000 75.00000000 moveto 50 75 lineto " +
         "stroke\nshowpage\n"},
    {"StartsOnTheEdgeAndLeaves",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.MoveTo(Point3(1, 0, 0));  // on the right edge: visible
       c.LineTo(Point3(2, 0, 0));  // the visible part is that one point
       c.LineTo(Point3(1, 0.5, 0));
       c.LineTo(Point3(0, 0.5, 0));
       c.Close();
     },
     kHeader + "100 50 moveto 100 50 lineto 100.00000000 75.00000000 moveto 50 75 lineto " +
         "stroke\nshowpage\n"},
    {"TwoMovesInARow",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.MoveTo(Point3(0, 0, 0));
       c.MoveTo(Point3(0.5, 0, 0));  // no stroke for a lone moveto
       c.LineTo(Point3(0.5, 0.5, 0));
       c.Close();
     },
     kHeader + "50 50 moveto 75 50 moveto 75 75 lineto stroke\nshowpage\n"},
    {"MoveAfterALineStrokes",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.MoveTo(Point3(-0.5, -0.5, 0));
       c.LineTo(Point3(0.5, -0.5, 0));
       c.LineTo(Point3(0.5, 0.5, 0));
       c.MoveTo(Point3(-0.5, 0.5, 0));
       c.LineTo(Point3(-0.5, 0, 0));
       c.Close();
     },
     kHeader + "25 25 moveto 75 25 lineto 75 75 lineto stroke\n25 75 moveto 25 50 lineto " +
         "stroke\nshowpage\n"},
    {"ColoursAndStrokes",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.SetRgb(1, 0.5, 0.123456);
       c.MoveTo(Point3(0, 0, 0));
       c.LineTo(Point3(0, 0.5, 0));
       c.Stroke();
       c.Stroke();  // nothing pending: nothing written
       c.SetRgb(0, 0, 1);
       c.LineTo(Point3(0.5, 0.5, 0));  // a new path needs its moveto
       c.Close();
     },
     kHeader + "1 0.5 0.12346 setrgbcolor 50 50 moveto 50 75 lineto stroke\n" +
         "0 0 1 setrgbcolor 50.00000000 75.00000000 moveto 75 75 lineto stroke\nshowpage\n"},
    {"MoveBeforeOpen",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.MoveTo(Point3(-0.5, 0, 0));  // no file yet: the point is still recorded
       c.Open(path.c_str());
       c.LineTo(Point3(0.5, 0, 0));
       c.Close();
     },
     kHeader + "25.00000000 50.00000000 moveto 75 50 lineto stroke\nshowpage\n"},
    {"InitFinishesTheFile",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open(path.c_str());
       c.MoveTo(Point3(0, 0, 0));
       c.LineTo(Point3(-0.5, 0, 0));
       c.Init();
       EXPECT_EQ(nullptr, c.psFile);
     },
     kHeader + "50 50 moveto 25 50 lineto stroke\nshowpage\n"},
    {"DestructorFinishesTheFile",
     [](Context&, const std::string& path) {
       Context local;
       Page100(local);
       local.Open(path.c_str());
       local.MoveTo(Point3(0, -0.5, 0));
       local.LineTo(Point3(0, 0.5, 0));
     },
     kHeader + "50 25 moveto 50 75 lineto stroke\nshowpage\n"},
    {"ReopenedFile",
     [](Context& c, const std::string& path) {
       Page100(c);
       c.Open((path + ".unfinished").c_str());
       c.MoveTo(Point3(0, 0, 0));
       c.LineTo(Point3(0.5, 0, 0));
       c.Open(path.c_str());  // the path pending in the first file is not continued here
       c.LineTo(Point3(0.5, 0.5, 0));
       c.Close();
     },
     kHeader + "75.00000000 50.00000000 moveto 75 75 lineto stroke\nshowpage\n"},
};

class PostScriptSceneTest : public ::testing::TestWithParam<Scene> {
 protected:
  std::string Draw() {
    const std::string path = TempPath(std::string(GetParam().name) + ".ps");
    Context c;
    GetParam().draw(c, path);
    return path;
  }
};

TEST_P(PostScriptSceneTest, WritesExactText) {
  EXPECT_EQ(GetParam().text, ReadFile(Draw()));
}

TEST_P(PostScriptSceneTest, GhostscriptRendersItWithoutError) {
  if (!GsAvailable()) TESRA_CANNOT_RUN("gs is not on PATH (scripts/setup.sh installs ghostscript)");
  const std::string ps = Draw();
  EXPECT_EQ("", RenderWithGs(ps, "png16m", ps + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, PostScriptSceneTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

TEST(PostScriptTest, ReopeningLeavesTheFirstFileUnfinished) {
  const std::string path = TempPath("reopen.ps");
  Context c;
  Page100(c);
  ASSERT_NE(nullptr, c.Open((path + ".first").c_str()));
  c.MoveTo(Point3(0, 0, 0));
  c.LineTo(Point3(0.5, 0, 0));
  ASSERT_NE(nullptr, c.Open(path.c_str()));
  c.Close();
  EXPECT_EQ(kHeader + "50 50 moveto 75 50 lineto ", ReadFile(path + ".first"));
  EXPECT_EQ(kHeader + "showpage\n", ReadFile(path));  // nothing drawn: text only
}

TEST(PostScriptTest, WithoutAFileEveryCallIsHarmless) {
  Context c;
  c.Close();
  c.Close();
  c.Stroke();
  c.SetRgb(1, 0, 0);
  c.MoveTo(Point3(0, 0, 0));
  c.LineTo(Point3(0.5, 0, 0));
  EXPECT_EQ(nullptr, c.psFile);
  EXPECT_EQ(0, c.pathLen);
  // LineTo records its point without a file, too.
  EXPECT_EQ(Point3(0.5, 0, -1), c.curPoint);
}

TEST(PostScriptTest, FileThatCannotBeCreatedLeavesTheContextClosed) {
  const std::string bad = TempPath("no such folder/out.ps");
  Context c;
  EXPECT_EQ(nullptr, c.Open(bad.c_str()));
  EXPECT_EQ(nullptr, c.psFile);
  c.SetRgb(1, 0, 0);
  c.MoveTo(Point3(0, 0, 0));
  c.LineTo(Point3(0.5, 0, 0));
  c.Stroke();
  c.Close();
  c.Close();
  EXPECT_EQ(0, c.pathLen);
  EXPECT_FALSE(FileExists(bad));

  // An open file is closed (unfinished) before a failing Open.
  const std::string good = TempPath("before-failure.ps");
  ASSERT_NE(nullptr, c.Open(good.c_str()));
  EXPECT_EQ(nullptr, c.Open(bad.c_str()));
  EXPECT_EQ(nullptr, c.psFile);
  EXPECT_EQ(nullptr, c.Open(nullptr));
  c.Close();
  EXPECT_EQ(kHeader, ReadFile(good));
}

TEST(PostScriptTest, CloseTwiceWritesOneShowpage) {
  const std::string path = TempPath("close-twice.ps");
  Context c;
  c.Open(path.c_str());
  c.Close();
  c.Close();
  c.SetRgb(0, 1, 0);
  EXPECT_EQ(kHeader + "showpage\n", ReadFile(path));
}

TEST(PostScriptTest, PointsThatCannotBeProjectedAreNotWritten) {
  const std::string path = TempPath("nonfinite.ps");
  Context c;
  Page100(c);
  c.Open(path.c_str());
  c.MoveTo(Point3(std::nan(""), 0, 0));
  c.LineTo(Point3(0, 0, 0));  // from a point that has no position: nothing to draw
  c.LineTo(Point3(INFINITY, 0, 0));
  c.LineTo(Point3(0.5, 0, 0));
  c.Close();
  const std::string text = ReadFile(path);
  EXPECT_EQ(std::string::npos, text.find("nan")) << text;
  EXPECT_EQ(std::string::npos, text.find("inf")) << text;
  EXPECT_EQ(kHeader + "showpage\n", text);
}

// Ink where the drawing is and nowhere else: a red line clipped at the
// window's right edge and a green one fully inside.
TEST(PostScriptTest, RenderedPageHasInkOnlyWhereTheLinesAre) {
  if (!GsAvailable()) TESRA_CANNOT_RUN("gs is not on PATH (scripts/setup.sh installs ghostscript)");
  const std::string ps = TempPath("ink.ps");
  {
    Context c;
    c.SetViewport(100, 100, 300, 300);  // world (x, y, 0) at page (200 + 100x, 200 + 100y)
    ASSERT_NE(nullptr, c.Open(ps.c_str()));
    c.SetRgb(1, 0, 0);
    c.MoveTo(Point3(-0.5, 0, 0));
    c.LineTo(Point3(3, 0, 0));  // visible from x = 150 to the edge at 300
    c.Stroke();
    c.SetRgb(0, 1, 0);
    c.MoveTo(Point3(0, -0.5, 0));
    c.LineTo(Point3(0, 0.5, 0));  // x = 200, y from 150 to 250
    c.Close();
  }
  const std::string ppm = ps + ".ppm";
  ASSERT_EQ("", RenderWithGs(ps, "ppmraw", ppm));
  Image img;
  ASSERT_TRUE(ReadPpm(ppm, img));
  const auto row = [&](double y) { return img.height - 1 - static_cast<int>(y); };
  const auto isWhite = [](const unsigned char* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  };
  const auto isRed = [](const unsigned char* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
  const auto isGreen = [](const unsigned char* p) { return p[0] < 60 && p[1] > 200 && p[2] < 60; };
  // Does any pixel within a pixel of (x, y) pass the test?
  const auto near = [&](double x, double y, const std::function<bool(const unsigned char*)>& test) {
    for (int dr = -1; dr <= 1; ++dr)
      for (int dx = -1; dx <= 1; ++dx)
        if (test(img.At(int(x) + dx, row(y) + dr))) return true;
    return false;
  };
  for (double x = 152; x <= 298; x += 4) EXPECT_TRUE(near(x, 200, isRed)) << "red at x " << x;
  for (double y = 152; y <= 248; y += 4) EXPECT_TRUE(near(200, y, isGreen)) << "green at y " << y;
  // Nothing outside the two lines' neighbourhoods: in particular nothing
  // beyond the window edge, where the red line was clipped.
  int stray = 0;
  for (int r = 0; r < img.height; ++r)
    for (int x = 0; x < img.width; ++x) {
      const double y = img.height - 1 - r;
      const bool onRed = std::abs(y - 200) <= 2 && x >= 148 && x <= 302;
      const bool onGreen = std::abs(x - 200) <= 2 && y >= 148 && y <= 252;
      if (!onRed && !onGreen && !isWhite(img.At(x, r))) ++stray;
    }
  EXPECT_EQ(0, stray);
}

}  // namespace
}  // namespace view3d
