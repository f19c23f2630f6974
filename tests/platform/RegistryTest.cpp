// The registry of the current user, kept in a REGEDIT4 file under
// $XDG_CONFIG_HOME/tesra/: round trips of every value form, the buffer-size
// rules of RegQueryValueExA, damaged files and writes that cannot be
// stored.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RegistryFile.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "tests/support/Child.h"

namespace {

const char kKey[] = "Software\\Zorvane\\Tesra";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Use();
    char pattern[] = "/tmp/tesra-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    dir_ = root_ + "/tesra";
    file_ = dir_ + "/registry.reg";
  }
  void TearDown() override {
    chmod(dir_.c_str(), 0700);
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    unsetenv("XDG_CONFIG_HOME");
  }

  static void SetDword(const char* name, DWORD value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
  }

  // Reads a value as the host does: a 4-byte buffer, its size set to 4.
  static LSTATUS QueryDword(const char* name, DWORD* value) {
    HKEY key;
    LSTATUS s = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key);
    if (s != ERROR_SUCCESS) return s;
    DWORD size = 4;
    s = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return s;
  }

  std::string root_, dir_, file_;
};

TEST_F(RegistryTest, ValuesOfEveryFormSurviveTheFileAndReadBack) {
  HKEY key;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  const DWORD one = 1;
  const char text[] = "say \"hi\" C:\\x";
  const char lines[] = "two\nlines";
  const BYTE bytes[] = {0x00, 0xFF, 0x10};
  const BYTE multi[] = {'a', 0, 'b', 0, 0};
  EXPECT_EQ(RegSetValueExA(key, "Opaque", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(
      RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
      ERROR_SUCCESS);
  EXPECT_EQ(
      RegSetValueExA(key, "Lines", 0, REG_SZ, reinterpret_cast<const BYTE*>(lines), sizeof lines),
      ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "Bytes", 0, REG_BINARY, bytes, sizeof bytes), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "Multi", 0, REG_MULTI_SZ, multi, sizeof multi), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("d"), 2),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  EXPECT_EQ(ReadFile(file_),
            "REGEDIT4\n"
            "\n[HKEY_CURRENT_USER\\Software]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Zorvane]\n"
            "\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n"
            "\"Opaque\"=dword:00000001\n"
            "\"Text\"=\"say \\\"hi\\\" C:\\\\x\"\n"
            "\"Lines\"=hex(1):74,77,6f,0a,6c,69,6e,65,73,00\n"
            "\"Bytes\"=hex:00,ff,10\n"
            "\"Multi\"=hex(7):61,00,62,00,00\n"
            "@=\"d\"\n");

  struct Expect {
    const char* name;
    DWORD type;
    std::string data;
  } expected[] = {
      {"opaque", REG_DWORD, std::string("\x01\0\0\0", 4)},  // names ignore case
      {"Text", REG_SZ, std::string(text, sizeof text)},
      {"Lines", REG_SZ, std::string(lines, sizeof lines)},
      {"Bytes", REG_BINARY, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)},
      {"Multi", REG_MULTI_SZ, std::string(reinterpret_cast<const char*>(multi), sizeof multi)},
      {"", REG_SZ, std::string("d", 2)},
  };
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    BYTE buffer[64];
    DWORD type = 0, size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key, e.name, nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), e.data);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, AbsentKeysAndValuesReadAsNotFound) {
  DWORD v = 7;
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_FILE_NOT_FOUND);
  SetDword("Cube", 0);
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
  HKEY key;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS)
      << "ancestors of a created key exist";
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ALongerValueFailsWithMoreDataAndLeavesTheBuffer) {
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  RegSetValueExA(key, "Mouse Threshold", 0, REG_BINARY, eight, 8);
  RegCloseKey(key);

  DWORD value = 50;
  EXPECT_EQ(QueryDword("Mouse Threshold", &value), ERROR_MORE_DATA);
  EXPECT_EQ(value, 50u) << "the default stands";

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD size = 4, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Mouse Threshold", nullptr, &type,
                             reinterpret_cast<BYTE*>(&value), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u) << "the size needed";
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Mouse Threshold", nullptr, nullptr, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(RegQueryValueExA(key, "Mouse Threshold", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&value), nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeyHandlesAreChecked) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  DWORD v = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueExA(reinterpret_cast<HKEY>(0x1234), "x", 0, REG_DWORD,
                           reinterpret_cast<BYTE*>(&v), 4),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  // A key opened for reading cannot be written.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedFilesReadAsNoKeysAndAreNotTouchedByReads) {
  static const char kNul[] = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra\0]\n";
  const std::string damaged[] = {
      "garbage",
      "[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n\"Cube\"=dword:00000000\n",  // no header
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n",
      "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n\"Cube\"=dword:xyz\n",
      "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n\"Cube=dword:00000000\n",
      "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n\"Cube\"=hex:0g\n",
      "REGEDIT4\n\"Cube\"=dword:00000000\n",  // a value outside any key
      "REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n",
      std::string(kNul, sizeof kNul - 1),
  };
  mkdir(dir_.c_str(), 0700);
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    WriteFile(file_, text);
    DWORD v = 1;
    EXPECT_EQ(QueryDword("Cube", &v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(ReadFile(file_), text);
  }
}

TEST_F(RegistryTest, ASaveOverADamagedFileKeepsACopyOfIt) {
  mkdir(dir_.c_str(), 0700);
  WriteFile(file_, "not a registry");
  SetDword("Cube", 0);
  DWORD v = 1;
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(ReadFile(file_ + ".damaged"), "not a registry");
}

TEST_F(RegistryTest, TheFileReadsBackWhatRegeditWouldWrite) {
  mkdir(dir_.c_str(), 0700);
  WriteFile(file_,
            "\xEF\xBB\xBFREGEDIT4\r\n\r\n; written by hand\r\n"
            "[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\r\n"
            "\"Cube\"=dword:2\r\n"
            "\"Opaque\"=hex:00,00,\\\r\n  00,00\r\n");
  DWORD v = 9;
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 2u);
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredFailsAndKeepsTheStoredFile) {
  SetDword("Opaque", 1);
  const std::string stored = ReadFile(file_);
  // The child may write files of at most 16 bytes: every save fails.
  tesra_test::ChildResult r = tesra_test::RunInChild([] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) _exit(2);
    const DWORD zero = 0;
    const LSTATUS s =
        RegSetValueExA(key, "Opaque", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
    _exit(s == ERROR_SUCCESS ? 3 : 0);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFile(file_), stored);
  DWORD v = 0;
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 1u);
  // No temporary files are left behind.
  std::string cmd = "test $(ls -A '" + dir_ + "' | wc -l) -eq 1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(RegistryTest, NoFolderForTheFileMeansWritesFailAndReadsFindNothing) {
  WriteFile(dir_, "a file where the folder should be");
  HKEY key;
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  DWORD v = 0;
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFile(dir_), "a file where the folder should be");
}

TEST_F(RegistryTest, AnUnwritableFolderLosesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  SetDword("Opaque", 1);
  const std::string stored = ReadFile(file_);
  chmod(dir_.c_str(), 0500);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const DWORD zero = 0;
  EXPECT_EQ(RegSetValueExA(key, "Opaque", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4),
            ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  EXPECT_EQ(ReadFile(file_), stored);
}

}  // namespace

namespace {

// Any store, written and read back, is the same store; and no change of a
// written file, however damaging, can crash the reader.
TEST(RegistryFileTest, FormatThenParseIsTheIdentityAndDamageNeverCrashes) {
  using platform::detail::RegStore;
  uint32_t seed = 777;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const char alphabet[] = "ab\\\"=[]@ ;,:x";
  auto word = [&] {
    std::string s;
    for (uint32_t i = 0, n = 1 + next(6); i < n; ++i) s += alphabet[next(sizeof alphabet - 1)];
    return s;
  };
  for (int round = 0; round < 200; ++round) {
    RegStore store;
    for (uint32_t k = 0, keys = next(4); k < keys; ++k) {
      std::string path = "Software";
      for (uint32_t d = 0, depth = next(3); d < depth; ++d) {
        std::string segment = word();
        for (char& ch : segment)
          if (ch == '\\' || ch == ']') ch = 'q';  // not in key names
        path += "\\" + segment;
      }
      auto& key = store.Create(path);
      for (uint32_t v = 0, values = next(4); v < values; ++v) {
        platform::detail::RegValue value;
        value.name = next(5) == 0 ? "" : word();
        const DWORD types[] = {REG_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ, REG_QWORD};
        value.type = types[next(5)];
        const uint32_t size = value.type == REG_DWORD ? 4 : next(9);
        for (uint32_t b = 0; b < size; ++b) value.data.push_back(static_cast<BYTE>(next(256)));
        if (value.type == REG_SZ && next(2)) {
          std::string text = word();
          value.data.assign(text.begin(), text.end());
          value.data.push_back(0);
        }
        bool taken = false;
        for (auto& old : key.values)
          taken = taken || strcasecmp(old.name.c_str(), value.name.c_str()) == 0;
        if (!taken) key.values.push_back(value);
      }
    }
    const std::string text = platform::detail::FormatRegistry(store);
    RegStore back;
    ASSERT_TRUE(platform::detail::ParseRegistry(text, &back)) << text;
    EXPECT_EQ(platform::detail::FormatRegistry(back), text);

    std::string damaged = text;
    for (int m = 0; m < 3 && !damaged.empty(); ++m)
      damaged[next(static_cast<uint32_t>(damaged.size()))] = static_cast<char>(next(256));
    RegStore ignored;
    platform::detail::ParseRegistry(damaged, &ignored);
  }
}

}  // namespace
