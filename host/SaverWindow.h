#pragma once
// The saver window: full screen and top-most, or a child of the preview
// window, with its 20-millisecond frame timer, close rules and command keys.
#include "platform/Win32.h"

extern HWND hScrWindow;  // the saver window; null until DoSaver creates one

// 4-D rotation steps in degrees per frame. Every nonzero step divides 360,
// which the wrap of the rotation angle relies on.
extern const double SpeedTable[];
extern const int kSpeedCount;
extern int SpeedIndex;  // position of the current step; 3 (0.5 degrees) at start

// Creates the saver window (a child of parent in preview mode, full screen
// otherwise) and runs the message loop until the window is destroyed.
// Returns at once when the window cannot be created.
void DoSaver(HWND parent);

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The frame timer's period.
constexpr UINT kFrameMs = 20;
