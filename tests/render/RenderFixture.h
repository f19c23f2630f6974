#pragma once
// A saver-like window on the headless back end and the renderer's state
// reset around each test, so that every test starts before the first frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Image.h"
#include "platform/Win32.h"

namespace tesra_test {

// FNV-1a over the pixels, to pin a whole picture in one number.
inline uint64_t Hash(const platform::Image& image) {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : image.pixels) {
    for (int b = 0; b < 4; ++b) {
      h ^= (p >> (8 * b)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// The animation options as the host sets them before the first frame:
// the load values, with the default speed of half a degree per frame.
void ResetRenderOptions();

// A popup window of the given client size on the headless back end, or,
// with a parent, a child window of that size as in the preview.
HWND MakeRenderWindow(int width, int height, HWND parent = nullptr);

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window and draws the first frame, which builds the scene.
  // In preview, the window is the child of a popup, as the preview host's.
  void FirstFrame(int width, int height, bool preview = false);
  // One timer tick.
  void Frame();
  // Stops every motion and classifies the shape with Rot4 the identity and
  // the 3-D eye at its start point (2, 3, 5), without painting.
  void ToStartPosition();

  HWND window_ = nullptr;
  HWND parent_ = nullptr;
};

}  // namespace tesra_test
