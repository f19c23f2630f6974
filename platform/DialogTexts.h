#pragma once
// Where the texts of a dialog's controls go (internal to platform/). The
// core's dialogs draw their faces but not their texts; a back end draws
// these with a font of its own, after the face, in this order. One rule
// for every back end, in the dialog's client coordinates.
#include <functional>
#include <string>
#include <vector>

#include "platform/Win32.h"

namespace platform::detail {

struct DialogText {
  std::string text;  // mnemonic marks removed (but for SS_NOPREFIX statics)
  int x = 0, y = 0;  // the start of its base line
  RECT clip{};       // the text is cut at this box
  bool enabled = true;
  // A group box's caption interrupts the frame line: this box is painted
  // with the face colour first (empty otherwise).
  RECT gap{};
  // The control has the focus: a dotted frame around the text (empty
  // otherwise).
  RECT focusFrame{};
};

// The texts of `dialog`'s visible controls, for a font of `ascent` and
// `lineHeight` pixels whose width of a text is `width(text)`.
std::vector<DialogText> LayoutDialogTexts(HWND dialog,
                                          const std::function<int(const std::string&)>& width,
                                          int ascent, int lineHeight);

// `text` without the '&' marks of mnemonics ("&&" stands for one '&').
std::string PlainText(const std::string& text);

}  // namespace platform::detail
