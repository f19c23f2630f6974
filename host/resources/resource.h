#pragma once
// Resource ids shared by tesra.rc and the code. Every id must be #defined
// here: windres turns an undefined name into a string id, and the lookup by
// number then fails at run time without a warning.

#define IDS_DISPLAY_NAME 1  // string 1: the name the display control panel lists
#define TESRA_DISPLAY_NAME "Tesra"
#define IDI_TESRA 1     // icon group 1
#define IDD_CONFIG 104  // the configuration dialog

// Controls of the configuration dialog.
#define IDC_OPAQUE 101
#define IDC_CUBE 102
#define IDC_SIMPLEX 103
#define IDC_ROTATE3D 104
#define IDC_SHAPE 105
#define IDC_CELL16 106
#define IDC_CELL24 107
#define IDC_CELL120 108
#define IDC_CELL600 109
#define IDC_TEXT (-1)
