/*
 * Builds the configuration dialog as constant tables and registers it, with the display name,
 * under the ids from resource.h. ConfigDialog.def is included twice under different macros: the
 * first pass keeps the control entries, the second the dialog entry. The dialog template then
 * points at the control array, and registration passes on the template's address.
 */
#include "host/resources/Resources.h"

#include "host/resources/resource.h"
#include "platform/Resources.h"

// The dialog comes from the same description as the one in tesra.rc, so the
// two builds cannot drift apart.

namespace {

#define TESRA_DIALOG(caption, style, exStyle, x, y, cx, cy, font, points)
// Each control gets WS_CHILD and WS_VISIBLE here; the parentheses keep a compound style argument
// whole under the OR.
#define TESRA_CONTROL(cls, text, id, style, x, y, cx, cy) \
  {cls, text, id, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | (style)), x, y, cx, cy},
const platform::DialogItem kConfigItems[] = {
#include "host/resources/ConfigDialog.def"
};
#undef TESRA_DIALOG
#undef TESRA_CONTROL

constexpr int kConfigItemCount = sizeof kConfigItems / sizeof kConfigItems[0];

// This pass has to follow the array, because the template stores its address and its count.
#define TESRA_DIALOG(caption, style, exStyle, x, y, cx, cy, font, points)      \
  const platform::DialogTemplate kConfigDialog = {caption,                     \
                                                  static_cast<DWORD>(style),   \
                                                  static_cast<DWORD>(exStyle), \
                                                  x,                           \
                                                  y,                           \
                                                  cx,                          \
                                                  cy,                          \
                                                  font,                        \
                                                  points,                      \
                                                  kConfigItems,                \
                                                  kConfigItemCount};
#define TESRA_CONTROL(cls, text, id, style, x, y, cx, cy)
#include "host/resources/ConfigDialog.def"
#undef TESRA_DIALOG
#undef TESRA_CONTROL

}  // namespace

void RegisterHostResources() {
  platform::RegisterDialogResource(IDD_CONFIG, &kConfigDialog);
  platform::RegisterStringResource(IDS_DISPLAY_NAME, TESRA_DISPLAY_NAME);
}
