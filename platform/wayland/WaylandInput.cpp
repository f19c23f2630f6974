// Input of the Wayland back end: the seat's keyboard and pointer turned
// into the input of our layer.
//
// - Keys: the keymap the compositor sends, read by xkbcommon; each key's
//   symbols go through the key table that the X11 back end uses
//   (platform/Keys.h), so both send the same messages for the same key.
// - Keyboard focus: a window of ours that gets it is activated; one that
//   loses it to another program is deactivated (WA_INACTIVE), which ends
//   the saver as on Windows. A focus moving between two surfaces of our
//   own in one batch of events is no loss, nor is a keyboard that goes.
// - The pointer: its place on a surface in screen coordinates (each
//   output's monitor, WaylandState.h); buttons 1 to 3. Nothing tells a
//   client where the pointer is before it enters one of its surfaces, so
//   the first entry onto the saver does not count as motion: from there
//   on, places are measured from where the core had the cursor, and the
//   mouse threshold sees the real motion.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/CoreState.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/WindowStore.h"
#include "platform/wayland/WaylandState.h"

namespace platform::wayland {
namespace {

using platform::detail::Activate;
using platform::detail::Foreground;
using platform::detail::RootOf;

bool pointerPlaced = false;  // the offset below is set
POINT pointerOffset{0, 0};   // added to surface places
HWND pendingDeactivate = nullptr;
// Keys already down when the focus came (the enter event's list) whose
// press went to no window of ours: their release brings the press first.
// A key pressed in one of our windows and released in another (Enter
// that closes a message box, over its dialog) is only released there, as
// on Windows, or the dialog would take it for its own Enter.
std::vector<uint32_t> heldAtEnter;
// Keys pressed in our windows and not released yet.
std::vector<uint32_t> pressedHere;

// ---- keyboard ----

void KeyboardKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  State& st = Get();
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !st.xkb) {
    close(fd);
    return;
  }
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(st.xkb, static_cast<const char*>(map),
                                                  size - 1, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(map, size);
  if (!keymap) return;
  if (st.keyState) xkb_state_unref(st.keyState);
  if (st.keymap) xkb_keymap_unref(st.keymap);
  st.keymap = keymap;
  st.keyState = xkb_state_new(keymap);
}

void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
  State& st = Get();
  View* v = FindView(surface);
  if (!v) return;
  heldAtEnter.clear();
  std::vector<uint32_t> stillPressed;
  if (keys)
    for (size_t i = 0; i + sizeof(uint32_t) <= keys->size; i += sizeof(uint32_t)) {
      uint32_t key = 0;
      std::memcpy(&key, static_cast<const char*>(keys->data) + i, sizeof key);
      if (std::find(pressedHere.begin(), pressedHere.end(), key) == pressedHere.end())
        heldAtEnter.push_back(key);
      else
        stillPressed.push_back(key);
    }
  // The others were released while another program had the keyboard.
  pressedHere = stillPressed;
  st.keyboardFocus = v;
  pendingDeactivate = nullptr;
  const HWND handle = v->window->handle;
  if (platform::detail::FindWindowRecord(handle) && Foreground() != RootOf(handle))
    Activate(handle);
}

void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface) {
  State& st = Get();
  View* v = FindView(surface);
  if (st.keyboardFocus == v) st.keyboardFocus = nullptr;
  if (v) pendingDeactivate = v->window->handle;
}

xkb_keysym_t Sym(xkb_keymap* keymap, xkb_keycode_t code, xkb_layout_index_t layout,
                 xkb_level_index_t level) {
  const xkb_keysym_t* syms = nullptr;
  const int n = xkb_keymap_key_get_syms_by_level(keymap, code, layout, level, &syms);
  return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

void Key(uint32_t key, bool down) {
  State& st = Get();
  const xkb_keycode_t code = key + 8;
  const xkb_layout_index_t layout = xkb_state_key_get_layout(st.keyState, code);
  platform::detail::KeySymbols keys;
  keys.plain = Sym(st.keymap, code, layout, 0);
  keys.shifted = Sym(st.keymap, code, layout, 1);
  keys.first = layout ? Sym(st.keymap, code, 0, 0) : keys.plain;
  if (layout && keys.plain == XKB_KEY_NoSymbol) {
    keys.plain = keys.first;
    keys.shifted = Sym(st.keymap, code, 0, 1);
  }
  keys.actual = xkb_state_key_get_one_sym(st.keyState, code);
  platform::detail::HeldKeys held;
  held.alt = xkb_state_mod_name_is_active(st.keyState, XKB_MOD_NAME_ALT,
                                          XKB_STATE_MODS_EFFECTIVE) > 0;
  held.ctrl = xkb_state_mod_name_is_active(st.keyState, XKB_MOD_NAME_CTRL,
                                           XKB_STATE_MODS_EFFECTIVE) > 0;
  held.altGr = xkb_state_mod_name_is_active(st.keyState, "Mod5", XKB_STATE_MODS_EFFECTIVE) > 0;
  platform::detail::KeyMessage messages[2];
  const int n = platform::detail::TranslateKey(keys, held, down, messages);
  for (int i = 0; i < n; ++i)
    platform::detail::InputKey(messages[i].vk, down, messages[i].sys, messages[i].alt,
                               messages[i].extended);
}

void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  State& st = Get();
  if (!st.keymap || !st.keyState || !st.keyboardFocus) return;
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  auto here = std::find(pressedHere.begin(), pressedHere.end(), key);
  if (down && here == pressedHere.end()) pressedHere.push_back(key);
  if (!down && here != pressedHere.end()) pressedHere.erase(here);
  auto held = std::find(heldAtEnter.begin(), heldAtEnter.end(), key);
  if (held != heldAtEnter.end()) {
    heldAtEnter.erase(held);
    if (!down) Key(key, true);
  }
  Key(key, down);
}

void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                       uint32_t locked, uint32_t group) {
  State& st = Get();
  if (st.keyState) xkb_state_update_mask(st.keyState, depressed, latched, locked, 0, 0, group);
}

void KeyboardRepeat(void*, wl_keyboard*, int32_t rate, int32_t) {
  Get().repeatRate = rate;
}

const wl_keyboard_listener kKeyboardListener = {KeyboardKeymap, KeyboardEnter,
                                                KeyboardLeave,  KeyboardKey,
                                                KeyboardModifiers, KeyboardRepeat};

// ---- pointer ----

void MoveTo(const View& v, wl_fixed_t sx, wl_fixed_t sy) {
  const POINT p = ScreenPoint(v, wl_fixed_to_double(sx), wl_fixed_to_double(sy));
  platform::detail::InputMouseMove(p.x + pointerOffset.x, p.y + pointerOffset.y);
}

void PointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t sx,
                  wl_fixed_t sy) {
  State& st = Get();
  View* v = FindView(surface);
  st.pointerSerial = serial;
  st.pointerFocus = v;
  if (!v) return;
  if (st.cursorHidden) wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
  if (!pointerPlaced) {
    pointerPlaced = true;
    if (v->window->fullScreen) {
      const POINT p = ScreenPoint(*v, wl_fixed_to_double(sx), wl_fixed_to_double(sy));
      const POINT core = platform::detail::CursorPosition();
      pointerOffset = POINT{core.x - p.x, core.y - p.y};
    }
  }
  MoveTo(*v, sx, sy);
  // The program's WM_SETCURSOR chose the cursor (the saver hides it); the
  // core starts with none set, which it does not report as a change.
  CursorChanged(platform::detail::CurrentCursorHandle());
}

void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface* surface) {
  State& st = Get();
  if (st.pointerFocus && st.pointerFocus->surface == surface) st.pointerFocus = nullptr;
}

void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t sx, wl_fixed_t sy) {
  State& st = Get();
  if (st.pointerFocus) MoveTo(*st.pointerFocus, sx, sy);
}

void PointerButton(void*, wl_pointer*, uint32_t serial, uint32_t, uint32_t button,
                   uint32_t state) {
  State& st = Get();
  st.pointerSerial = serial;
  if (!st.pointerFocus) return;
  platform::detail::MouseButton b;
  switch (button) {
    case BTN_LEFT:
      b = platform::detail::MouseButton::Left;
      break;
    case BTN_RIGHT:
      b = platform::detail::MouseButton::Right;
      break;
    case BTN_MIDDLE:
      b = platform::detail::MouseButton::Middle;
      break;
    default:
      return;
  }
  platform::detail::InputMouseButton(b, state == WL_POINTER_BUTTON_STATE_PRESSED);
}

void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

// Bound at version 5 at most: axis_value120 of version 8 never comes.
const wl_pointer_listener kPointerListener = {PointerEnter,      PointerLeave, PointerMotion,
                                              PointerButton,     PointerAxis,  PointerFrame,
                                              PointerAxisSource, PointerAxisStop,
                                              PointerAxisDiscrete, nullptr};

}  // namespace

void SeatCapabilities(uint32_t caps) {
  State& st = Get();
  const bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
  const bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
  if (keyboard && !st.keyboard) {
    st.keyboard = wl_seat_get_keyboard(st.seat);
    wl_keyboard_add_listener(st.keyboard, &kKeyboardListener, nullptr);
  } else if (!keyboard && st.keyboard) {
    wl_keyboard_release(st.keyboard);
    st.keyboard = nullptr;
  }
  if (pointer && !st.pointer) {
    st.pointer = wl_seat_get_pointer(st.seat);
    wl_pointer_add_listener(st.pointer, &kPointerListener, nullptr);
  } else if (!pointer && st.pointer) {
    wl_pointer_release(st.pointer);
    st.pointer = nullptr;
  }
}

void ReleaseSeat() {
  State& st = Get();
  if (st.keyboard) wl_keyboard_release(st.keyboard);
  if (st.pointer) wl_pointer_release(st.pointer);
  if (st.keyState) xkb_state_unref(st.keyState);
  if (st.keymap) xkb_keymap_unref(st.keymap);
  st.keyboard = nullptr;
  st.pointer = nullptr;
  st.keyState = nullptr;
  st.keymap = nullptr;
  pointerPlaced = false;
  pointerOffset = POINT{0, 0};
  pendingDeactivate = nullptr;
}

// After a batch of events: a focus that left our windows for good.
// A keyboard that goes away (a virtual one whose client ended, one
// unplugged) leaves its focus first: the seat's capabilities follow
// within what the compositor has sent, which a round trip reads; that is
// no focus lost to another program.
void SettleFocus() {
  State& st = Get();
  if (!pendingDeactivate) return;
  if (st.keyboard && wl_display_roundtrip(st.display) < 0) ConnectionLost();
  const HWND lost = pendingDeactivate ? RootOf(pendingDeactivate) : nullptr;
  pendingDeactivate = nullptr;
  if (st.keyboardFocus || !st.keyboard) return;
  if (lost && Foreground() == lost) Activate(nullptr);
}

}  // namespace platform::wayland
