// Message boxes of the X11 back end: a small managed window with the text,
// the buttons of the MB_ type, Enter for the default button and Esc for
// Cancel (or the only button). It runs its own loop on the connection, as
// a system message box does, and returns the id of the button chosen.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include "platform/x11/X11State.h"

namespace platform::x11 {
namespace {

// One button of the box. Its place in the list is both its position from left to right and the
// index that the default-button bits of the type select.
struct Choice {
  const char* label;
  int id;
};

std::vector<Choice> ChoicesFor(UINT type) {
  // The type also carries icon and default-button bits, so it is masked first: MB_YESNO |
  // MB_DEFBUTTON2 is 0x104, and the mask leaves 4, MB_YESNO.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO:
      return {{"Yes", IDYES}, {"No", IDNO}};
    case MB_RETRYCANCEL:
      return {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default:
      // MB_OK and unlisted types end here, so the list is never empty and index 0 is valid for the
      // caller.
      return {{"OK", IDOK}};
  }
}

std::vector<std::string> Lines(const std::string& text) {
  // Starting with one empty line keeps back() valid and gives empty text a height of one line.
  // "a\r\nb" becomes "a" and "b"; a final newline adds a blank line.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r')
      lines.back() += c;
  }
  return lines;
}

}  // namespace

int MessageBox(HWND, const char* text, const char* caption, UINT type) {
  State& st = Get();
  const std::vector<Choice> choices = ChoicesFor(type);
  // MB_DEFBUTTON2 is 0x100, so the shift gives the zero-based index 1. An index past the last
  // button, such as 2 with Yes and No, falls back to the first.
  int defaultIndex = static_cast<int>((type >> 8) & 0xF);
  if (defaultIndex >= static_cast<int>(choices.size())) defaultIndex = 0;
  // Stays 0 for types with several buttons but no Cancel, such as MB_YESNO; Esc is then ignored.
  int escapeId = 0;
  for (const Choice& c : choices)
    if (c.id == IDCANCEL) escapeId = IDCANCEL;
  if (choices.size() == 1) escapeId = choices[0].id;
  // Without a font nothing can be measured, and without a live connection nothing shown, so the
  // default button is the answer at once.
  if (!st.font || !Live()) return choices[static_cast<size_t>(defaultIndex)].id;

  const std::vector<std::string> lines = Lines(text);
  const int lineHeight = st.font->ascent + st.font->descent;
  int textWidth = 0;
  for (const std::string& l : lines)
    textWidth = std::max(textWidth, XTextWidth(st.font, l.data(), static_cast<int>(l.size())));
  const int buttonW = 75, buttonH = 23, gap = 8, margin = 16;
  // The last button has no gap after it: three buttons take 3 * 83 - 8 = 241 pixels.
  const int buttonsW = static_cast<int>(choices.size()) * (buttonW + gap) - gap;
  const int width = std::max(textWidth, buttonsW) + 2 * margin;
  // The three margins lie above the text, between text and buttons, and below the buttons.
  const int height = static_cast<int>(lines.size()) * lineHeight + buttonH + 3 * margin;
  const int sw = DisplayWidth(st.display, st.screen), sh = DisplayHeight(st.display, st.screen);

  XSetWindowAttributes a{};
  a.background_pixel = WhitePixel(st.display, st.screen);
  a.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask;
  const Window box = XCreateWindow(st.display, st.root, (sw - width) / 2, (sh - height) / 2,
                                   static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                   st.depth, InputOutput, st.visual, CWBackPixel | CWEventMask, &a);
  XStoreName(st.display, box, caption);
  XChangeProperty(st.display, box, st.netWmName, st.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption),
                  static_cast<int>(std::strlen(caption)));
  XClassHint cls{const_cast<char*>("tesra"), const_cast<char*>("Tesra")};
  XSetClassHint(st.display, box, &cls);
  // Asks the window manager to send a close request as a message instead of cutting the client's
  // connection.
  XSetWMProtocols(st.display, box, &st.wmDeleteWindow, 1);
  XMapRaised(st.display, box);

  const int buttonsTop = height - margin - buttonH;
  const int buttonsLeft = (width - buttonsW) / 2;
  auto draw = [&] {
    XClearWindow(st.display, box);
    XSetForeground(st.display, st.gc, BlackPixel(st.display, st.screen));
    // XDrawString places text by its baseline, hence the ascent added to the top of each line.
    for (size_t i = 0; i < lines.size(); ++i)
      XDrawString(st.display, box, st.gc, margin,
                  margin + static_cast<int>(i) * lineHeight + st.font->ascent, lines[i].data(),
                  static_cast<int>(lines[i].size()));
    for (size_t i = 0; i < choices.size(); ++i) {
      const int x = buttonsLeft + static_cast<int>(i) * (buttonW + gap);
      XDrawRectangle(st.display, box, st.gc, x, buttonsTop, buttonW, buttonH);
      if (static_cast<int>(i) == defaultIndex)
        XDrawRectangle(st.display, box, st.gc, x + 1, buttonsTop + 1, buttonW - 2, buttonH - 2);
      const int lw = XTextWidth(st.font, choices[i].label,
                                static_cast<int>(std::string(choices[i].label).size()));
      XDrawString(st.display, box, st.gc, x + (buttonW - lw) / 2,
                  buttonsTop + (buttonH - lineHeight) / 2 + st.font->ascent, choices[i].label,
                  static_cast<int>(std::string(choices[i].label).size()));
    }
  };

  // 0 means no choice yet, which works because no button id is 0.
  int answer = 0;
  while (!answer && !st.lost) {
    XEvent e;
    // Takes only this window's events; those of other windows stay in Xlib's queue for the main
    // loop.
    XWindowEvent(st.display, box,
                 ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      draw();
    } else if (e.type == MapNotify) {
      // The focus is requested only after mapping, since the server rejects the request for a
      // window that is not viewable.
      XSetInputFocus(st.display, box, RevertToParent, CurrentTime);
    } else if (e.type == KeyPress) {
      // Index 0 is the unshifted symbol, so held modifiers do not matter.
      const KeySym k = XLookupKeysym(&e.xkey, 0);
      if (k == XK_Return || k == XK_KP_Enter || k == XK_space)
        answer = choices[static_cast<size_t>(defaultIndex)].id;
      else if (k == XK_Escape && escapeId)
        answer = escapeId;
    } else if (e.type == ButtonPress && e.xbutton.button == Button1) {
      // The same geometry as in draw; change both together or clicks will miss the drawn buttons.
      for (size_t i = 0; i < choices.size(); ++i) {
        const int x = buttonsLeft + static_cast<int>(i) * (buttonW + gap);
        if (e.xbutton.x >= x && e.xbutton.x < x + buttonW && e.xbutton.y >= buttonsTop &&
            e.xbutton.y < buttonsTop + buttonH)
          answer = choices[i].id;
      }
    } else if (e.type == DestroyNotify) {
      break;
    }
    // The window manager's close box arrives as a client message, which
    // XWindowEvent does not return: look for it separately.
    XEvent m;
    while (XCheckTypedWindowEvent(st.display, box, ClientMessage, &m))
      if (static_cast<Atom>(m.xclient.data.l[0]) == st.wmDeleteWindow)
        answer = escapeId ? escapeId : choices[static_cast<size_t>(defaultIndex)].id;
  }
  XDestroyWindow(st.display, box);
  // No event wait follows here to send the buffered destroy request, so it is flushed now.
  XFlush(st.display);
  // A loop that ended without a choice, by a lost connection or a destroyed window, counts as the
  // default button.
  return answer ? answer : choices[static_cast<size_t>(defaultIndex)].id;
}

}  // namespace platform::x11
