#include "tests/render/RenderFixture.h"

#include "platform/headless/Headless.h"
#include "render/Options.h"
#include "render/Entry.h"
#include "render/Scene.h"

namespace tesra_test {

void ResetRenderOptions() {
  render::ResetOptions();
  render::FixedStart();
  // The host sets its default speed before the first frame.
  render::dTheta4 = 0.5;
}

HWND MakeRenderWindow(int width, int height, HWND parent) {
  // A reset of the back end forgets the classes; registering again is fine.
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "RenderTestClass";
  RegisterClassA(&wc);
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  return CreateWindowExA(0, "RenderTestClass", "RenderTest", style, 0, 0, width, height, parent,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

void RenderFixture::SetUp() {
  // The drawing resources of an earlier test go before the reset forgets
  // every GDI object.
  render::Terminate();
  platform::headless::Use();
  ResetRenderOptions();
  render::SetMonitors({});
}

void RenderFixture::TearDown() {
  render::Terminate();
  if (window_) DestroyWindow(window_);
  if (parent_) DestroyWindow(parent_);
  window_ = parent_ = nullptr;
}

void RenderFixture::FirstFrame(int width, int height, bool preview) {
  if (preview) {
    parent_ = MakeRenderWindow(width, height);
    ASSERT_NE(parent_, nullptr);
  }
  window_ = MakeRenderWindow(width, height, parent_);
  ASSERT_NE(window_, nullptr);
  Frame();
}

void RenderFixture::Frame() {
  render::DrawIt(window_);
}

void RenderFixture::ToStartPosition() {
  render::Turn4 = false;
  render::Rotate3D = false;
  render::Rot4 = 1;
  render::ViewContext.from = view3d::Point3(2, 3, 5);
  render::ViewContext.Set();
  Frame();
}

}  // namespace tesra_test
