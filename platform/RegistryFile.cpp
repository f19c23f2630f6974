// Reading and writing the REGEDIT4 file; the form and the safety rules are
// in RegistryFile.h.
#include "platform/RegistryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/CoreState.h"

namespace platform::detail {
namespace {

// The only hive that ParseRegistry accepts in a section header, matched there without regard to
// case; FormatRegistry writes it in front of each key's path.
const char kHive[] = "HKEY_CURRENT_USER";
const char kHeader[] = "REGEDIT4";

// Names and paths compare without regard to ASCII case.
std::string Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Gives the same answer as comparing Fold(a) with Fold(b), but builds no copies. Bytes outside A
// to Z must match exactly.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// compare cuts the range at the end of s, so an s shorter than the prefix is unequal rather than
// an error.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Escapes only the two characters that ReadQuoted unescapes: a"b\c is written as "a\"b\\c". The
// two must change together, or saved names and strings no longer read back the same.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// Tells whether the quoted form can hold the value without loss. ParseValue adds exactly one NUL
// at the end, so the data must end in one and hold no other. A line break would split the entry
// over two lines. REG_SZ data that fails this test is written as hex(1) bytes instead.
bool PlainString(const RegValue& v) {
  if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
  for (size_t i = 0; i + 1 < v.data.size(); ++i)
    if (v.data[i] == 0 || v.data[i] == '\n' || v.data[i] == '\r') return false;
  return true;
}

// Picks the most readable form that ParseValue turns back into the same type and bytes. A
// REG_DWORD whose data is not four bytes long falls through to the hex form, which keeps any
// length, none included.
std::string FormatValue(const RegValue& v) {
  std::string line = v.name.empty() ? "@" : Quote(v.name);
  line += '=';
  char buf[16];
  if (PlainString(v)) {
    line += Quote(std::string(v.data.begin(), v.data.end() - 1));
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    // The data is little-endian: bytes 1f 00 00 00 become dword:0000001f. The top byte is widened
    // to DWORD first, so that shifting it by 24 cannot run into the sign bit of an int.
    const DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (DWORD{v.data[3]} << 24);
    std::snprintf(buf, sizeof buf, "dword:%08x", d);
    line += buf;
  } else {
    if (v.type == REG_BINARY) {
      line += "hex:";
    } else {
      std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
      line += buf;
    }
    for (size_t i = 0; i < v.data.size(); ++i) {
      std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
      line += buf;
    }
  }
  return line;
}

// ---- parsing ----

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted string at s[pos] (the opening quote); advances pos.
bool ReadQuoted(const std::string& s, size_t& pos, std::string* out) {
  if (pos >= s.size() || s[pos] != '"') return false;
  out->clear();
  for (++pos; pos < s.size(); ++pos) {
    char c = s[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (++pos >= s.size() || (s[pos] != '\\' && s[pos] != '"')) return false;
      c = s[pos];
    }
    *out += c;
  }
  return false;
}

// Reads one or two digits for each byte, with commas between and blanks allowed around them: "1,
// ff" gives 01 ff. An empty list is valid and gives no bytes, while a comma with no byte after it
// fails.
bool ReadHexBytes(const std::string& s, std::vector<BYTE>* out) {
  out->clear();
  size_t pos = 0;
  auto skip = [&] {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  };
  skip();
  if (pos == s.size()) return true;
  for (;;) {
    skip();
    int value = 0, digits = 0;
    while (pos < s.size() && HexDigit(s[pos]) >= 0 && digits < 2) {
      value = value * 16 + HexDigit(s[pos++]);
      ++digits;
    }
    if (digits == 0) return false;
    out->push_back(static_cast<BYTE>(value));
    skip();
    if (pos == s.size()) return true;
    if (s[pos++] != ',') return false;
  }
}

// Expects a trimmed line that is not empty, as line[0] is read unchecked; ParseRegistry skips
// blank lines before calling. On failure v may be partly filled and must be dropped.
bool ParseValue(const std::string& line, RegValue* v) {
  size_t pos = 0;
  if (line[0] == '@') {
    v->name.clear();
    pos = 1;
  } else if (!ReadQuoted(line, pos, &v->name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  const std::string rest = line.substr(pos + 1);
  if (!rest.empty() && rest[0] == '"') {
    size_t p = 0;
    std::string text;
    // Text after the closing quote makes the line invalid instead of being ignored.
    if (!ReadQuoted(rest, p, &text) || p != rest.size()) return false;
    v->type = REG_SZ;
    v->data.assign(text.begin(), text.end());
    v->data.push_back(0);
    return true;
  }
  if (rest.compare(0, 6, "dword:") == 0) {
    const std::string digits = rest.substr(6);
    // Eight hex digits fill a DWORD, so a longer number is refused before it can overflow. Fewer
    // are fine: dword:1f gives bytes 1f 00 00 00.
    if (digits.empty() || digits.size() > 8) return false;
    DWORD d = 0;
    for (char c : digits) {
      if (HexDigit(c) < 0) return false;
      d = d * 16 + static_cast<DWORD>(HexDigit(c));
    }
    v->type = REG_DWORD;
    v->data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16),
               static_cast<BYTE>(d >> 24)};
    return true;
  }
  if (rest.compare(0, 4, "hex:") == 0) {
    v->type = REG_BINARY;
    return ReadHexBytes(rest.substr(4), &v->data);
  }
  if (rest.compare(0, 4, "hex(") == 0) {
    const size_t close = rest.find("):");
    // The type digits start at index 4, so a close of 4 means there are none and a close of 12
    // means eight, the most that fit a DWORD. In "hex(2):" close is 5.
    if (close == std::string::npos || close == 4 || close > 12) return false;
    DWORD type = 0;
    for (size_t i = 4; i < close; ++i) {
      if (HexDigit(rest[i]) < 0) return false;
      type = type * 16 + static_cast<DWORD>(HexDigit(rest[i]));
    }
    v->type = type;
    return ReadHexBytes(rest.substr(close + 2), &v->data);
  }
  return false;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

std::string Dirname(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Creates missing parents first by calling itself on the parent, which ends at the first folder
// that exists. EEXIST from mkdir counts as success, since another process may create the same
// folder between the stat and the mkdir.
bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!MakeDirs(Dirname(dir)) && Dirname(dir) != dir) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
  // A nonzero registryWriteError makes the write fail with that errno before a byte is written, so
  // callers take the same path as for a real write error.
  if (const int injected = Kernel().registryWriteError) {
    errno = injected;
    return false;
  }
  size_t done = 0;
  // write may take only part of the text, so the loop goes on from what is done; a call
  // interrupted by a signal is repeated.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// ---- the store ----

RegValue* RegKey::FindValue(const std::string& name) {
  const auto it = index_.find(Fold(name));
  return it == index_.end() ? nullptr : &values[it->second];
}

void RegKey::SetValue(RegValue value) {
  // The position offered is the one push_back will fill. When the name is already there in any
  // case, emplace leaves the entry alone and the new value takes over the old position, spelling
  // of the name included.
  const auto [it, added] = index_.emplace(Fold(value.name), values.size());
  if (added)
    values.push_back(std::move(value));
  else
    values[it->second] = std::move(value);
}

bool RegKey::EraseValue(const std::string& name) {
  const auto it = index_.find(Fold(name));
  if (it == index_.end()) return false;
  const size_t at = it->second;
  values.erase(values.begin() + static_cast<long>(at));
  index_.erase(it);
  // Values behind the erased one have moved down by one, so their positions must follow. With a,
  // b, c at 0, 1, 2, erasing b leaves a at 0 and c at 1.
  for (auto& entry : index_)
    if (entry.second > at) --entry.second;
  return true;
}

RegKey* RegStore::Find(const std::string& path) {
  const auto it = keys.find(Fold(path));
  return it == keys.end() ? nullptr : &it->second;
}

// A key exists if it has an entry of its own or only subkeys: with just a\b stored, a exists too,
// though Find returns null for it. The root, an empty path, always exists.
bool RegStore::Exists(const std::string& path) const {
  if (path.empty()) return true;
  const std::string folded = Fold(path);
  if (keys.count(folded)) return true;
  // Subkeys of `path` sort together, from `path\` on.
  const std::string prefix = folded + '\\';
  // The search starts at the prefix and not at the entry after the key, because a name such as "a
  // b" sorts between "a" and "a\b".
  const auto it = keys.lower_bound(prefix);
  return it != keys.end() && StartsWith(it->first, prefix);
}

RegKey& RegStore::Create(const std::string& path) {
  const auto [it, added] = keys.try_emplace(Fold(path));
  // The map key is folded, so the path keeps the spelling used when the entry was made; this is
  // what FormatRegistry writes. Creating an existing key returns it with its values unchanged.
  if (added) it->second.path = path;
  return it->second;
}

void RegStore::Erase(const std::string& path) {
  keys.erase(Fold(path));
}

// ---- file ----

std::string RegistryFilePath() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return "";
    base = std::string(home) + "/.config";
  }
  return base + "/tesra/registry.reg";
}

std::string FormatRegistry(const RegStore& store) {
  std::string text = std::string(kHeader) + "\n";
  for (auto it = store.keys.begin(); it != store.keys.end(); ++it) {
    const RegKey& k = it->second;
    if (k.values.empty()) {
      // The root always exists, and a key with a subkey exists through
      // the subkey's section.
      if (k.path.empty()) continue;
      // Only a key without values and without subkeys needs an empty section of its own; otherwise
      // it would be gone at the next read. The lookup is the one Exists uses, so both agree on
      // what counts as a subkey.
      const std::string prefix = it->first + '\\';
      const auto sub = store.keys.lower_bound(prefix);
      if (sub != store.keys.end() && StartsWith(sub->first, prefix)) continue;
    }
    text += "\n[" + std::string(kHive);
    if (!k.path.empty()) text += "\\" + k.path;
    text += "]\n";
    for (const RegValue& v : k.values) text += FormatValue(v) + "\n";
  }
  return text;
}

// All or nothing for the caller: false means the store may hold the keys read before the bad line,
// and LoadRegistry then empties it. stoppedAt is set only on failure and counts lines from 1.
bool ParseRegistry(const std::string& text, RegStore* store, int* stoppedAt) {
  *store = RegStore{};
  int lineNumber = 0;  // of the last line read
  auto stop = [&](int line) {
    if (stoppedAt) *stoppedAt = line;
    return false;
  };
  // A text file holds no NUL; one in a name would cut it short.
  const size_t nul = text.find('\0');
  if (nul != std::string::npos)
    return stop(1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n')));
  size_t at = 0;
  auto nextLine = [&](std::string* raw) {
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    raw->assign(text, at, end - at);
    // After a last line without a newline this is one past the end of the text, which the check at
    // the top treats as the end.
    at = end + 1;
    ++lineNumber;
    return true;
  };
  std::string raw;
  bool header = false;
  RegKey* current = nullptr;  // map nodes stay where they are
  while (nextLine(&raw)) {
    std::string line = Trim(raw);
    // Editors may put a UTF-8 byte order mark at the start; it is dropped as long as the header
    // has not been seen.
    if (!header && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line = Trim(line.substr(3));
    if (line.empty() || line[0] == ';') continue;
    if (!header) {
      if (line != kHeader) return stop(lineNumber);
      header = true;
      continue;
    }
    // Hex lists may continue on the following lines.
    if (line.back() == '\\' && line.find("=hex") != std::string::npos) {
      while (!line.empty() && line.back() == '\\') {
        line.pop_back();
        if (!nextLine(&raw)) return stop(lineNumber);
        line += Trim(raw);
      }
    }
    if (line[0] == '[') {
      if (line.back() != ']') return stop(lineNumber);
      std::string path = line.substr(1, line.size() - 2);
      const size_t hive = sizeof kHive - 1;
      if (!SameText(path.substr(0, hive), kHive)) return stop(lineNumber);
      // The hive name must end here or be followed by a backslash, so that a longer name which
      // merely begins the same way is refused. [HKEY_CURRENT_USER\A] gives the path A, and
      // [HKEY_CURRENT_USER] gives the root.
      if (path.size() > hive && path[hive] != '\\') return stop(lineNumber);
      path = path.size() > hive ? path.substr(hive + 1) : "";
      if (!path.empty() && (path.back() == '\\' || path.find("\\\\") != std::string::npos))
        return stop(lineNumber);
      // A section that appears twice adds to the same key, and for a repeated value name the later
      // line wins.
      current = &store->Create(path);
      continue;
    }
    if (!current) return stop(lineNumber);
    RegValue v;
    if (!ParseValue(line, &v)) return stop(lineNumber);
    current->SetValue(std::move(v));
  }
  // No header at all: reading stopped at the end.
  return header || stop(lineNumber + 1);
}

namespace {

// One line on stderr for each file and reason, however often it is read.
void Complain(const std::string& file, const std::string& why) {
  static std::string last;
  const std::string message = "tesra: the registry file " + file + " " + why + "\n";
  if (message == last) return;
  last = message;
  std::fputs(message.c_str(), stderr);
}

// Checks what `file` is (after its links) without opening it.
LoadResult Usable(const std::string& file, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) {
    Complain(file, "is not a regular file; it reads as no keys and is not replaced");
    // Callers must keep this apart from Damaged: Begin refuses to write over something that is not
    // a file, but goes on from a damaged one after arranging for Stage to keep it.
    return LoadResult::NotAFile;
  }
  if (st.st_size > kMaxFileBytes) {
    Complain(file, "is larger than " + std::to_string(kMaxFileBytes >> 20) +
                       " MB; it reads as damaged, no keys");
    return LoadResult::Damaged;
  }
  return LoadResult::Ok;
}

// Follows symbolic links to the file that a save writes; "" for a loop.
std::string LinkTarget(const std::string& file) {
  std::string path = file;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    // A path that does not exist is returned as it is, so a link to a file not made yet leads to
    // that file being created. Renaming onto the link itself would replace the link and leave its
    // target as it was.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // Some file systems report size 0 for a link, hence the fallback of 255. The extra byte shows
    // truncation: a result that fills the whole buffer may have been cut and is refused.
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return "";
    link.resize(static_cast<size_t>(n));
    // A relative link counts from the folder of the link: /h/r.reg pointing to d/r.reg gives
    // /h/d/r.reg.
    path = link[0] == '/' ? link : Dirname(path) + "/" + link;
  }
  return "";
}

std::string Basename(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& dir) {
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

}  // namespace

LoadResult LoadRegistry(const std::string& file, RegStore* store) {
  *store = RegStore{};
  if (file.empty()) return LoadResult::Missing;
  struct stat st;
  if (stat(file.c_str(), &st) != 0)
    return errno == ENOENT ? LoadResult::Missing : LoadResult::Damaged;
  LoadResult usable = Usable(file, st);
  if (usable != LoadResult::Ok) return usable;
  // O_NONBLOCK: should a FIFO take the file's place meanwhile, opening it
  // must not wait for a writer.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Damaged;
  std::string text;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return LoadResult::Damaged;
  }
  // The checks are repeated on the open descriptor, since the path may have come to name another
  // file after the first stat.
  usable = Usable(file, st);
  if (usable != LoadResult::Ok) {
    close(fd);
    return usable;
  }
  // Read at most one byte past the limit: the file may grow meanwhile.
  text.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (text.size() > static_cast<size_t>(kMaxFileBytes)) break;
      text.resize(std::min(text.size() * 2, static_cast<size_t>(kMaxFileBytes) + 1));
    }
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return LoadResult::Damaged;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got > static_cast<size_t>(kMaxFileBytes)) {
    Complain(file, "is larger than " + std::to_string(kMaxFileBytes >> 20) +
                       " MB; it reads as damaged, no keys");
    return LoadResult::Damaged;
  }
  // Cuts off the unused zero bytes; ParseRegistry would take them for damage.
  text.resize(got);
  int stoppedAt = 0;
  if (!ParseRegistry(text, store, &stoppedAt)) {
    *store = RegStore{};
    Complain(file, "is damaged at line " + std::to_string(stoppedAt) + "; it reads as no keys");
    return LoadResult::Damaged;
  }
  return LoadResult::Ok;
}

// ---- writing ----

bool RegistryWriter::Fail(int error) {
  // Abandon does not touch error_, but its system calls can change errno. Callers therefore copy
  // errno before cleaning up and pass the copy here.
  error_ = error;
  return false;
}

// On success the lock is held and store_ has the file's current contents, or no keys if it is
// missing or damaged. On failure no lock is held and Error() tells why. Any earlier unfinished
// group is dropped first.
bool RegistryWriter::Begin(const std::string& file) {
  Abandon();
  error_ = 0;
  if (file.empty()) return Fail(ENOENT);
  // Remembered so that a forked child, which inherits this object, does not delete or move the
  // parent's files in Abandon.
  owner_ = getpid();
  target_ = LinkTarget(file);
  if (target_.empty()) return Fail(ELOOP);
  // Nothing is created beside something that is not a regular file (a
  // link to a device must not leave a lock file among the devices).
  struct stat st;
  if (stat(target_.c_str(), &st) == 0 && Usable(target_, st) == LoadResult::NotAFile)
    return Fail(EACCES);
  if (!MakeDirs(Dirname(target_))) return Fail(errno);
  // The lock lives in a file of its own because Commit replaces the target: a lock on the target
  // would stay with the old file, and the next writer would lock the new one at the same time.
  const std::string lock = target_ + ".lock";
  lockFd_ = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  // flock needs no write access: a lock file that another user made will do.
  if (lockFd_ < 0 && errno == EACCES)
    lockFd_ = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (lockFd_ < 0 || fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = lockFd_ < 0 ? errno : EACCES;
    Abandon();
    return Fail(error);
  }
  // Another process's save takes milliseconds; a writer that keeps its key
  // open for longer makes this save fail rather than wait for ever.
  timespec pause{0, 1000000};
  // Polls with pauses of 1 ms, doubled after each hundred tries up to 8 ms. The 2000 tries come to
  // about 14 seconds, after which the save fails with flock's errno.
  for (int waited = 0; flock(lockFd_, LOCK_EX | LOCK_NB) != 0; ++waited) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= 2000) {
      const int error = errno;
      Abandon();
      return Fail(error);
    }
    if (waited % 100 == 99 && pause.tv_nsec < 8000000) pause.tv_nsec *= 2;
    nanosleep(&pause, nullptr);
  }
  // Must come after the lock is taken, since before that a matching file could be another writer's
  // staged one.
  RemoveStaleTemporaries();
  loaded_ = LoadRegistry(target_, &store_);
  if (loaded_ == LoadResult::NotAFile) {
    Abandon();
    return Fail(EACCES);
  }
  return true;
}

void RegistryWriter::RemoveStaleTemporaries() {
  // Every writer holds the lock while it has a temporary file, so any
  // temporary file seen now is left from a save that was killed.
  const std::string dir = Dirname(target_);
  const std::string stem = Basename(target_) + ".";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // Matches the names Stage makes: the file name, a dot and six letters or digits. The .lock and
    // .damaged files differ in length and stay, so a new kind of file kept here needs a suffix
    // that does not fit this pattern.
    if (name.size() != stem.size() + 6 || !StartsWith(name, stem)) continue;
    bool temporary = true;
    for (size_t i = stem.size(); i < name.size(); ++i) {
      const char c = name[i];
      temporary =
          temporary && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    if (temporary) unlinkat(dirfd(d), name.c_str(), 0);
  }
  closedir(d);
}

// Gives the damaged file a second name, so that the rename in Commit does not destroy its
// contents. Returns true when a copy is kept or there is nothing to keep; on false errno holds the
// reason for Stage.
bool RegistryWriter::KeepDamaged() {
  struct stat damaged;
  if (lstat(target_.c_str(), &damaged) != 0) return errno == ENOENT;
  // A second damaged file gets a name of its own; one kept before by a
  // save that did not finish is not kept twice.
  for (int n = 0; n < 1000; ++n) {
    const std::string keep = target_ + ".damaged" + (n ? "." + std::to_string(n) : "");
    if (link(target_.c_str(), keep.c_str()) == 0) return true;
    struct stat existing;
    if (errno == EEXIST) {
      // The same inode and device mean that this name already refers to the very file to be kept.
      // Otherwise the next number is tried: .damaged, .damaged.1, .damaged.2.
      if (lstat(keep.c_str(), &existing) == 0 && existing.st_ino == damaged.st_ino &&
          existing.st_dev == damaged.st_dev)
        return true;
      continue;
    }
    // No hard link (protected links, a file system without them): move
    // the file aside. Readers then find no file until the commit, which
    // reads as the damaged one did: no keys.
    if (renameat2(AT_FDCWD, target_.c_str(), AT_FDCWD, keep.c_str(), RENAME_NOREPLACE) == 0) {
      // Abandon uses this to move the file back if the group is not committed, and Stage to copy
      // its permissions.
      movedAside_ = keep;
      return true;
    }
    // EEXIST means the name was taken between the two calls, so the next number is tried; other
    // errors will not go away with a new name.
    if (errno != EEXIST) return false;
  }
  return false;
}

// Writes the whole store to a new temporary file in the target's folder, where Commit can rename
// it in one step. It may run many times in one group. The previous staged file is given up only
// once the new one is complete, so a failed call leaves the earlier changes ready to commit.
bool RegistryWriter::Stage() {
  if (lockFd_ < 0) return Fail(EBADF);
  std::string temp = target_ + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(errno);
  struct stat old;
  // mkostemp creates the file with mode 0600, and the rename would give the registry file that
  // mode. The old file's permissions are copied over; a first save keeps 0600.
  if (!movedAside_.empty() ? stat(movedAside_.c_str(), &old) == 0
                           : stat(target_.c_str(), &old) == 0)
    fchmod(fd, old.st_mode & 0777);
  // fsync comes before the rename, so that a crash cannot leave the new name on a file whose
  // contents never reached the disk.
  const bool written = WriteAll(fd, FormatRegistry(store_)) && fsync(fd) == 0;
  int error = written ? 0 : errno;
  // Some file systems report a write error only at close. An earlier error is kept, as it is the
  // cause.
  if (close(fd) != 0 && written) error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    return Fail(error);
  }
  // Done only after the new contents are on disk, and once per group: a save that fails for lack
  // of space leaves the damaged file as it was.
  if (loaded_ == LoadResult::Damaged && !keptDamaged_) {
    if (!KeepDamaged()) {
      // Without a copy of the damaged file, leave it where it is.
      error = errno;
      unlink(temp.c_str());
      return Fail(error);
    }
    keptDamaged_ = true;
  }
  if (!staged_.empty()) unlink(staged_.c_str());
  staged_ = temp;
  return true;
}

// Ends the group whether or not the rename works, and releases the lock. store_ and error_ stay
// readable afterwards; RegCloseKey takes both after this call.
bool RegistryWriter::Commit() {
  bool done = false;
  if (lockFd_ >= 0 && !staged_.empty()) {
    done = rename(staged_.c_str(), target_.c_str()) == 0;
    if (!done) error_ = errno;
    if (done) {
      // Cleared so that Abandon neither unlinks the staged name nor tries to move the damaged file
      // back.
      staged_.clear();
      movedAside_.clear();
      // Make the rename itself durable.
      SyncFolder(Dirname(target_));
    }
  }
  Abandon();
  return done;
}

// Can be called in any state, also twice. Files are removed and restored before the lock is
// released, so that no other writer sees them halfway.
void RegistryWriter::Abandon() {
  const bool mine = owner_ == getpid();
  if (mine && !staged_.empty()) unlink(staged_.c_str());
  staged_.clear();
  if (mine && !movedAside_.empty())
    renameat2(AT_FDCWD, movedAside_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
  movedAside_.clear();
  keptDamaged_ = false;
  // Closing is enough to release the lock once no other copy of the descriptor is open. An
  // explicit LOCK_UN in a forked child would also drop the parent's lock, as both share it.
  if (lockFd_ >= 0) close(lockFd_);
  lockFd_ = -1;
  loaded_ = LoadResult::Missing;
}

}  // namespace platform::detail
