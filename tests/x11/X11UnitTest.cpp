// The parts of the X11 back end that need no display: key symbols to
// virtual-key codes, and the xscreensaver command line.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/X11Keys.h"
#include "platform/x11/XScreenSaverArgs.h"

namespace {

using platform::x11::IsSystemKey;
using platform::x11::TranslateXScreenSaverArgs;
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

unsigned long FakeRoot() {
  return 0x2A3;
}
unsigned long NoRoot() {
  ADD_FAILURE() << "the root window was asked for";
  return 0;
}

TEST(XScreenSaverArgsTest, HackOptionsBecomeAPreviewIntoTheirWindow) {
  struct Case {
    std::vector<std::string> args;
    const char* xscreensaverWindow;
    unsigned long (*root)();
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"tesra", "--root"}, "0x1e00007", NoRoot, {"tesra", "/p", "31457287"}},
      {{"tesra", "-root"}, "31457287", NoRoot, {"tesra", "/p", "31457287"}},
      {{"tesra", "--root"}, nullptr, FakeRoot, {"tesra", "/p", "675"}},
      {{"tesra", "--root"}, "", FakeRoot, {"tesra", "/p", "675"}},
      {{"tesra", "--window-id", "0x400001"}, nullptr, NoRoot, {"tesra", "/p", "4194305"}},
      {{"tesra", "-window-id", "4194305"}, "0x99", NoRoot, {"tesra", "/p", "4194305"}},
      // A window id that is no number names no window: nothing is drawn,
      // rather than drawing somewhere the user did not ask for.
      {{"tesra", "--root"}, "junk", NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "12ab"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "0x"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "-5"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
      {{"tesra", "--window-id", "0x1FFFFFFFF"}, nullptr, NoRoot, {"tesra", "/p", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args[2] : "") + " / " +
                 (c.xscreensaverWindow ? c.xscreensaverWindow : "(unset)"));
    EXPECT_EQ(TranslateXScreenSaverArgs(c.args, c.xscreensaverWindow, c.root), c.expected);
  }
}

TEST(XScreenSaverArgsTest, OtherCommandLinesReachTheParserUnchanged) {
  const std::vector<std::vector<std::string>> lines = {
      {"tesra"},
      {"tesra", "/s"},
      {"tesra", "/p", "1234"},
      {"tesra", "/c:5678"},
      {"tesra", "--root", "extra"},
      {"tesra", "--window-id"},
      {"tesra", "--window-id", "1", "2"},
      {"tesra", "root"},
      {"tesra", "/s", "--root"},
  };
  for (const auto& args : lines) {
    EXPECT_EQ(TranslateXScreenSaverArgs(args, "0x10", NoRoot), args);
  }
}

}  // namespace
