// The parts of the X11 back end that need no display: key symbols to
// virtual-key codes.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/X11Keys.h"

namespace {

using platform::x11::IsSystemKey;
using platform::x11::VirtualKeyFromKeysym;

TEST(X11KeysTest, KeySymbolsGiveTheVirtualKeyCodesOfWindows) {
  struct Case {
    unsigned long keysym;
    UINT vk;
  };
  const Case cases[] = {
      // Letters as their upper-case codes, whatever the shift state.
      {XK_a, 'A'},
      {XK_o, 'O'},
      {XK_z, 'Z'},
      {XK_O, 'O'},
      // Digits: '3' is the saver's 3-D command.
      {XK_0, '0'},
      {XK_3, '3'},
      {XK_9, '9'},
      {XK_F1, VK_F1},
      {XK_F10, VK_F10},
      {XK_F12, VK_F12},
      {XK_Return, VK_RETURN},
      {XK_KP_Enter, VK_RETURN},
      {XK_Escape, VK_ESCAPE},
      {XK_Tab, VK_TAB},
      {XK_ISO_Left_Tab, VK_TAB},
      {XK_space, VK_SPACE},
      {XK_Left, VK_LEFT},
      {XK_KP_Up, VK_UP},
      {XK_Delete, VK_DELETE},
      {XK_Shift_L, VK_SHIFT},
      {XK_Control_R, VK_CONTROL},
      {XK_Alt_L, VK_MENU},
      {XK_KP_5, 0x65},
      {XK_comma, 0xBC},
      // Keys Windows has no code for go nowhere.
      {XK_VoidSymbol, 0},
      {XK_Multi_key, 0},
      {0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.vk);
  }
}

TEST(X11KeysTest, AltAndF10AreSystemKeys) {
  EXPECT_TRUE(IsSystemKey('X', true));
  EXPECT_TRUE(IsSystemKey(VK_MENU, false));
  EXPECT_TRUE(IsSystemKey(VK_F10, false));
  EXPECT_FALSE(IsSystemKey('X', false));
  EXPECT_FALSE(IsSystemKey(VK_F4, false));
}

}  // namespace
