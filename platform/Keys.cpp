// Key events to key messages (platform/Keys.h).
#include "platform/Keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace platform::detail {
namespace {

struct KeyPair {
  unsigned long keysym;
  UINT vk;
  bool extended;  // Windows flags it as a right-hand or grey key
};

// Keys whose codes are not ranges of letters, digits or function keys.
const KeyPair kKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK, false},
    {XKB_KEY_Tab, VK_TAB, false},
    {XKB_KEY_ISO_Left_Tab, VK_TAB, false},
    {XKB_KEY_Clear, 0x0C, false},  // VK_CLEAR
    {XKB_KEY_Return, VK_RETURN, false},
    {XKB_KEY_KP_Enter, VK_RETURN, true},
    {XKB_KEY_Escape, VK_ESCAPE, false},
    {XKB_KEY_space, VK_SPACE, false},
    {XKB_KEY_Pause, VK_PAUSE, false},
    {XKB_KEY_Break, VK_CANCEL, true},
    {XKB_KEY_Cancel, VK_CANCEL, false},
    {XKB_KEY_Caps_Lock, VK_CAPITAL, false},
    {XKB_KEY_Shift_Lock, VK_CAPITAL, false},
    {XKB_KEY_Num_Lock, 0x90, true},      // VK_NUMLOCK
    {XKB_KEY_Scroll_Lock, 0x91, false},  // VK_SCROLL
    {XKB_KEY_Print, 0x2C, true},         // VK_SNAPSHOT
    {XKB_KEY_Sys_Req, 0x2C, true},
    {XKB_KEY_Select, 0x29, false},   // VK_SELECT
    {XKB_KEY_Execute, 0x2B, false},  // VK_EXECUTE
    {XKB_KEY_Help, 0x2F, false},     // VK_HELP
    {XKB_KEY_Prior, VK_PRIOR, true},
    {XKB_KEY_Next, VK_NEXT, true},
    {XKB_KEY_End, VK_END, true},
    {XKB_KEY_Home, VK_HOME, true},
    {XKB_KEY_Left, VK_LEFT, true},
    {XKB_KEY_Up, VK_UP, true},
    {XKB_KEY_Right, VK_RIGHT, true},
    {XKB_KEY_Down, VK_DOWN, true},
    {XKB_KEY_Insert, VK_INSERT, true},
    {XKB_KEY_Delete, VK_DELETE, true},
    {XKB_KEY_Shift_L, VK_SHIFT, false},
    {XKB_KEY_Shift_R, VK_SHIFT, false},
    {XKB_KEY_Control_L, VK_CONTROL, false},
    {XKB_KEY_Control_R, VK_CONTROL, true},
    {XKB_KEY_Alt_L, VK_MENU, false},
    {XKB_KEY_Alt_R, VK_MENU, true},
    {XKB_KEY_Meta_L, VK_MENU, false},
    {XKB_KEY_Meta_R, VK_MENU, true},
    // The Windows keys and the menu key (VK_LWIN, VK_RWIN, VK_APPS).
    {XKB_KEY_Super_L, 0x5B, true},
    {XKB_KEY_Super_R, 0x5C, true},
    {XKB_KEY_Hyper_L, 0x5B, true},
    {XKB_KEY_Hyper_R, 0x5C, true},
    {XKB_KEY_Menu, 0x5D, true},
    // The keypad without Num Lock: the codes of the grey keys, not flagged.
    {XKB_KEY_KP_Home, VK_HOME, false},
    {XKB_KEY_KP_End, VK_END, false},
    {XKB_KEY_KP_Prior, VK_PRIOR, false},
    {XKB_KEY_KP_Next, VK_NEXT, false},
    {XKB_KEY_KP_Left, VK_LEFT, false},
    {XKB_KEY_KP_Up, VK_UP, false},
    {XKB_KEY_KP_Right, VK_RIGHT, false},
    {XKB_KEY_KP_Down, VK_DOWN, false},
    {XKB_KEY_KP_Insert, VK_INSERT, false},
    {XKB_KEY_KP_Delete, VK_DELETE, false},
    {XKB_KEY_KP_Begin, 0x0C, false},  // VK_CLEAR
    {XKB_KEY_KP_Space, VK_SPACE, false},
    {XKB_KEY_KP_Tab, VK_TAB, false},
    {XKB_KEY_KP_F1, VK_F1, false},
    {XKB_KEY_KP_F2, VK_F2, false},
    {XKB_KEY_KP_F3, VK_F3, false},
    {XKB_KEY_KP_F4, VK_F4, false},
    // The keypad's own codes (VK_NUMPAD0.., VK_MULTIPLY..).
    {XKB_KEY_KP_0, 0x60, false},
    {XKB_KEY_KP_1, 0x61, false},
    {XKB_KEY_KP_2, 0x62, false},
    {XKB_KEY_KP_3, 0x63, false},
    {XKB_KEY_KP_4, 0x64, false},
    {XKB_KEY_KP_5, 0x65, false},
    {XKB_KEY_KP_6, 0x66, false},
    {XKB_KEY_KP_7, 0x67, false},
    {XKB_KEY_KP_8, 0x68, false},
    {XKB_KEY_KP_9, 0x69, false},
    {XKB_KEY_KP_Multiply, 0x6A, false},
    {XKB_KEY_KP_Add, 0x6B, false},
    {XKB_KEY_KP_Subtract, 0x6D, false},
    {XKB_KEY_KP_Decimal, 0x6E, false},
    {XKB_KEY_KP_Separator, 0x6E, false},
    {XKB_KEY_KP_Divide, 0x6F, true},
    // Punctuation (VK_OEM_*), by the symbol of a US keyboard, and the
    // key between the left Shift and Z of ISO keyboards (VK_OEM_102).
    {XKB_KEY_semicolon, 0xBA, false},
    {XKB_KEY_equal, 0xBB, false},
    {XKB_KEY_plus, 0xBB, false},
    {XKB_KEY_comma, 0xBC, false},
    {XKB_KEY_minus, 0xBD, false},
    {XKB_KEY_period, 0xBE, false},
    {XKB_KEY_slash, 0xBF, false},
    {XKB_KEY_grave, 0xC0, false},
    {XKB_KEY_bracketleft, 0xDB, false},
    {XKB_KEY_backslash, 0xDC, false},
    {XKB_KEY_bracketright, 0xDD, false},
    {XKB_KEY_apostrophe, 0xDE, false},
    {XKB_KEY_less, 0xE2, false},
    // Browser, media and launch keys (VK_BROWSER_BACK.., VK_SLEEP).
    {XKB_KEY_XF86Back, 0xA6, true},
    {XKB_KEY_XF86Forward, 0xA7, true},
    {XKB_KEY_XF86Refresh, 0xA8, true},
    {XKB_KEY_XF86Stop, 0xA9, true},
    {XKB_KEY_XF86Search, 0xAA, true},
    {XKB_KEY_XF86Favorites, 0xAB, true},
    {XKB_KEY_XF86HomePage, 0xAC, true},
    {XKB_KEY_XF86AudioMute, 0xAD, true},
    {XKB_KEY_XF86AudioLowerVolume, 0xAE, true},
    {XKB_KEY_XF86AudioRaiseVolume, 0xAF, true},
    {XKB_KEY_XF86AudioNext, 0xB0, true},
    {XKB_KEY_XF86AudioPrev, 0xB1, true},
    {XKB_KEY_XF86AudioStop, 0xB2, true},
    {XKB_KEY_XF86AudioPlay, 0xB3, true},
    {XKB_KEY_XF86AudioPause, 0xB3, true},
    {XKB_KEY_XF86Mail, 0xB4, true},
    {XKB_KEY_XF86AudioMedia, 0xB5, true},
    {XKB_KEY_XF86MyComputer, 0xB6, true},
    {XKB_KEY_XF86Calculator, 0xB7, true},
    {XKB_KEY_XF86Sleep, 0x5F, false},
};

const KeyPair* Pair(unsigned long keysym) {
  for (const KeyPair& k : kKeys)
    if (k.keysym == keysym) return &k;
  return nullptr;
}

bool IsLetter(unsigned long keysym) {
  return (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) || (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z);
}

bool IsDigit(unsigned long keysym) {
  return keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9;
}

bool IsKeypad(unsigned long keysym) {
  return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_Equal;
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
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<UINT>('A' + (keysym - XKB_KEY_a));
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<UINT>('A' + (keysym - XKB_KEY_A));
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<UINT>('0' + (keysym - XKB_KEY_0));
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return static_cast<UINT>(VK_F1 + (keysym - XKB_KEY_F1));
  if (const KeyPair* k = Pair(keysym)) return k->vk;
  return 0;
}

int TranslateKey(const KeySymbols& keys, HeldKeys held, bool down, KeyMessage out[2]) {
  const bool altDown = held.alt || held.altGr;
  const bool ctrlDown = held.ctrl || held.altGr;
  if (keys.plain == XKB_KEY_ISO_Level3_Shift || keys.plain == XKB_KEY_Mode_switch) {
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
  if (keys.plain == XKB_KEY_Print && down) return 0;
  bool extended = false;
  UINT vk = 0;
  if (keys.actual == XKB_KEY_Break) {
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

}  // namespace platform::detail
