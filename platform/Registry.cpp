// The registry calls over HKEY_CURRENT_USER, kept in the REGEDIT4 file of
// RegistryFile.h. Opening or creating a key reads the file afresh. Other
// hives hold no keys here.
//
// Changes are grouped by open key: the first change (a value set or
// deleted, a key created) takes the writers' lock and reads the file
// afresh under it; each change is then applied and the whole store
// written to a temporary file and flushed, so a change that cannot be
// stored fails at once and is undone (ERROR_DISK_FULL when the disk or
// the user's quota is full, else ERROR_ACCESS_DENIED), and one
// that succeeded needs only the rename that RegCloseKey does. The lock is
// held until the last key handle that made a change is closed, and the
// group then replaces the file in one rename: the host's three values of
// OK land together or not at all, and a writer in another process waits
// and then reads them. While the group is open this process reads its own
// changes; others read the file as it was. A process that ends without
// closing such a handle stores nothing of its group.
#include <cerrno>
#include <map>
#include <memory>
#include <set>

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
  std::map<uintptr_t, OpenKey> open;       // key handle -> path and rights
  RegStore cache;                          // as read at the last open, or last saved
  std::unique_ptr<RegistryWriter> writer;  // the group of changes under way
  std::set<uintptr_t> writers;             // open handles that changed it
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

// What a change that could not be stored answers, from the errno of the
// failed write.
LSTATUS StoreFailure(int error) {
  return error == ENOSPC || error == EDQUOT ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
}

HKEY NewKey(const std::string& path, REGSAM access) {
  const uintptr_t value = NewHandleValue();
  State().open[value] = OpenKey{path, access};
  return ToHandle<HKEY>(value);
}

RegValue* FindValue(RegKey* key, LPCSTR name) {
  return key ? key->FindValue(name ? name : "") : nullptr;
}

// What this process sees: its own group of changes while one is open.
RegStore& Current() {
  RegistryState& st = State();
  return st.writer ? st.writer->Store() : st.cache;
}

void Reload() {
  if (!State().writer) LoadRegistry(RegistryFilePath(), &State().cache);
}

// Applies `change` to the key `path` within the group of changes of this
// process, starting one for the handle `handle` when none is open, and
// stages the result; a change that fails, or cannot be staged, is undone.
template <typename Change>
LSTATUS Modify(uintptr_t handle, const std::string& path, Change change) {
  RegistryState& st = State();
  if (!st.writer) {
    auto writer = std::make_unique<RegistryWriter>();
    if (!writer->Begin(RegistryFilePath())) return StoreFailure(writer->Error());
    st.writer = std::move(writer);
  }
  RegStore& store = st.writer->Store();
  const RegKey* old = store.Find(path);
  const bool existed = old != nullptr;
  const RegKey saved = existed ? *old : RegKey{};
  LSTATUS result = change(store.Create(path));
  if (result == ERROR_SUCCESS && !st.writer->Stage()) result = StoreFailure(st.writer->Error());
  if (result == ERROR_SUCCESS) {
    st.writers.insert(handle);
  } else if (existed) {
    *store.Find(path) = saved;
  } else {
    store.Erase(path);
  }
  if (st.writers.empty()) {
    // Nothing staged: let other writers go.
    st.writer.reset();
    Reload();
  }
  return result;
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
  Reload();
  if (!Current().Exists(path)) return ERROR_FILE_NOT_FOUND;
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
  Reload();
  if (Current().Exists(path)) {
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    *result = NewKey(path, access);
    return ERROR_SUCCESS;
  }
  const HKEY created = NewKey(path, access);
  const LSTATUS saved =
      Modify(FromHandle(created), path, [](RegKey&) -> LSTATUS { return ERROR_SUCCESS; });
  if (saved != ERROR_SUCCESS) {
    State().open.erase(FromHandle(created));
    return saved;
  }
  if (disposition) *disposition = REG_CREATED_NEW_KEY;
  *result = created;
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize) {
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  std::string path;
  LSTATUS error = ERROR_INVALID_HANDLE;
  if (!BasePath(key, &path, &error, KEY_QUERY_VALUE)) return error;
  RegValue* v = FindValue(Current().Find(path), valueName);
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
  return Modify(FromHandle(key), path, [&](RegKey& k) -> LSTATUS {
    k.SetValue(std::move(value));
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  std::string path;
  LSTATUS error = ERROR_INVALID_HANDLE;
  if (!BasePath(key, &path, &error, KEY_SET_VALUE)) return error;
  // Whether the value is there is decided on the file as read under the lock.
  return Modify(FromHandle(key), path, [&](RegKey& k) -> LSTATUS {
    return k.EraseValue(valueName ? valueName : "") ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS RegCloseKey(HKEY key) {
  const uintptr_t v = FromHandle(key);
  if (IsPredefined(v)) return ERROR_SUCCESS;
  RegistryState& st = State();
  if (!st.open.erase(v)) return ERROR_INVALID_HANDLE;
  if (!st.writers.erase(v) || !st.writers.empty()) return ERROR_SUCCESS;
  // The last handle of the group: store it. The rename of a staged file
  // in its own folder fails only if the folder changed meanwhile.
  const bool saved = st.writer->Commit();
  const int error = st.writer->Error();
  st.cache = std::move(st.writer->Store());
  st.writer.reset();
  if (saved) return ERROR_SUCCESS;
  Reload();
  return StoreFailure(error);
}
