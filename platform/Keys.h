#pragma once
// Key events to the key messages of Windows (internal to platform/ and its
// back ends): one table for the X11 and Wayland back ends, whose key
// symbols are the same numbers (X's, which xkbcommon keeps). Plain
// integers, so that callers need neither Xlib nor xkbcommon.
//
// Every key press reaches the window as Windows delivers it: WM_KEYDOWN
// with the key's virtual-key code, or with kVkNoMapping for a key that has
// none; WM_SYSKEYDOWN with Alt held (and no Ctrl), for Alt itself and F10;
// nothing for a press of Print Screen, whose press Windows keeps for
// itself. Letters follow the layout (the key labelled A is 'A' on any
// layout), digits the key's place in the digit row (the key labelled 3 on
// a French layout is '3' although it gives '"' unshifted), AltGr is Ctrl
// then the right-hand Alt.
#include "platform/Win32.h"

namespace platform::detail {

// What Windows sends for a key that its layout maps to no code.
constexpr UINT kVkNoMapping = 0xFF;

// The key symbols of one key event.
struct KeySymbols {
  unsigned long plain = 0;    // level 1 of the active group: the key unshifted
  unsigned long shifted = 0;  // level 2 of the active group
  unsigned long first = 0;    // level 1 of the first group (another layout's)
  unsigned long actual = 0;   // with the event's modifiers (Num Lock on the keypad)
};

// The modifiers held as the key went down or up (not counting itself).
struct HeldKeys {
  bool alt = false;
  bool ctrl = false;
  bool altGr = false;  // held as Windows holds it: Ctrl and Alt
};

// One key message, as InputKey queues it.
struct KeyMessage {
  UINT vk = 0;
  bool sys = false;       // WM_SYSKEYDOWN/WM_SYSKEYUP, else WM_KEYDOWN/WM_KEYUP
  bool alt = false;       // lParam bit 29: Alt held
  bool extended = false;  // lParam bit 24: a right-hand or grey key
};

// The messages of one key event, at most two (AltGr); returns how many.
int TranslateKey(const KeySymbols& keys, HeldKeys held, bool down, KeyMessage out[2]);

// The virtual-key code of one key symbol taken alone: letters as their
// upper-case codes, digits as '0'..'9', the keypad, function, cursor,
// editing, lock, modifier, Windows, menu and media keys as their VK_
// codes. 0 for a symbol without one.
UINT VirtualKeyFromKeysym(unsigned long keysym);

}  // namespace platform::detail
