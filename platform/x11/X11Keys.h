#pragma once
// Key symbols of the X server to Win32 virtual-key codes (internal to
// platform/x11/; plain integers, so tests need no Xlib header).
#include "platform/Win32.h"

namespace platform::x11 {

// The virtual-key code of an unshifted key symbol: letters as their
// upper-case codes, digits as '0'..'9', the keypad, function, cursor,
// editing and modifier keys as their VK_ codes. 0 for keys without one.
UINT VirtualKeyFromKeysym(unsigned long keysym);

// Whether a key goes to the window as WM_SYSKEYDOWN/WM_SYSKEYUP: with Alt
// held, the Alt keys themselves, and F10, as Windows sends them.
bool IsSystemKey(UINT vk, bool altHeld);

}  // namespace platform::x11
