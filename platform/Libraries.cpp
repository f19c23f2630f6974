// Libraries loaded by name. Our layer never loads code from the file
// system: the system libraries a Windows program asks for do not exist
// here, so every load fails with ERROR_MOD_NOT_FOUND (126) unless a test
// registered an in-process stand-in of that name. Names match without
// regard to case or folder, and a name without an extension means ".DLL",
// as Windows searches.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/CoreState.h"
#include "platform/Handles.h"
#include "platform/Reset.h"
#include "platform/Win32.h"

namespace platform::detail {
namespace {

struct Library {
  std::string name;
  std::vector<std::pair<std::string, FARPROC>> functions;
  HMODULE handle = nullptr;
  int loads = 0;
  int handles = 0;
};

std::map<std::string, Library>& Libraries() {
  static std::map<std::string, Library> libraries;
  return libraries;
}

std::string Normalise(std::string name) {
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.find('.') == std::string::npos) name += ".dll";
  // A trailing dot means "no extension" to Windows.
  if (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

Library* ByHandle(HMODULE module) {
  for (auto& [key, lib] : Libraries())
    if (lib.handle == module) return &lib;
  return nullptr;
}

}  // namespace

void ResetLibraries() {
  Libraries().clear();
}

}  // namespace platform::detail

using namespace platform::detail;

HMODULE platform::detail::LoadedModuleHandle(LPCSTR name) {
  auto it = Libraries().find(Normalise(name));
  return it != Libraries().end() && it->second.handles > 0 ? it->second.handle : nullptr;
}

void platform::detail::AddStandInLibrary(const std::string& name,
                                         std::vector<std::pair<std::string, FARPROC>> functions) {
  Library lib;
  lib.name = Normalise(name);
  lib.functions = std::move(functions);
  lib.handle = ToHandle<HMODULE>(NewHandleValue());
  Libraries()[lib.name] = std::move(lib);
}

LibraryUse platform::detail::StandInLibraryUse(const std::string& name) {
  auto it = Libraries().find(Normalise(name));
  if (it == Libraries().end()) return {};
  return {it->second.loads, it->second.handles};
}

HMODULE LoadLibraryExA(LPCSTR name, HANDLE reserved, DWORD) {
  if (!name || !*name || reserved) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto it = Libraries().find(Normalise(name));
  if (it == Libraries().end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  it->second.loads++;
  it->second.handles++;
  return it->second.handle;
}

HMODULE LoadLibraryA(LPCSTR name) {
  return LoadLibraryExA(name, nullptr, 0);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  Library* lib = ByHandle(module);
  if (!lib || lib->handles == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (name && !IS_INTRESOURCE(name)) {
    for (const auto& [fname, fn] : lib->functions)
      if (fname == name) return fn;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  Library* lib = ByHandle(module);
  if (!lib || lib->handles == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  lib->handles--;
  return TRUE;
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
  static const char kDir[] = "C:\\Windows\\System32";
  const UINT length = sizeof kDir - 1;
  // Too small a buffer is left alone; the size needed, with the
  // terminator, is returned.
  if (!buffer || size <= length) return length + 1;
  std::copy_n(kDir, length + 1, buffer);
  return length;
}
