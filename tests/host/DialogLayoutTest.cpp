// The configuration dialog's layout in the Linux layer's dialog font, a
// 6 x 13 cell font whose cell is also the layer's dialog base unit: every
// text fits the control that shows it and no two controls overlap. The
// system font of a Windows build is narrower than the cell font for the same
// dialog units, so a text that fits here fits there too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/resources/resource.h"
#include "platform/Dialogs.h"
#include "platform/Win32.h"

namespace tesra_test {
namespace {

struct Control {
  const char* cls;
  const char* text;
  int id;
  DWORD style;
  int x, y, cx, cy;  // dialog units
};

#define TESRA_DIALOG(caption, style, exStyle, x, y, cx, cy, font, points)
#define TESRA_CONTROL(cls, text, id, style, x, y, cx, cy) \
  {cls, text, id, static_cast<DWORD>(style), x, y, cx, cy},
const Control kControls[] = {
#include "host/resources/ConfigDialog.def"
};
#undef TESRA_DIALOG
#undef TESRA_CONTROL

#define TESRA_DIALOG(caption, style, exStyle, x, y, cx, cy, font, points) \
  const int kDialogWidth = cx;
#define TESRA_CONTROL(cls, text, id, style, x, y, cx, cy)
#include "host/resources/ConfigDialog.def"
#undef TESRA_DIALOG
#undef TESRA_CONTROL

constexpr int kCell = platform::detail::kDialogBaseX;  // pixels per character
constexpr int kBoxAndGap = 12 + 5;                     // check box or radio circle before its label

int Pixels(int dialogUnits) {
  return dialogUnits * platform::detail::kDialogBaseX / 4;
}

// The text as drawn: '&' marks a mnemonic and is not shown.
int TextWidth(const char* text) {
  int n = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '&' && p[1]) ++p;
    ++n;
  }
  return n * kCell;
}

bool IsButton(const Control& c, DWORD type) {
  return std::strcmp(c.cls, "BUTTON") == 0 && (c.style & BS_TYPEMASK) == type;
}

bool IsLabelled(const Control& c) {
  return IsButton(c, BS_AUTOCHECKBOX) || IsButton(c, BS_AUTORADIOBUTTON) ||
         IsButton(c, BS_CHECKBOX) || IsButton(c, BS_RADIOBUTTON);
}

bool Inside(const Control& inner, const Control& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

// The width a control's text needs, in pixels.
int NeededWidth(const Control& c) {
  if (IsButton(c, BS_GROUPBOX)) return 8 + TextWidth(c.text) + 4;
  if (IsLabelled(c)) return kBoxAndGap + TextWidth(c.text);
  return TextWidth(c.text);
}

// The width the layer gives a control's text, in pixels. Texts are cut at
// their control's edge, but for the label of a check box or radio button,
// which the cell font makes wider than the system's: it runs on up to the
// next control to its right, the frame of its group or the dialog's edge.
int RoomFor(const Control& c) {
  if (!IsLabelled(c)) return Pixels(c.cx);
  int right = kDialogWidth;
  for (const Control& o : kControls) {
    if (&o == &c) continue;
    if (IsButton(o, BS_GROUPBOX) && Inside(c, o)) {
      right = std::min(right, o.x + o.cx);
    } else if (o.x >= c.x + c.cx && o.y < c.y + c.cy && c.y < o.y + o.cy) {
      right = std::min(right, o.x);
    }
  }
  return Pixels(right - c.x);
}

TEST(ConfigDialogLayout, EveryTextFitsItsControlInTheLayersFont) {
  for (const Control& c : kControls) {
    EXPECT_LE(NeededWidth(c), RoomFor(c))
        << '"' << c.text << "\" needs " << NeededWidth(c) << " pixels, has " << RoomFor(c);
    EXPECT_LE(c.x + c.cx, kDialogWidth) << c.text;
  }
}

TEST(ConfigDialogLayout, NoTwoControlsOverlapButAGroupBoxAndWhatItHolds) {
  const int n = static_cast<int>(sizeof kControls / sizeof kControls[0]);
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const Control &a = kControls[i], &b = kControls[j];
      const bool overlap =
          a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
      if (!overlap) continue;
      const bool grouped =
          (IsButton(a, BS_GROUPBOX) && Inside(b, a)) || (IsButton(b, BS_GROUPBOX) && Inside(a, b));
      EXPECT_TRUE(grouped) << '"' << a.text << "\" overlaps \"" << b.text << '"';
    }
  }
}

}  // namespace
}  // namespace tesra_test
