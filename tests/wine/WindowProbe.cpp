// Looks at the system from inside Wine on behalf of the end-to-end tests.
//
//   window-probe find <class> <title>   the top-level window, its styles,
//                                        rectangle and owner, and the screen
//                                        size;
//                                        exit 1 when there is none
//   window-probe post <hwnd> <message> <wParam> <lParam>
//                                        posts a message (numbers in decimal
//                                        or 0x hex); exit 1 when that fails
//   window-probe load <library> [<function>]
//                                        loads a library by the plain
//                                        search order and says from where,
//                                        and whether it has the function
//   window-probe version                 the platform and version that
//                                        GetVersionExA reports
//   window-probe saver-running           whether the system holds a screen
//                                        saver to be running
//   window-probe dialog <title>          for each control of the dialog in
//                                        tab order, its id,
//                                        class, style, check state, text and
//                                        rectangle in client pixels
//   window-probe resources <file>        string 1, the sizes in icon group
//                                        1 and whether a version record
//                                        exists; then the header of dialog
//                                        104; then the manifest text
//   window-probe file-version <file>     the version record as the system's
//                                        version calls read it: the fixed
//                                        file and product versions, then
//                                        "Name=value" for each string of
//                                        its first translation
//
// Every answer but those of resources and file-version is one line on standard output.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

ULONG_PTR Number(const char* text) {
  return std::strtoull(text, nullptr, 0);
}

int Find(const char* className, const char* title) {
  HWND window = FindWindowA(className, title);
  if (!window) {
    std::printf("none\n");
    return 1;
  }
  RECT r;
  GetWindowRect(window, &r);
  std::printf(
      "window %llu style=0x%08lx exstyle=0x%08lx rect=%ld,%ld,%ldx%ld visible=%d screen=%dx%d"
      " owner=%llu\n",
      static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)),
      static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
      static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)), r.left, r.top,
      r.right - r.left, r.bottom - r.top, IsWindowVisible(window) ? 1 : 0,
      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
      static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(GetWindow(window, GW_OWNER))));
  return 0;
}

int Post(char** argv) {
  HWND window = reinterpret_cast<HWND>(Number(argv[0]));
  const BOOL ok =
      PostMessageA(window, static_cast<UINT>(Number(argv[1])), static_cast<WPARAM>(Number(argv[2])),
                   static_cast<LPARAM>(Number(argv[3])));
  std::printf(ok ? "posted\n" : "not posted\n");
  return ok ? 0 : 1;
}

int Load(const char* name, const char* function) {
  HMODULE library = LoadLibraryA(name);
  if (!library) {
    std::printf("not loaded error=%lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  char path[MAX_PATH] = "";
  GetModuleFileNameA(library, path, MAX_PATH);
  std::printf("loaded %s", path);
  if (function) {
    std::printf(" %s=%s", function, GetProcAddress(library, function) ? "found" : "missing");
  }
  std::printf("\n");
  FreeLibrary(library);
  return 0;
}

int SaverRunning() {
  BOOL running = FALSE;
  if (!SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0)) return 1;
  std::printf("running=%d\n", running ? 1 : 0);
  return 0;
}

int Version() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return 1;
  std::printf("platform=%lu version=%lu.%lu\n", static_cast<unsigned long>(version.dwPlatformId),
              static_cast<unsigned long>(version.dwMajorVersion),
              static_cast<unsigned long>(version.dwMinorVersion));
  return 0;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM dialog) {
  if (GetParent(control) != reinterpret_cast<HWND>(dialog)) return TRUE;
  char className[64] = "";
  char text[128] = "";
  GetClassNameA(control, className, sizeof className);
  GetWindowTextA(control, text, sizeof text);
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, reinterpret_cast<HWND>(dialog), reinterpret_cast<POINT*>(&r), 2);
  const int id = GetDlgCtrlID(control);
  std::printf("control id=%d class=%s style=0x%08lx checked=%u rect=%ld,%ld,%ldx%ld text=%s\n",
              static_cast<short>(id), className,
              static_cast<unsigned long>(GetWindowLongA(control, GWL_STYLE)),
              IsDlgButtonChecked(reinterpret_cast<HWND>(dialog), id), r.left, r.top,
              r.right - r.left, r.bottom - r.top, text);
  return TRUE;
}

int Dialog(const char* title) {
  HWND dialog = FindWindowA(reinterpret_cast<const char*>(32770), title);
  if (!dialog) {
    std::printf("none\n");
    return 1;
  }
  EnumChildWindows(dialog, PrintControl, reinterpret_cast<LPARAM>(dialog));
  return 0;
}

// The layout of an icon group: a 6-byte header whose third 16-bit word is
// the number of images, then a 14-byte entry per image that starts with its
// width and height in bytes (0 meaning 256).
std::string IconSizes(HMODULE module) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON);
  if (!found) return "none";
  const unsigned char* group =
      static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  if (!group || size < 6) return "damaged";
  const unsigned count = group[4] | group[5] << 8;
  std::string sizes;
  for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= size; ++i) {
    const unsigned char* entry = group + 6 + 14 * i;
    if (!sizes.empty()) sizes += ",";
    sizes +=
        std::to_string(entry[0] ? entry[0] : 256) + "x" + std::to_string(entry[1] ? entry[1] : 256);
  }
  return sizes;
}

// Reads a dialog template as the resource compiler laid it out: 16-bit
// little-endian words, strings in UTF-16 (the texts here are ASCII), and
// for the menu and class either 0 (none), 0xFFFF and an ordinal, or a
// string. The extended form starts with version 1 and signature 0xFFFF.
class TemplateReader {
 public:
  TemplateReader(const unsigned char* data, DWORD size) : data_(data), size_(size) {}
  unsigned Word() {
    if (at_ + 2 > size_) {
      at_ = size_;
      return 0;
    }
    const unsigned w = data_[at_] | data_[at_ + 1] << 8;
    at_ += 2;
    return w;
  }
  unsigned long Long() {
    const unsigned long low = Word();
    return low | static_cast<unsigned long>(Word()) << 16;
  }
  std::string Text() {
    std::string text;
    while (unsigned c = Word()) text += c < 128 ? static_cast<char>(c) : '?';
    return text;
  }
  void SkipNameOrOrdinal() {
    const unsigned first = Word();
    if (first == 0xFFFF) {
      Word();
    } else if (first != 0) {
      while (Word()) {
      }
    }
  }
  void Skip(DWORD bytes) { at_ = at_ + bytes > size_ ? size_ : at_ + bytes; }

 private:
  const unsigned char* data_;
  DWORD size_;
  DWORD at_ = 0;
};

std::string DialogTemplate(HMODULE module) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(104), RT_DIALOG);
  if (!found) return "none";
  TemplateReader in(static_cast<const unsigned char*>(LockResource(LoadResource(module, found))),
                    SizeofResource(module, found));
  unsigned long style, exStyle;
  const unsigned version = in.Word();
  const bool extended = version == 1 && in.Word() == 0xFFFF;
  if (extended) {
    in.Long();  // help id
    exStyle = in.Long();
    style = in.Long();
  } else {
    in =
        TemplateReader(static_cast<const unsigned char*>(LockResource(LoadResource(module, found))),
                       SizeofResource(module, found));
    style = in.Long();
    exStyle = in.Long();
  }
  const unsigned controls = in.Word();
  const short x = static_cast<short>(in.Word()), y = static_cast<short>(in.Word());
  const short cx = static_cast<short>(in.Word()), cy = static_cast<short>(in.Word());
  in.SkipNameOrOrdinal();  // menu
  in.SkipNameOrOrdinal();  // window class
  const std::string caption = in.Text();
  std::string font = "none";
  if (style & DS_SETFONT) {
    const unsigned points = in.Word();
    if (extended) in.Skip(4);  // weight, italic, character set
    font = std::to_string(points) + "," + in.Text();
  }
  char line[512];
  std::snprintf(line, sizeof line,
                "extended=%d controls=%u at=%d,%d size=%dx%d style=0x%08lx exstyle=0x%08lx font=%s"
                " caption=%s",
                extended, controls, x, y, cx, cy, style, exStyle, font.c_str(), caption.c_str());
  return line;
}

int Resources(const char* file) {
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::printf("not loaded error=%lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  char name[128] = "";
  LoadStringA(module, 1, name, sizeof name);
  const bool version = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION) != nullptr;
  std::printf("string1=\"%s\" icons=%s version=%d\n", name, IconSizes(module).c_str(), version);
  std::printf("dialog104 %s\n", DialogTemplate(module).c_str());
  if (HRSRC manifest = FindResourceA(module, MAKEINTRESOURCEA(1), RT_MANIFEST)) {
    const char* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
    std::fwrite(text, 1, SizeofResource(module, manifest), stdout);
    std::printf("\n");
  }
  FreeLibrary(module);
  return 0;
}

int FileVersion(const char* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  if (!size) {
    std::printf("none error=%lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  std::string data(size, '\0');
  if (!GetFileVersionInfoA(file, 0, size, &data[0])) return 1;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return 1;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  const auto part = [](DWORD word, int high) {
    return static_cast<unsigned>(high ? HIWORD(word) : LOWORD(word));
  };
  std::printf("file=%u.%u.%u.%u product=%u.%u.%u.%u type=%lu\n", part(fixed->dwFileVersionMS, 1),
              part(fixed->dwFileVersionMS, 0), part(fixed->dwFileVersionLS, 1),
              part(fixed->dwFileVersionLS, 0), part(fixed->dwProductVersionMS, 1),
              part(fixed->dwProductVersionMS, 0), part(fixed->dwProductVersionLS, 1),
              part(fixed->dwProductVersionLS, 0), static_cast<unsigned long>(fixed->dwFileType));
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4)
    return 1;
  const auto* translation = static_cast<const WORD*>(value);
  for (const char* name : {"CompanyName", "FileDescription", "FileVersion", "InternalName",
                           "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"}) {
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                  translation[1], name);
    if (VerQueryValueA(data.data(), path, &value, &length) && length > 0)
      std::printf("%s=%s\n", name, static_cast<const char*>(value));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* command = argc > 1 ? argv[1] : "";
  if (!std::strcmp(command, "find") && argc == 4) return Find(argv[2], argv[3]);
  if (!std::strcmp(command, "post") && argc == 6) return Post(argv + 2);
  if (!std::strcmp(command, "load") && (argc == 3 || argc == 4))
    return Load(argv[2], argc == 4 ? argv[3] : nullptr);
  if (!std::strcmp(command, "version") && argc == 2) return Version();
  if (!std::strcmp(command, "saver-running") && argc == 2) return SaverRunning();
  if (!std::strcmp(command, "dialog") && argc == 3) return Dialog(argv[2]);
  if (!std::strcmp(command, "resources") && argc == 3) return Resources(argv[2]);
  if (!std::strcmp(command, "file-version") && argc == 3) return FileVersion(argv[2]);
  std::fprintf(stderr,
               "usage: window-probe find <class> <title> | post <hwnd> <msg> <wParam> <lParam> |"
               " load <library> [<function>] | version | dialog <title> | resources <file> |"
               " file-version <file>\n");
  return 2;
}
