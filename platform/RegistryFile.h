#pragma once
// The registry of the current user as a REGEDIT4 text file (internal to
// platform/).
//
// Where: $XDG_CONFIG_HOME/tesra/registry.reg, or ~/.config/tesra/ when
// XDG_CONFIG_HOME is unset, empty or not an absolute path.
//
// Form:
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Zorvane\Tesra]
//   "Opaque"=dword:00000001
//   "Name"="text, with \\ and \" escaped"
//   "Bytes"=hex:01,ff,00
//   "Other"=hex(7):61,00,00
//   @="the key's default value"
// Strings are REG_SZ values that end in their one terminator and hold no
// line break; DWORDs are 4-byte REG_DWORD values; every other value is
// written as hex (REG_BINARY) or hex(type). Long hex lists may continue on
// the next line after a trailing backslash. Blank lines and lines starting
// with ';' are ignored.
//
// Safety: a file that is not of this form (a wrong header, a line that
// does not parse, a key outside HKEY_CURRENT_USER, a deletion entry) is
// damaged and reads as no keys at all. Reading never writes. A save writes
// a temporary file in the same folder, flushes it to disk and renames it
// over the old one, so the stored file is always either the old or the new
// one; when the save replaces a damaged file, that file is first kept
// beside it as registry.reg.damaged.
#include <string>
#include <utility>
#include <vector>

#include "platform/Win32.h"

namespace platform::detail {

struct RegValue {
  std::string name;  // "" is the default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct RegKey {
  std::string path;              // below HKEY_CURRENT_USER, "A\B\C"; "" is the root
  std::vector<RegValue> values;  // in the order they were first set
};

struct RegStore {
  std::vector<RegKey> keys;  // sorted by path without regard to case

  RegKey* Find(const std::string& path);
  // True when `path` is a key or an ancestor of one (the root always is).
  bool Exists(const std::string& path) const;
  // Makes `path` and its ancestors keys; returns the key.
  RegKey& Create(const std::string& path);
};

enum class LoadResult { Ok, Missing, Damaged };

std::string RegistryFilePath();
std::string FormatRegistry(const RegStore& store);
bool ParseRegistry(const std::string& text, RegStore* store);
LoadResult LoadRegistry(const std::string& file, RegStore* store);
// False when the folder or file cannot be written; the old file then stays.
bool SaveRegistry(const std::string& file, const RegStore& store, bool replacingDamaged);

}  // namespace platform::detail
