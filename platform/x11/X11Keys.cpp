// Key events to key messages (platform/x11/X11Keys.h).
#include "platform/x11/X11Keys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace platform::x11 {
namespace {

struct KeyPair {
  unsigned long keysym;
  UINT vk;
  bool extended;  // Windows flags it as a right-hand or grey key
};

// Keys whose codes are not ranges of letters, digits or function keys.
const KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK, false},
    {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},
    {XK_Clear, 0x0C, false},  // VK_CLEAR
    {XK_Return, VK_RETURN, false},
    {XK_KP_Enter, VK_RETURN, true},
    {XK_Escape, VK_ESCAPE, false},
    {XK_space, VK_SPACE, false},
    {XK_Pause, VK_PAUSE, false},
    {XK_Break, VK_CANCEL, true},
    {XK_Cancel, VK_CANCEL, false},
    {XK_Caps_Lock, VK_CAPITAL, false},
    {XK_Shift_Lock, VK_CAPITAL, false},
    {XK_Num_Lock, 0x90, true},      // VK_NUMLOCK
    {XK_Scroll_Lock, 0x91, false},  // VK_SCROLL
    {XK_Print, 0x2C, true},         // VK_SNAPSHOT
    {XK_Sys_Req, 0x2C, true},
    {XK_Select, 0x29, false},   // VK_SELECT
    {XK_Execute, 0x2B, false},  // VK_EXECUTE
    {XK_Help, 0x2F, false},     // VK_HELP
    {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},
    {XK_End, VK_END, true},
    {XK_Home, VK_HOME, true},
    {XK_Left, VK_LEFT, true},
    {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},
    {XK_Down, VK_DOWN, true},
    {XK_Insert, VK_INSERT, true},
    {XK_Delete, VK_DELETE, true},
    {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},
    {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},
    {XK_Alt_R, VK_MENU, true},
    {XK_Meta_L, VK_MENU, false},
    {XK_Meta_R, VK_MENU, true},
    // The Windows keys and the menu key (VK_LWIN, VK_RWIN, VK_APPS).
    {XK_Super_L, 0x5B, true},
    {XK_Super_R, 0x5C, true},
    {XK_Hyper_L, 0x5B, true},
    {XK_Hyper_R, 0x5C, true},
    {XK_Menu, 0x5D, true},
    // The keypad without Num Lock: the codes of the grey keys, not flagged.
    {XK_KP_Home, VK_HOME, false},
    {XK_KP_End, VK_END, false},
    {XK_KP_Prior, VK_PRIOR, false},
    {XK_KP_Next, VK_NEXT, false},
    {XK_KP_Left, VK_LEFT, false},
    {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},
    {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Insert, VK_INSERT, false},
    {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Begin, 0x0C, false},  // VK_CLEAR
    {XK_KP_Space, VK_SPACE, false},
    {XK_KP_Tab, VK_TAB, false},
    {XK_KP_F1, VK_F1, false},
    {XK_KP_F2, VK_F2, false},
    {XK_KP_F3, VK_F3, false},
    {XK_KP_F4, VK_F4, false},
    // The keypad's own codes (VK_NUMPAD0.., VK_MULTIPLY..).
    {XK_KP_0, 0x60, false},
    {XK_KP_1, 0x61, false},
    {XK_KP_2, 0x62, false},
    {XK_KP_3, 0x63, false},
    {XK_KP_4, 0x64, false},
    {XK_KP_5, 0x65, false},
    {XK_KP_6, 0x66, false},
    {XK_KP_7, 0x67, false},
    {XK_KP_8, 0x68, false},
    {XK_KP_9, 0x69, false},
    {XK_KP_Multiply, 0x6A, false},
    {XK_KP_Add, 0x6B, false},
    {XK_KP_Subtract, 0x6D, false},
    {XK_KP_Decimal, 0x6E, false},
    {XK_KP_Separator, 0x6E, false},
    {XK_KP_Divide, 0x6F, true},
    // Punctuation (VK_OEM_*), by the symbol of a US keyboard, and the
    // key between the left Shift and Z of ISO keyboards (VK_OEM_102).
    {XK_semicolon, 0xBA, false},
    {XK_equal, 0xBB, false},
    {XK_plus, 0xBB, false},
    {XK_comma, 0xBC, false},
    {XK_minus, 0xBD, false},
    {XK_period, 0xBE, false},
    {XK_slash, 0xBF, false},
    {XK_grave, 0xC0, false},
    {XK_bracketleft, 0xDB, false},
    {XK_backslash, 0xDC, false},
    {XK_bracketright, 0xDD, false},
    {XK_apostrophe, 0xDE, false},
    {XK_less, 0xE2, false},
    // Browser, media and launch keys (VK_BROWSER_BACK.., VK_SLEEP).
    {XF86XK_Back, 0xA6, true},
    {XF86XK_Forward, 0xA7, true},
    {XF86XK_Refresh, 0xA8, true},
    {XF86XK_Stop, 0xA9, true},
    {XF86XK_Search, 0xAA, true},
    {XF86XK_Favorites, 0xAB, true},
    {XF86XK_HomePage, 0xAC, true},
    {XF86XK_AudioMute, 0xAD, true},
    {XF86XK_AudioLowerVolume, 0xAE, true},
    {XF86XK_AudioRaiseVolume, 0xAF, true},
    {XF86XK_AudioNext, 0xB0, true},
    {XF86XK_AudioPrev, 0xB1, true},
    {XF86XK_AudioStop, 0xB2, true},
    {XF86XK_AudioPlay, 0xB3, true},
    {XF86XK_AudioPause, 0xB3, true},
    {XF86XK_Mail, 0xB4, true},
    {XF86XK_AudioMedia, 0xB5, true},
    {XF86XK_MyComputer, 0xB6, true},
    {XF86XK_Calculator, 0xB7, true},
    {XF86XK_Sleep, 0x5F, false},
};

const KeyPair* Pair(unsigned long keysym) {
  for (const KeyPair& k : kKeys)
    if (k.keysym == keysym) return &k;
  return nullptr;
}

bool IsLetter(unsigned long keysym) {
  return (keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_A && keysym <= XK_Z);
}

bool IsDigit(unsigned long keysym) {
  return keysym >= XK_0 && keysym <= XK_9;
}

bool IsKeypad(unsigned long keysym) {
  return keysym >= XK_KP_Space && keysym <= XK_KP_Equal;
}

// The code of a key from the symbols of one group; 0 when it has none.
// Letters follow the layout; digits follow the digit row, whose keys carry
// their digit on the second level in some layouts (French).
UINT GroupKey(unsigned long plain, unsigned long shifted, bool* extended) {
  *extended = false;
  if (IsLetter(plain)) return VirtualKeyFromKeysym(plain);
  if (IsDigit(plain)) return VirtualKeyFromKeysym(plain);
  if (IsDigit(shifted) && !IsKeypad(plain)) return VirtualKeyFromKeysym(shifted);
  if (const KeyPair* k = Pair(plain)) {
    *extended = k->extended;
    return k->vk;
  }
  return VirtualKeyFromKeysym(plain);
}

// One message of Windows for `vk`: WM_SYSKEY* when Alt is down (the Alt
// key itself counts) and Ctrl is not, and always for F10.
KeyMessage Message(UINT vk, bool extended, bool altDown, bool ctrlDown, bool down) {
  altDown = altDown || vk == VK_MENU;
  ctrlDown = ctrlDown || (vk == VK_CONTROL && down);
  KeyMessage m;
  m.vk = vk;
  m.sys = vk == VK_F10 || (altDown && !ctrlDown);
  m.alt = altDown;
  m.extended = extended;
  return m;
}

}  // namespace

UINT VirtualKeyFromKeysym(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  if (const KeyPair* k = Pair(keysym)) return k->vk;
  return 0;
}

int TranslateKey(const KeySymbols& keys, HeldKeys held, bool down, KeyMessage out[2]) {
  const bool altDown = held.alt || held.altGr;
  const bool ctrlDown = held.ctrl || held.altGr;
  if (keys.plain == XK_ISO_Level3_Shift || keys.plain == XK_Mode_switch) {
    // AltGr is Ctrl and the right-hand Alt: Ctrl goes down first and up
    // last, so neither message is a system key and no menu opens.
    if (down) {
      out[0] = Message(VK_CONTROL, false, held.alt, held.ctrl, true);
      out[1] = Message(VK_MENU, true, held.alt, true, true);
    } else {
      out[0] = Message(VK_MENU, true, held.alt, true, false);
      out[1] = Message(VK_CONTROL, false, held.alt, held.ctrl, false);
    }
    return 2;
  }
  // Windows keeps the press of Print Screen for itself; the window sees
  // only its release.
  if (keys.plain == XK_Print && down) return 0;
  bool extended = false;
  UINT vk = 0;
  if (keys.actual == XK_Break) {
    // Ctrl+Pause is Break, a code of its own.
    vk = VK_CANCEL;
    extended = true;
  } else if (IsKeypad(keys.plain)) {
    // Num Lock decides between the digits and the cursor keys.
    const KeyPair* k = IsKeypad(keys.actual) ? Pair(keys.actual) : nullptr;
    if (!k) k = Pair(keys.plain);
    if (k) {
      vk = k->vk;
      extended = k->extended;
    }
  } else {
    vk = GroupKey(keys.plain, keys.shifted, &extended);
  }
  // Keys of another layout that have no code (Cyrillic or Greek letters)
  // take that of the first layout's symbol, as the Windows layouts of those
  // scripts give their letter keys the codes of Latin letters.
  if (!vk && keys.first != keys.plain) vk = GroupKey(keys.first, 0, &extended);
  if (!vk) {
    vk = kVkNoMapping;
    extended = false;
  }
  out[0] = Message(vk, extended, altDown, ctrlDown, down);
  return 1;
}

}  // namespace platform::x11
