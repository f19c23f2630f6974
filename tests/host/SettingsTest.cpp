#include <cstdint>

#include "host/SaverSettings.h"
#include "tests/host/HostFixture.h"

namespace tesra_test {
namespace {

using SettingsTest = HostTest;

const char* const kSystem = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";
const char* const kOwn = "Software\\Zorvane\\Tesra";

TEST_F(SettingsTest, DefaultsWithoutKeys) {
  TSaverSettings settings;
  settings.InDialog = 1;
  settings.ReadGeneralRegistry();
  settings.ReadConfigRegistry();
  EXPECT_EQ(settings.PasswordDelay, 15);
  EXPECT_EQ(settings.MouseThreshold, 50);
  EXPECT_EQ(settings.InDialog, 0);
  EXPECT_EQ(settings.OpaqueSetting, 1);
  EXPECT_EQ(settings.CubeSetting, 1);
  EXPECT_EQ(settings.Rotate3DSetting, 1);
  EXPECT_EQ(settings.Window, nullptr);
  EXPECT_EQ(settings.CloseRequested, 0);
  EXPECT_EQ(settings.TimerId, 0u);
  EXPECT_FALSE(KeyExists(kOwn));  // reading never creates a key
}

TEST_F(SettingsTest, ReadsStoredValues) {
  SetDword(kSystem, "Password Delay", 0);
  SetDword(kSystem, "Mouse Threshold", 7);
  SetDword(kSystem, "Mute Sound", 1);
  SetDword(kOwn, "Opaque", 0);
  SetDword(kOwn, "Cube", 0);
  SetDword(kOwn, "Rotate3D", 2);
  TSaverSettings settings;
  settings.ReadGeneralRegistry();
  settings.ReadConfigRegistry();
  EXPECT_EQ(settings.PasswordDelay, 0);
  EXPECT_EQ(settings.MouseThreshold, 7);
  EXPECT_EQ(settings.MuteSound, 1);
  EXPECT_EQ(settings.OpaqueSetting, 0);
  EXPECT_EQ(settings.CubeSetting, 0);  // the 4-simplex
  EXPECT_EQ(settings.Rotate3DSetting, 2);
}

TEST_F(SettingsTest, ValueSizeDecidesNotItsType) {
  // Longer than the 4-byte buffer: the query fails and the default stays.
  const unsigned char eight[8] = {9, 0, 0, 0, 0, 0, 0, 0};
  SetValue(kSystem, "Password Delay", REG_BINARY, eight, sizeof eight);
  SetValue(kOwn, "Cube", REG_SZ, "0000000", 8);
  // Exactly 4 bytes of any type is read as the integer.
  const unsigned char four[4] = {0x2C, 0x01, 0, 0};
  SetValue(kSystem, "Mouse Threshold", REG_BINARY, four, sizeof four);
  // A shorter value is read zero-extended, never with stray bytes.
  const unsigned char one[1] = {3};
  SetValue(kOwn, "Opaque", REG_BINARY, one, sizeof one);
  TSaverSettings settings;
  settings.ReadGeneralRegistry();
  settings.ReadConfigRegistry();
  EXPECT_EQ(settings.PasswordDelay, 15);
  EXPECT_EQ(settings.CubeSetting, 1);
  EXPECT_EQ(settings.MouseThreshold, 300);
  EXPECT_EQ(settings.OpaqueSetting, 3);
}

TEST_F(SettingsTest, WritesAllThreeOptionsAsDwords) {
  TSaverSettings settings;
  settings.OpaqueSetting = 1;
  settings.CubeSetting = 0;
  settings.Rotate3DSetting = 1;
  settings.WriteConfigRegistry();
  DWORD value = 99;
  ASSERT_TRUE(GetDword(kOwn, "Opaque", &value));
  EXPECT_EQ(value, 1u);
  ASSERT_TRUE(GetDword(kOwn, "Cube", &value));
  EXPECT_EQ(value, 0u);
  ASSERT_TRUE(GetDword(kOwn, "Rotate3D", &value));
  EXPECT_EQ(value, 1u);

  TSaverSettings reread;
  reread.ReadConfigRegistry();
  EXPECT_EQ(reread.CubeSetting, 0);
}

// Which shape a stored pair gives. "Shape" counts only when it is in range and
// agrees with "Cube"; otherwise "Cube" decides as it always did.
TEST_F(SettingsTest, ShapeCountsOnlyWhenItAgreesWithCube) {
  constexpr long kAbsent = -2;
  struct Case {
    long cube, shape;  // stored DWORDs, or kAbsent
    int expected;
  };
  const Case cases[] = {
      {kAbsent, kAbsent, 1},
      {0, kAbsent, 0},
      {1, kAbsent, 1},  // as before
      {0, 0, 0},
      {0, 2, 2},
      {0, 3, 3},
      {0, 4, 4},
      {0, 5, 5},
      {1, 1, 1},  // agreeing pairs
      {0, 1, 0},  // the 4-simplex chosen later in an older build
      {1, 4, 1},  // the 4-cube chosen later in an older build
      {kAbsent, 3, 1},
      {2, 3, 1},
      {2, 1, 1},  // any nonzero Cube is the 4-cube
      {0, 6, 0},
      {1, 6, 1},
      {0, 0xFFFFFFFF, 0},  // out of range
  };
  for (const Case& c : cases) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOwn, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, "Cube");
      RegDeleteValueA(key, "Shape");
      RegCloseKey(key);
    }
    if (c.cube != kAbsent) SetDword(kOwn, "Cube", static_cast<DWORD>(c.cube));
    if (c.shape != kAbsent) SetDword(kOwn, "Shape", static_cast<DWORD>(c.shape));
    TSaverSettings settings;
    settings.ShapeSetting = 9;
    settings.ReadConfigRegistry();
    EXPECT_EQ(settings.ShapeSetting, c.expected) << "Cube " << c.cube << ", Shape " << c.shape;
    EXPECT_EQ(settings.CubeSetting, c.cube == kAbsent ? 1 : static_cast<int>(c.cube));
  }
}

TEST_F(SettingsTest, WritesTheShapeBesideCube) {
  TSaverSettings settings;
  settings.CubeSetting = 0;
  settings.ShapeSetting = 5;
  settings.WriteConfigRegistry();
  DWORD value = 99;
  ASSERT_TRUE(GetDword(kOwn, "Shape", &value));
  EXPECT_EQ(value, 5u);
  TSaverSettings reread;
  reread.ReadConfigRegistry();
  EXPECT_EQ(reread.ShapeSetting, 5);
}

}  // namespace
}  // namespace tesra_test
