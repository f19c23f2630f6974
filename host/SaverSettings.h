#pragma once
// The one record of the host's settings and saver-window state: the
// system-wide screen-saver values, the saver's own stored options, and
// what the window procedure needs to decide when to close.
#include "platform/Win32.h"

class TSaverSettings {
 public:
  TSaverSettings();

  // Grace period and mouse threshold from the system's screen-saver key;
  // defaults 15 seconds and 50 pixels.
  void ReadGeneralRegistry();
  // The stored options; each defaults to 1 (on), the shape to the 4-cube.
  // A stored "Shape" counts only when it is in range and agrees with "Cube"
  // (the 4-cube exactly when Cube is nonzero): an older build writes only
  // "Cube", and its later choice must win over a stale "Shape".
  void ReadConfigRegistry();
  // Writes the options as REG_DWORD, creating the key. ERROR_SUCCESS when
  // all are stored, else the code of the first failure (ERROR_DISK_FULL
  // when there is no room for them).
  LSTATUS WriteConfigRegistry();

  // Marks the close as the saver's own and posts WM_CLOSE to the window.
  void CloseSaverWindow();
  // Brackets the password dialog: the cursor shows while it runs, and the
  // mouse threshold is measured anew from where the dialog left the cursor.
  void StartDialog();
  void EndDialog();

  HWND Window;
  int PasswordDelay;       // seconds after creation during which no password is asked
  int MouseThreshold;      // largest cursor movement in x or y that does not close
  int MuteSound;           // copy of the system value; nothing reads it
  POINT StartCursor;       // screen position the mouse threshold is measured from
  unsigned int StartTick;  // GetTickCount() when the window was created
  unsigned int TimerId;    // the frame timer; 0 when none runs
  int InDialog;            // nonzero while the password dialog runs
  int CloseRequested;      // nonzero once the saver has asked itself to close
  int OpaqueSetting;
  int CubeSetting;  // nonzero: the 4-cube; 0: the 4-simplex
  int Rotate3DSetting;
  int ShapeSetting;  // 0 simplex, 1 4-cube, 2 16-cell, 3 24-cell, 4 120-cell, 5 600-cell
};

// The one settings object, created and deleted by WinMain.
extern TSaverSettings* ss;

// Registry locations under HKEY_CURRENT_USER.
extern const char* const kScreenSaversKey;
extern const char* const kTesraKey;

// Number of stored shapes; "Shape" runs from 0 to kShapeCount - 1.
constexpr int kShapeCount = 6;
