#pragma once
// The configuration dialog (resource 104): opaque faces, the 3-D turn and
// the shape, read from and written back to the settings object.
#include "platform/Win32.h"

INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
