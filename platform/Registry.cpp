// The registry calls over HKEY_CURRENT_USER, kept in the REGEDIT4 file of
// RegistryFile.h. Opening or creating a key reads the file afresh; every
// change reads it again, applies the change and replaces the file, so two
// processes that write in turn keep each other's values. A write that
// cannot be stored fails with ERROR_ACCESS_DENIED and changes nothing.
// Other hives hold no keys here.
#include <algorithm>
#include <map>
#include <strings.h>

#include "platform/Handles.h"
#include "platform/RegistryFile.h"
#include "platform/Win32.h"

namespace platform::detail {
namespace {

constexpr DWORD kMaxValueBytes = 1 << 20;

// HKEY_CLASSES_ROOT ... HKEY_CURRENT_USER_LOCAL_SETTINGS: 32-bit values
// with the top bit set, sign-extended into a pointer.
bool IsPredefined(uintptr_t v) {
  const uintptr_t first =
      static_cast<uintptr_t>(static_cast<intptr_t>(static_cast<LONG>(0x80000000)));
  return v >= first && v <= first + 7;
}

struct OpenKey {
  std::string path;
  REGSAM access;
};

struct RegistryState {
  std::map<uintptr_t, OpenKey> open;  // key handle -> path and rights
  RegStore cache;                     // as read at the last open
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

// The path of a key handle; false for handles that are not ours, or that
// lack the access right `needed`.
bool BasePath(HKEY key, std::string* path, LSTATUS* error, REGSAM needed = 0) {
  if (key == HKEY_CURRENT_USER) {
    path->clear();
    return true;
  }
  auto it = State().open.find(FromHandle(key));
  if (it != State().open.end()) {
    if ((it->second.access & needed) != needed) {
      *error = ERROR_ACCESS_DENIED;
      return false;
    }
    *path = it->second.path;
    return true;
  }
  *error = IsPredefined(FromHandle(key)) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
  return false;
}

// Joins `base` and `sub`, dropping empty segments; false for names that
// no key can have.
bool JoinPath(const std::string& base, LPCSTR sub, std::string* out) {
  std::string path = base;
  if (sub) {
    std::string segment;
    auto flush = [&]() -> bool {
      if (segment.empty()) return true;
      if (segment.size() > 255) return false;
      path += (path.empty() ? "" : "\\") + segment;
      segment.clear();
      return true;
    };
    for (const char* p = sub; *p; ++p) {
      if (*p == '\\') {
        if (!flush()) return false;
      } else {
        segment += *p;
      }
    }
    if (!flush()) return false;
  }
  *out = path;
  return true;
}

HKEY NewKey(const std::string& path, REGSAM access) {
  const uintptr_t value = NewHandleValue();
  State().open[value] = OpenKey{path, access};
  return ToHandle<HKEY>(value);
}

RegValue* FindValue(RegKey* key, LPCSTR name) {
  if (!key) return nullptr;
  const std::string n = name ? name : "";
  for (RegValue& v : key->values)
    if (strcasecmp(v.name.c_str(), n.c_str()) == 0) return &v;
  return nullptr;
}

// Reads the file, lets `change` alter the store, and saves it.
template <typename Change>
LSTATUS Modify(Change change) {
  const std::string file = RegistryFilePath();
  RegStore store;
  const LoadResult loaded = LoadRegistry(file, &store);
  change(store);
  if (!SaveRegistry(file, store, loaded == LoadResult::Damaged)) return ERROR_ACCESS_DENIED;
  State().cache = store;
  return ERROR_SUCCESS;
}

}  // namespace

void ResetRegistryHandles() {
  State() = RegistryState{};
}

}  // namespace platform::detail

using namespace platform::detail;

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string base, path;
  LSTATUS error = ERROR_INVALID_HANDLE;
  if (!BasePath(key, &base, &error)) return error;
  if (!JoinPath(base, subKey, &path)) return ERROR_INVALID_PARAMETER;
  LoadRegistry(RegistryFilePath(), &State().cache);
  if (!State().cache.Exists(path)) return ERROR_FILE_NOT_FOUND;
  *result = NewKey(path, access);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR, DWORD, REGSAM access,
                        LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  if (!result || reserved != 0) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string base, path;
  LSTATUS error = ERROR_INVALID_HANDLE;
  if (!BasePath(key, &base, &error))
    return error == ERROR_FILE_NOT_FOUND ? ERROR_ACCESS_DENIED : error;
  if (!JoinPath(base, subKey, &path)) return ERROR_INVALID_PARAMETER;
  RegStore current;
  LoadRegistry(RegistryFilePath(), &current);
  if (current.Find(path) || path.empty()) {
    State().cache = current;
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
  } else {
    const LSTATUS saved = Modify([&](RegStore& s) { s.Create(path); });
    if (saved != ERROR_SUCCESS) return saved;
    if (disposition) *disposition = REG_CREATED_NEW_KEY;
  }
  *result = NewKey(path, access);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  std::string path;
  LSTATUS error = ERROR_INVALID_HANDLE;
  if (!BasePath(key, &path, &error, KEY_QUERY_VALUE)) return error;
  RegValue* v = FindValue(State().cache.Find(path), valueName);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  const DWORD size = static_cast<DWORD>(v->data.size());
  if (data) {
    // Too small a buffer is left untouched.
    if (*dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    std::copy(v->data.begin(), v->data.end(), data);
  }
  if (dataSize) *dataSize = size;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize) {
  if (reserved != 0 || (!data && dataSize) || dataSize > kMaxValueBytes)
    return ERROR_INVALID_PARAMETER;
  std::string path;
  LSTATUS error = ERROR_INVALID_HANDLE;
  if (!BasePath(key, &path, &error, KEY_SET_VALUE))
    return error == ERROR_FILE_NOT_FOUND ? ERROR_ACCESS_DENIED : error;
  RegValue value;
  value.name = valueName ? valueName : "";
  value.type = type;
  if (dataSize) value.data.assign(data, data + dataSize);
  return Modify([&](RegStore& s) {
    RegKey& k = s.Create(path);
    if (RegValue* old = FindValue(&k, valueName))
      *old = value;
    else
      k.values.push_back(value);
  });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  std::string path;
  LSTATUS error = ERROR_INVALID_HANDLE;
  if (!BasePath(key, &path, &error, KEY_SET_VALUE)) return error;
  RegStore current;
  LoadRegistry(RegistryFilePath(), &current);
  if (!FindValue(current.Find(path), valueName)) return ERROR_FILE_NOT_FOUND;
  return Modify([&](RegStore& s) {
    RegKey* k = s.Find(path);
    if (!k) return;
    const std::string n = valueName ? valueName : "";
    k->values.erase(std::remove_if(k->values.begin(), k->values.end(),
                                   [&](const RegValue& v) {
                                     return strcasecmp(v.name.c_str(), n.c_str()) == 0;
                                   }),
                    k->values.end());
  });
}

LSTATUS RegCloseKey(HKEY key) {
  const uintptr_t v = FromHandle(key);
  if (IsPredefined(v)) return ERROR_SUCCESS;
  return State().open.erase(v) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
