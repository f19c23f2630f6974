// Where the texts of a dialog's controls go (platform/DialogTexts.h).
#include "platform/DialogTexts.h"

#include "platform/WindowStore.h"

namespace platform::detail {

std::string PlainText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::vector<DialogText> LayoutDialogTexts(HWND dialog,
                                          const std::function<int(const std::string&)>& width,
                                          int ascent, int lineHeight) {
  std::vector<DialogText> out;
  auto d = FindWindowRecord(dialog);
  if (!d) return out;
  const HWND focus = Focus();
  const int dialogWidth = d->clientRect.right - d->clientRect.left;
  for (HWND child : d->children) {
    auto w = FindWindowRecord(child);
    if (!w || !w->visible || !w->cls) continue;
    DialogText t;
    t.text = (w->style & SS_NOPREFIX) && w->cls->name == "STATIC" ? w->title : PlainText(w->title);
    const int l = w->rect.left - d->clientRect.left, top = w->rect.top - d->clientRect.top;
    const int r = w->rect.right - d->clientRect.left, b = w->rect.bottom - d->clientRect.top;
    const int textWidth = width(t.text);
    int x = l, y = top + ascent;
    bool frame = false, pushButton = false;
    if (w->cls->name == "STATIC") {
      const DWORD align = w->style & SS_TYPEMASK;
      if (align == SS_RIGHT)
        x = r - textWidth;
      else if (align == SS_CENTER)
        x = l + (r - l - textWidth) / 2;
    } else if (w->cls->name == "BUTTON") {
      const DWORD type = w->style & BS_TYPEMASK;
      if (type == BS_GROUPBOX) {
        x = l + 8;
        y = top + ascent - 2;
        t.gap = RECT{x - 2, top, x + textWidth + 2, top + lineHeight};
      } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        pushButton = true;
        x = l + (r - l - textWidth) / 2;
        y = top + (b - top - lineHeight) / 2 + ascent;
        frame = true;
      } else {
        // Check boxes and radio buttons: the text follows the 12-pixel box.
        x = l + 12 + 5;
        y = top + (b - top - lineHeight) / 2 + ascent;
        frame = true;
      }
    }
    t.x = x;
    t.y = y;
    // A text longer than its control is cut at the control's edge, as the
    // system's controls cut it; the label of a check box or radio button,
    // which a back end's cell font makes wider than the system's, may run
    // on to the dialog's edge.
    t.clip = RECT{l, top, frame && !pushButton ? dialogWidth : r, b};
    t.enabled = w->enabled;
    if (frame && child == focus)
      t.focusFrame = RECT{x - 2, y - ascent - 2, x + textWidth + 2, y - ascent + lineHeight + 2};
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace platform::detail
