// Frames painted on the headless back end: pen and cell colours, the erase
// rectangle, untouched windows, and the two failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/Image.h"
#include "platform/headless/Headless.h"
#include "polytope/PComplex.h"
#include "render/Classify.h"
#include "render/Options.h"
#include "render/Paint.h"
#include "render/Entry.h"
#include "render/Scene.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/Child.h"

namespace {

using tesra_test::RenderFixture;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kDarkBlue = RGB(0, 0, 180);
const COLORREF kPaleYellow = RGB(200, 200, 160);
const COLORREF kBlack = RGB(0, 0, 0);

struct Picture {
  std::map<COLORREF, int> colours;           // pixel count of each colour but black
  RECT bounds = {1 << 30, 1 << 30, -1, -1};  // of the pixels that are not black
};

Picture Look(HWND window) {
  platform::Image image;
  EXPECT_TRUE(platform::CaptureWindow(window, &image));
  Picture p;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const COLORREF c = image.At(x, y);
      if (c == kBlack) continue;
      ++p.colours[c];
      p.bounds.left = std::min<LONG>(p.bounds.left, x);
      p.bounds.top = std::min<LONG>(p.bounds.top, y);
      p.bounds.right = std::max<LONG>(p.bounds.right, x);
      p.bounds.bottom = std::max<LONG>(p.bounds.bottom, y);
    }
  }
  return p;
}

// The pen colours the classification chose for this frame.
std::set<COLORREF> PenColours() {
  std::set<COLORREF> used;
  for (HPEN pen : render::EdgePen) {
    if (pen == render::PenVisible) used.insert(kWhite);
    if (pen == render::PenHidden) used.insert(kDarkBlue);
    if (pen == render::PenFront) used.insert(kPaleYellow);
    if (pen == render::PenBack) used.insert(kRed);
  }
  return used;
}

// The brush colour of every visible rim face this frame.
std::set<COLORREF> FaceColours() {
  std::set<COLORREF> expected;
  const polytope::FaceList& faces = render::Polytope.faceLists[2];
  const polytope::FaceList& cells = render::Polytope.faceLists[3];
  for (int c = 0; c < cells.count; ++c) {
    if (!render::CellFront[c]) continue;
    for (int k = 0; k < cells.faces[c].count; ++k) {
      if (!render::FaceVisible[faces.IndexOf(cells.faces[c].facets[k].face)]) continue;
      const double i = render::Intensity(render::Cos(render::Projected3, c, k, render::Light));
      expected.insert(RGB(static_cast<int>(i * render::CellRed[c]),
                          static_cast<int>(i * render::CellGreen[c]),
                          static_cast<int>(i * render::CellBlue[c])));
    }
  }
  return expected;
}

// Everything drawn lies in the rectangle the next frame erases: the points
// recorded in Erc and the one pixel that wide pens reach beyond them.
void ExpectInsideErase(const Picture& p) {
  EXPECT_GE(p.bounds.left, render::Erc.left - 1);
  EXPECT_GE(p.bounds.top, render::Erc.top - 1);
  EXPECT_LE(p.bounds.right, render::Erc.right + 1);
  EXPECT_LE(p.bounds.bottom, render::Erc.bottom + 1);
}

struct Size {
  int width, height;
  bool preview;
};
const Size kSizes[] = {{1920, 1080, false}, {152, 112, true}};

class Painting : public RenderFixture {};

TEST_F(Painting, WireFrameShowsThePenColoursOfItsEdges) {
  for (bool cube : {true, false}) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE(std::string(cube ? "tesseract " : "simplex ") + std::to_string(size.width));
      TearDown();
      SetUp();
      render::Cube = cube;
      render::Opaque = false;
      FirstFrame(size.width, size.height, size.preview);
      for (int i = 0; i < 40; ++i) Frame();
      const Picture p = Look(window_);
      const std::set<COLORREF> pens = PenColours();
      // The first plane, through x and w, never has three cells in front,
      // and only then do edges lie inside the front cells.
      EXPECT_EQ(pens.count(kPaleYellow), 0u);
      EXPECT_EQ(pens.count(kWhite), 1u);
      for (COLORREF pen : pens) EXPECT_GT(p.colours.count(pen), 0u) << std::hex << pen;
      for (const auto& [colour, count] : p.colours) {
        EXPECT_EQ(pens.count(colour), 1u) << "stray colour " << std::hex << colour;
      }
      ExpectInsideErase(p);
    }
  }
}

// The four shapes beside the 4-cube and the 4-simplex, in both modes, at the
// full screen and in the preview: pen colours only in the wire frame, the
// shaded colours of the visible rim faces only with opaque faces.
TEST_F(Painting, OtherShapesShowOnlyTheirPenOrFaceColours) {
  const render::Shape shapes[] = {render::Shape::Cell16, render::Shape::Cell24,
                                  render::Shape::Cell120, render::Shape::Cell600};
  for (render::Shape shape : shapes) {
    for (bool opaque : {false, true}) {
      for (const Size& size : kSizes) {
        SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) +
                     (opaque ? " opaque " : " wire ") + std::to_string(size.width));
        TearDown();
        SetUp();
        render::Cube = false;
        render::ShapeOption = shape;
        render::Opaque = opaque;
        FirstFrame(size.width, size.height, size.preview);
        for (int i = 0; i < 60; ++i) Frame();
        const Picture p = Look(window_);
        const std::set<COLORREF> expected = opaque ? FaceColours() : PenColours();
        ASSERT_FALSE(expected.empty());
        for (const auto& [colour, count] : p.colours) {
          EXPECT_EQ(expected.count(colour), 1u) << "stray colour " << std::hex << colour;
        }
        if (opaque) {
          EXPECT_GE(p.colours.size() * 2, expected.size());
        } else {
          for (COLORREF pen : expected) EXPECT_GT(p.colours.count(pen), 0u) << std::hex << pen;
        }
        ExpectInsideErase(p);
      }
    }
  }
}

TEST_F(Painting, PaleYellowEdgesOnlyWithThreeCellsInFront) {
  render::Opaque = false;
  FirstFrame(152, 112);
  // A whole turn in the first plane, through x and w, never has more than
  // two cells in front, so no edge lies inside the front cells.
  for (int i = 0; i < 720; ++i) {
    Frame();
    int front = 0;
    for (bool f : render::CellFront) front += f;
    ASSERT_LE(front, 2) << "at " << render::iTheta;
    ASSERT_EQ(PenColours().count(kPaleYellow), 0u) << "at " << render::iTheta;
  }
  // A plane through the diagonal (1, 1, 1, 0) and w: at 45 degrees the 4-D
  // eye sees the cells x = 1, y = 1, z = 1 and w = 1 at once.
  render::Plane4U[0] = render::Plane4U[1] = render::Plane4U[2] = 1;
  render::Plane4U[3] = 0;
  render::iTheta = 44.5;
  Frame();
  int front = 0;
  for (bool f : render::CellFront) front += f;
  EXPECT_GE(front, 3);
  const Picture p = Look(window_);
  EXPECT_GT(p.colours.count(kPaleYellow), 0u);
  EXPECT_GT(p.colours.count(kWhite), 0u);
}

TEST_F(Painting, OpaqueFacesAreFilledWithTheShadedCellColours) {
  for (bool cube : {true, false}) {
    for (const Size& size : kSizes) {
      SCOPED_TRACE(std::string(cube ? "tesseract " : "simplex ") + std::to_string(size.width));
      TearDown();
      SetUp();
      render::Cube = cube;
      FirstFrame(size.width, size.height, size.preview);
      for (int i = 0; i < 200; ++i) Frame();
      const Picture p = Look(window_);
      const std::set<COLORREF> expected = FaceColours();
      ASSERT_FALSE(expected.empty());
      for (const auto& [colour, count] : p.colours) {
        EXPECT_EQ(expected.count(colour), 1u) << "stray colour " << std::hex << colour;
      }
      // A face seen nearly edge-on may cover no pixel; most do.
      EXPECT_GE(p.colours.size() * 2, expected.size());
      ExpectInsideErase(p);
    }
  }
}

TEST_F(Painting, StartPositionShowsThreeGreyShadesOfTheNearCell) {
  FirstFrame(400, 300);
  render::Rot4 = 1;
  render::ViewContext.from = view3d::Point3(2, 3, 5);
  render::ViewContext.Set();
  render::Turn4 = false;
  render::Rotate3D = false;
  render::Redraw = true;
  Frame();
  const Picture p = Look(window_);
  EXPECT_EQ(p.colours.size(), 3u);
  for (const auto& [colour, count] : p.colours) {
    // The cell w = 1 has the factors (0.9, 0.9, 0.9): equal channels.
    EXPECT_EQ(GetRValue(colour), GetGValue(colour));
    EXPECT_EQ(GetGValue(colour), GetBValue(colour));
    EXPECT_GE(GetRValue(colour), static_cast<int>(64 * 0.9));
  }
}

TEST_F(Painting, NoTrailsAfterManyFramesOfMotion) {
  render::Opaque = false;
  FirstFrame(300, 200);
  for (int i = 0; i < 300; ++i) {
    Frame();
    if (i % 50 == 0) render::Opaque = !render::Opaque;
  }
  ExpectInsideErase(Look(window_));
}

TEST_F(Painting, AFrameWithNothingMovedLeavesTheWindowUntouched) {
  FirstFrame(200, 150);
  render::Turn4 = false;
  render::Rotate3D = false;
  const HDC dc = GetDC(window_);
  SetPixel(dc, 3, 3, RGB(1, 2, 3));
  ReleaseDC(window_, dc);
  render::Opaque = false;  // key O alone shows nothing until a rotation resumes
  Frame();
  platform::Image image;
  ASSERT_TRUE(platform::CaptureWindow(window_, &image));
  EXPECT_EQ(image.At(3, 3), RGB(1, 2, 3));
  EXPECT_FALSE(render::Redraw);
  // The classification still ran: the wire-frame pens are chosen.
  EXPECT_NE(render::EdgePen[0], nullptr);
}

TEST(UpdateErc, GrowsFromEmptyToHoldEveryPoint) {
  render::ClientRect = {0, 0, 100, 80};
  render::Erc = {100, 80, 0, 0};  // the empty reset state
  render::UpdateErc(10, 20);
  EXPECT_EQ(render::Erc.left, 10);
  EXPECT_EQ(render::Erc.right, 10);
  EXPECT_EQ(render::Erc.top, 20);
  EXPECT_EQ(render::Erc.bottom, 20);
  render::UpdateErc(5, 30);
  render::UpdateErc(40, 2);
  EXPECT_EQ(render::Erc.left, 5);
  EXPECT_EQ(render::Erc.right, 40);
  EXPECT_EQ(render::Erc.top, 2);
  EXPECT_EQ(render::Erc.bottom, 30);
}

TEST(ScreenPoint, TurnsDeviceYOverWithinTheClientArea) {
  render::ClientRect = {0, 0, 640, 480};
  EXPECT_EQ(render::ScreenPoint(polytope::Vertex(10, 0)).y, 480);
  EXPECT_EQ(render::ScreenPoint(polytope::Vertex(10, 480)).y, 0);
  EXPECT_EQ(render::ScreenPoint(polytope::Vertex(10, 100)).x, 10);
  // Far outside, the point is clamped rather than overflowing.
  EXPECT_LT(render::ScreenPoint(polytope::Vertex(-1e300, 0)).x, -1000000);
}

// A 2-complex with one face over four device points; edges lists the end
// points of the face's edges in facet order.
struct FlatFace {
  polytope::PComplex p{2};
  FlatFace(std::initializer_list<std::pair<int, int>> edges) {
    p.faceLists[0].ReSize(4);
    p.vertices = new polytope::Vertex[4]{{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    for (int v = 0; v < 4; ++v) p.faceLists[0].faces[v] = v;
    const int n = static_cast<int>(edges.size());
    p.faceLists[1].ReSize(n);
    p.faceLists[2].ReSize(1);
    polytope::Face& face = p.faceLists[2].faces[0];
    face.ReSize(n);
    int i = 0;
    for (const auto& [a, b] : edges) {
      polytope::Face& edge = p.faceLists[1].faces[i];
      edge.ReSize(2);
      edge.facets[0] = polytope::Facet(&p.faceLists[0].faces[a], -1);
      edge.facets[1] = polytope::Facet(&p.faceLists[0].faces[b], 1);
      edge.base = a;
      face.facets[i] = polytope::Facet(&edge, 1);
      ++i;
    }
  }
};

class DrawFaceTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    window_ = tesra_test::MakeRenderWindow(64, 64);
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(GetDC(window_), 64, 64);
    SelectObject(dc_, bitmap_);
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    SelectObject(dc_, GetStockObject(NULL_PEN));
    render::ClientRect = {0, 0, 64, 64};
    render::Erc = {64, 64, 0, 0};
  }
  int WhitePixels() {
    platform::Image image;
    EXPECT_TRUE(platform::CaptureBitmap(bitmap_, &image));
    return image.Count(kWhite);
  }
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
};

TEST_F(DrawFaceTest, EdgesInAnyOrderChainIntoThePolygon) {
  // The edges of the square listed out of order and in both directions.
  FlatFace square({{0, 1}, {3, 2}, {3, 0}, {1, 2}});
  render::DrawFace(dc_, square.p, 0);
  EXPECT_GT(WhitePixels(), 30 * 30);
  EXPECT_EQ(render::Erc.left, 10);
  EXPECT_EQ(render::Erc.right, 50);
  EXPECT_EQ(render::Erc.top, 64 - 50);
  EXPECT_EQ(render::Erc.bottom, 64 - 10);
  EXPECT_TRUE(platform::headless::Beeps().empty());

  FlatFace triangle({{0, 1}, {1, 2}, {2, 0}});
  render::DrawFace(dc_, triangle.p, 0);
  EXPECT_TRUE(platform::headless::Beeps().empty());
}

TEST_F(DrawFaceTest, EdgesThatDoNotChainEndTheLoopWithTheErrorBeep) {
  FlatFace broken({{0, 1}, {2, 3}, {2, 3}, {0, 1}});
  render::DrawFace(dc_, broken.p, 0);
  EXPECT_EQ(WhitePixels(), 0);
  ASSERT_EQ(platform::headless::Beeps().size(), 1u);
  EXPECT_EQ(platform::headless::Beeps()[0].type, static_cast<UINT>(MB_ICONERROR));
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);  // the quit message
}

TEST(MemoryDC, FailureShowsTheMessageAndEndsTheProcess) {
  const tesra_test::ChildResult r = tesra_test::RunInChild([] {
    platform::headless::Use();
    tesra_test::ResetRenderOptions();
    platform::headless::FailCreateCompatibleDC(true);
    const HWND window = tesra_test::MakeRenderWindow(100, 100);
    std::atexit([] {
      for (const auto& box : platform::headless::MessageBoxes()) {
        std::printf("box [%s] [%s] type %u desktop %d\n", box.text.c_str(), box.caption.c_str(),
                    box.type, box.owner == GetDesktopWindow());
      }
    });
    render::DrawIt(window);
    std::printf("returned\n");
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "box [Cannot create mdc] [Error] type 0 desktop 1\n");
}

}  // namespace
