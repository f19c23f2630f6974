// Reading and writing the REGEDIT4 file; the form and the safety rules are
// in RegistryFile.h.
#include "platform/RegistryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {
namespace {

const char kHive[] = "HKEY_CURRENT_USER";
const char kHeader[] = "REGEDIT4";

bool SameText(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool LessText(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

bool PlainString(const RegValue& v) {
  if (v.type != REG_SZ || v.data.empty() || v.data.back() != 0) return false;
  for (size_t i = 0; i + 1 < v.data.size(); ++i)
    if (v.data[i] == 0 || v.data[i] == '\n' || v.data[i] == '\r') return false;
  return true;
}

std::string FormatValue(const RegValue& v) {
  std::string line = v.name.empty() ? "@" : Quote(v.name);
  line += '=';
  char buf[16];
  if (PlainString(v)) {
    line += Quote(std::string(v.data.begin(), v.data.end() - 1));
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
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
    if (!ReadQuoted(rest, p, &text) || p != rest.size()) return false;
    v->type = REG_SZ;
    v->data.assign(text.begin(), text.end());
    v->data.push_back(0);
    return true;
  }
  if (rest.compare(0, 6, "dword:") == 0) {
    const std::string digits = rest.substr(6);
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

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!MakeDirs(Dirname(dir)) && Dirname(dir) != dir) return false;
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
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

RegKey* RegStore::Find(const std::string& path) {
  for (RegKey& k : keys)
    if (SameText(k.path, path)) return &k;
  return nullptr;
}

bool RegStore::Exists(const std::string& path) const {
  if (path.empty()) return true;
  for (const RegKey& k : keys) {
    if (SameText(k.path, path)) return true;
    if (k.path.size() > path.size() && k.path[path.size()] == '\\' &&
        SameText(k.path.substr(0, path.size()), path))
      return true;
  }
  return false;
}

RegKey& RegStore::Create(const std::string& path) {
  // Ancestors first, so that the file lists every key as regedit does.
  for (size_t p = path.find('\\'); p != std::string::npos; p = path.find('\\', p + 1)) {
    if (!Find(path.substr(0, p))) keys.push_back(RegKey{path.substr(0, p), {}});
  }
  if (!Find(path)) keys.push_back(RegKey{path, {}});
  std::stable_sort(keys.begin(), keys.end(),
                   [](const RegKey& a, const RegKey& b) { return LessText(a.path, b.path); });
  return *Find(path);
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
  for (const RegKey& k : store.keys) {
    text += "\n[" + std::string(kHive);
    if (!k.path.empty()) text += "\\" + k.path;
    text += "]\n";
    for (const RegValue& v : k.values) text += FormatValue(v) + "\n";
  }
  return text;
}

bool ParseRegistry(const std::string& text, RegStore* store) {
  *store = RegStore{};
  // A text file holds no NUL; one in a name would cut it short.
  if (text.find('\0') != std::string::npos) return false;
  std::istringstream in(text);
  std::string raw;
  bool header = false;
  RegKey* current = nullptr;
  while (std::getline(in, raw)) {
    std::string line = Trim(raw);
    if (!header && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line = Trim(line.substr(3));
    if (line.empty() || line[0] == ';') continue;
    if (!header) {
      if (line != kHeader) return false;
      header = true;
      continue;
    }
    // Hex lists may continue on the following lines.
    while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos) {
      line.pop_back();
      std::string next;
      if (!std::getline(in, next)) return false;
      line += Trim(next);
    }
    if (line[0] == '[') {
      if (line.back() != ']') return false;
      std::string path = line.substr(1, line.size() - 2);
      const size_t hive = sizeof kHive - 1;
      if (!SameText(path.substr(0, hive), kHive)) return false;
      if (path.size() > hive && path[hive] != '\\') return false;
      path = path.size() > hive ? path.substr(hive + 1) : "";
      if (!path.empty() && (path.back() == '\\' || path.find("\\\\") != std::string::npos))
        return false;
      current = &store->Create(path);
      continue;
    }
    if (!current) return false;
    RegValue v;
    if (!ParseValue(line, &v)) return false;
    const std::string keyPath = current->path;
    bool replaced = false;
    for (RegValue& old : current->values)
      if (SameText(old.name, v.name)) {
        old = v;
        replaced = true;
      }
    if (!replaced) current->values.push_back(v);
    current = store->Find(keyPath);
  }
  return header;
}

LoadResult LoadRegistry(const std::string& file, RegStore* store) {
  *store = RegStore{};
  if (file.empty()) return LoadResult::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) return errno == ENOENT ? LoadResult::Missing : LoadResult::Damaged;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return LoadResult::Damaged;
  if (!ParseRegistry(text, store)) {
    *store = RegStore{};
    return LoadResult::Damaged;
  }
  return LoadResult::Ok;
}

bool SaveRegistry(const std::string& file, const RegStore& store, bool replacingDamaged) {
  if (file.empty()) return false;
  const std::string dir = Dirname(file);
  if (!MakeDirs(dir)) return false;
  std::string temp = file + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  const bool written = WriteAll(fd, FormatRegistry(store)) && fsync(fd) == 0;
  if (close(fd) != 0 || !written) {
    unlink(temp.c_str());
    return false;
  }
  if (replacingDamaged) {
    const std::string keep = file + ".damaged";
    if (link(file.c_str(), keep.c_str()) != 0 && errno == EEXIST) {
      unlink(keep.c_str());
      if (link(file.c_str(), keep.c_str()) != 0) {
        // Without a copy of the damaged file, leave it where it is.
        unlink(temp.c_str());
        return false;
      }
    }
  }
  if (rename(temp.c_str(), file.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

}  // namespace platform::detail
