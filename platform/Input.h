#pragma once
// Device input fed by a back end, turned into window messages the way
// Windows routes them (internal to platform/ and its back ends).
#include "platform/Win32.h"

namespace platform::detail {

enum class MouseButton { Left, Right, Middle };

// The cursor moved to screen point (x, y): WM_SETCURSOR is sent and
// WM_MOUSEMOVE queued for the enabled window under the cursor.
void InputMouseMove(int x, int y);
// A button went down or up at the cursor.
void InputMouseButton(MouseButton button, bool down);
// A key went down or up: WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/UP when
// `sys` (Alt held, or F10), queued for the focus window. `alt` sets the
// context bit 29 of lParam, `extended` (a right-hand or grey key) bit 24.
void InputKey(UINT vk, bool down, bool sys, bool alt, bool extended = false);
// The cursor position as the core knows it.
POINT CursorPosition();
void ResetInput();

}  // namespace platform::detail
