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
// A key with no values whose existence follows from a subkey's section is
// not written as a section of its own; reading a section makes its
// ancestors exist, as importing a REGEDIT4 file does. So a deep key costs
// one section, not one per level.
//
// Safety: a file that is not of this form (a wrong header, a line that
// does not parse, a key outside HKEY_CURRENT_USER, a deletion entry, a
// NUL byte, a file cut short) is damaged and reads as no keys at all; so
// does a file above kMaxFileBytes. Something that is not a regular file
// once symbolic links are followed (a FIFO, a device, a folder) reads the
// same, and is never opened in a way that can block nor replaced. Each
// prints one line on stderr, a damaged file with the line where reading
// stopped. Reading
// never writes, and reading and writing take time linear (n log n) in
// the file's size.
//
// Saving: writers take an advisory lock on registry.reg.lock beside the
// file (flock(2)) and read the file afresh under it, so two processes
// never lose each other's changes. A save writes a temporary file
// (registry.reg.XXXXXX) in the same folder, flushes it to disk and
// renames it over the old one, so the stored file is always either the
// old or the new one. Temporary files that a killed save left are removed
// by the next save, under the lock. When registry.reg is a symbolic link,
// its target is the file that is written and the link stays. When the
// save replaces a damaged file, that file is first kept beside it as
// registry.reg.damaged, or registry.reg.damaged.N when that name is taken:
// a hard link, or when the file system or its rules refuse one, the file
// itself renamed aside; when neither is possible the save fails.
#include <map>
#include <string>
#include <unordered_map>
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
  std::vector<RegValue> values;  // in the order they were first set; change with SetValue

  RegValue* FindValue(const std::string& name);
  // Replaces the value of that name (in any case), or adds it at the end.
  void SetValue(RegValue value);
  bool EraseValue(const std::string& name);

 private:
  std::unordered_map<std::string, size_t> index_;  // folded name -> position in values
};

struct RegStore {
  // By path folded to lower case, so sorted as regedit sorts and prefix
  // searches find subkeys. Ancestors of a key are implied, not stored.
  std::map<std::string, RegKey> keys;

  RegKey* Find(const std::string& path);
  // True when `path` is a key or an ancestor of one (the root always is).
  bool Exists(const std::string& path) const;
  // Makes `path` a key (its ancestors then exist); returns the key.
  RegKey& Create(const std::string& path);
  void Erase(const std::string& path);
};

enum class LoadResult {
  Ok,
  Missing,
  Damaged,   // reads as no keys; a save keeps a copy first
  NotAFile,  // not a regular file: reads as no keys and is never replaced
};

// Files above this read as damaged.
constexpr long long kMaxFileBytes = 16ll << 20;

std::string RegistryFilePath();
std::string FormatRegistry(const RegStore& store);
// False for a damaged text; *stoppedAt (when given) is then the number,
// from 1, of the line where reading stopped.
bool ParseRegistry(const std::string& text, RegStore* store, int* stoppedAt = nullptr);
LoadResult LoadRegistry(const std::string& file, RegStore* store);

// One change of the file by this process: the lock, the store read afresh
// under it, and the temporary file that holds the store as last staged.
// Nothing reaches the file before Commit; a process that ends before it
// leaves the file as it was (and a temporary file the next save removes).
class RegistryWriter {
 public:
  RegistryWriter() = default;
  RegistryWriter(const RegistryWriter&) = delete;
  RegistryWriter& operator=(const RegistryWriter&) = delete;
  ~RegistryWriter() { Abandon(); }

  // Takes the lock (waiting a few seconds at most), removes stale
  // temporary files and reads the file. False when the folder cannot be
  // written, the lock cannot be had or the file is not a regular file.
  bool Begin(const std::string& file);
  RegStore& Store() { return store_; }
  // Writes the store to a new temporary file and flushes it; before the
  // first one replaces a damaged file, keeps that file. False when either
  // cannot be done; the last staged file then stays the one to commit.
  bool Stage();
  // Renames the last staged file over the registry and releases the lock;
  // the store stays as it was staged.
  bool Commit();
  // Drops the staged file and releases the lock.
  void Abandon();
  // The errno of the last failure of Begin, Stage or Commit (ENOSPC when
  // the disk is full), 0 when none has failed.
  int Error() const { return error_; }

 private:
  bool Fail(int error);
  bool KeepDamaged();
  void RemoveStaleTemporaries();

  std::string target_;  // the file written: registry.reg, or its link's target
  RegStore store_;
  LoadResult loaded_ = LoadResult::Missing;
  int lockFd_ = -1;
  int owner_ = 0;       // the process that began; a forked child leaves its files alone
  std::string staged_;  // path of the last staged temporary file
  bool keptDamaged_ = false;
  std::string movedAside_;  // where a damaged file was renamed to, if it was
  int error_ = 0;
};

}  // namespace platform::detail
