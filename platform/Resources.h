#pragma once
// Resources of a program built with our Win32 layer. On Windows the linker
// puts the dialog templates and the string table in the module; here the
// program registers the same data at start-up, before it asks for them with
// DialogBoxParamA(instance, MAKEINTRESOURCE(id), ...) and LoadStringA. The
// registered data is not copied (dialog templates) or is copied (strings),
// as each function says.
#include "platform/Win32.h"

namespace platform {

// One control of a dialog template. Positions and sizes are in dialog units.
struct DialogItem {
  const char* className;  // "BUTTON" or "STATIC"
  const char* text;
  int id;       // control id; -1 (IDC_STATIC) for texts nobody addresses
  DWORD style;  // WS_CHILD | WS_VISIBLE | BS_... / SS_... | WS_TABSTOP | WS_GROUP
  int x, y, cx, cy;
};

// A dialog template, the in-program form of a DIALOGEX resource.
struct DialogTemplate {
  const char* caption;
  DWORD style;  // WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | ...
  DWORD exStyle;
  int x, y, cx, cy;  // dialog units
  const char* fontName;
  int pointSize;
  const DialogItem* items;  // in tab order
  int itemCount;
};

// Makes `dialog` the template of resource `id`. The template and its items
// must outlive every dialog made from it (static data in practice).
// Registering an id again replaces the template.
void RegisterDialogResource(int id, const DialogTemplate* dialog);

// Makes `text` (copied) string `id` of the string table.
void RegisterStringResource(int id, const char* text);

}  // namespace platform
