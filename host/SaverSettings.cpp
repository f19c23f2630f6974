/*
 * Loads and stores the options in the registry and keeps the state by which the window procedure
 * decides on closing. The reads fall back on defaults, so a missing key or value is no error.
 * ReadConfigRegistry has to run before ApplyRunOverrides, or it would wipe out the overrides. The
 * close and dialog methods set their flag before they send a message, because SaverWindowProc
 * tests it on arrival.
 */
#include "host/SaverSettings.h"

TSaverSettings* ss = NULL;

const char* const kScreenSaversKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";
const char* const kTesraKey = "Software\\Zorvane\\Tesra";

namespace {

// Reads a 32-bit value into field when the query succeeds. A value longer
// than 4 bytes does not fit the buffer and fails, leaving the field as it
// was; a shorter one reads zero-extended instead of picking up stray bytes.
void QueryInt(HKEY key, const char* name, int* field) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, NULL, NULL, reinterpret_cast<BYTE*>(&value), &size) ==
      ERROR_SUCCESS) {
    *field = static_cast<int>(value);
  }
}

LSTATUS SetDword(HKEY key, const char* name, int field) {
  const DWORD value = static_cast<DWORD>(field);
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value);
}

}  // namespace

TSaverSettings::TSaverSettings()
    : Window(NULL),
      PasswordDelay(15),
      MouseThreshold(50),
      MuteSound(0),
      StartCursor(),
      StartTick(0),
      TimerId(0),
      InDialog(0),
      CloseRequested(0),
      OpaqueSetting(1),
      CubeSetting(1),
      Rotate3DSetting(1),
      ShapeSetting(1) {}

void TSaverSettings::ReadGeneralRegistry() {
  PasswordDelay = 15;
  MouseThreshold = 50;
  InDialog = 0;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kScreenSaversKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return;
  QueryInt(key, "Password Delay", &PasswordDelay);
  QueryInt(key, "Mouse Threshold", &MouseThreshold);
  QueryInt(key, "Mute Sound", &MuteSound);
  RegCloseKey(key);
}

void TSaverSettings::ReadConfigRegistry() {
  OpaqueSetting = 1;
  CubeSetting = 1;
  Rotate3DSetting = 1;
  ShapeSetting = 1;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kTesraKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  QueryInt(key, "Opaque", &OpaqueSetting);
  QueryInt(key, "Cube", &CubeSetting);
  QueryInt(key, "Rotate3D", &Rotate3DSetting);
  // Stays -1 when the value is missing, which fails the range test below and lets Cube decide.
  int shape = -1;
  QueryInt(key, "Shape", &shape);
  RegCloseKey(key);
  const bool cube = CubeSetting != 0;
  // With Cube 0, a Shape of 3 is kept but a stale 1 gives 0; with Cube 1, a Shape of 3 gives 1.
  if (shape >= 0 && shape < kShapeCount && (shape == 1) == cube) {
    ShapeSetting = shape;
  } else {
    ShapeSetting = cube ? 1 : 0;
  }
}

LSTATUS TSaverSettings::WriteConfigRegistry() {
  HKEY key;
  DWORD disposition;
  LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, kTesraKey, 0, NULL,
                                   REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &key,
                                   &disposition);
  if (status != ERROR_SUCCESS) return status;
  const LSTATUS set[] = {SetDword(key, "Opaque", OpaqueSetting), SetDword(key, "Cube", CubeSetting),
                         SetDword(key, "Rotate3D", Rotate3DSetting),
                         SetDword(key, "Shape", ShapeSetting)};
  // All four writes have been tried by now, whatever failed; the loop keeps the first error code.
  for (LSTATUS s : set)
    if (status == ERROR_SUCCESS) status = s;
  // Where changes are grouped, closing the key is what stores them.
  const LSTATUS closed = RegCloseKey(key);
  return status != ERROR_SUCCESS ? status : closed;
}

void TSaverSettings::CloseSaverWindow() {
  // CloseFullScreen ignores a WM_CLOSE that arrives while this is 0.
  CloseRequested = 1;
  PostMessageA(Window, WM_CLOSE, 0, 0);
}

void TSaverSettings::StartDialog() {
  InDialog = 1;
  SendMessageA(Window, WM_SETCURSOR, 0, 0);
}

void TSaverSettings::EndDialog() {
  InDialog = 0;
  SendMessageA(Window, WM_SETCURSOR, 0, 0);
  // Without a new origin, movement made during the dialog would count against the threshold and
  // ask for a close again.
  GetCursorPos(&StartCursor);
}
