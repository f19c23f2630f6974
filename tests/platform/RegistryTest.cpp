// The registry of the current user, kept in a REGEDIT4 file under
// $XDG_CONFIG_HOME/tesra/: round trips of every value form, the buffer-size
// rules of RegQueryValueExA, damaged files and writes that cannot be
// stored.
#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/RegistryFile.h"
#include "platform/Win32.h"
#include "platform/headless/Headless.h"
#include "tests/support/Child.h"
#include "tests/support/TestUser.h"

namespace {

// The key that most tests use, given without its root. Its depth matters: creating it also brings
// Software and Software\Zorvane into being, which several tests open by themselves.
const char kKey[] = "Software\\Zorvane\\Tesra";

// The names in a folder, sorted.
std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  // readdir returns names in no fixed order; sorting lets tests compare the whole list with a
  // literal one.
  std::sort(names.begin(), names.end());
  return names;
}

// A file that is missing or cannot be read gives "", the same as an empty file. Two failed reads
// therefore compare equal, so a test that relies on "unchanged" needs a stored text known not to
// be empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the content of an existing file in place, and creates the file but not its folder.
// Tests that write file_ before the first save must therefore make dir_ themselves. Errors are not
// reported.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives each test a registry of its own: a fresh folder in /tmp that XDG_CONFIG_HOME points to.
// SetUp makes only root_; dir_ and file_ are just paths until a test or the first save creates
// them. Child processes forked by a test inherit the variable and so work on the same file.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Use();
    // mkdtemp writes the final name over the X's, so this has to be a writable array, and root_
    // may be copied from it only after the call.
    char pattern[] = "/tmp/tesra-registry-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The folder differs from test to test within one process, so these tests work only if the
    // registry looks the variable up again instead of keeping the first path.
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    dir_ = root_ + "/tesra";
    file_ = dir_ + "/registry.reg";
  }
  void TearDown() override {
    // A full file system that a failed check left mounted.
    umount2((root_ + "/full").c_str(), MNT_DETACH);
    // Gives back the write permission that AnUnwritableFolderLosesNothing takes away; without it,
    // rm could not empty the folder for an ordinary user. It fails harmlessly when the test made
    // no folder.
    chmod(dir_.c_str(), 0700);
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    unsetenv("XDG_CONFIG_HOME");
  }

  // Opens, sets and closes in one go, so each call is a save of its own. The ASSERT leaves only
  // this helper, not the calling test, and the result of the set is dropped; callers that depend
  // on the value read it back.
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
    // A missing key and a missing value both come back as ERROR_FILE_NOT_FOUND, so callers cannot
    // tell them apart. *value is left alone here.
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
  // The test's folder starts empty, so the key cannot have existed before.
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  const DWORD one = 1;
  // Holds quotes and backslashes, which the quoted form in the file must escape. The sizes passed
  // below are sizeof, so the terminating NUL is part of the data.
  const char text[] = "say \"hi\" C:\\x";
  // A line break cannot stand inside a quoted string of the file, so this REG_SZ has to be written
  // as bytes, hex(1), with its NUL as the last 00.
  const char lines[] = "two\nlines";
  const BYTE bytes[] = {0x00, 0xFF, 0x10};
  // Two strings, "a" and "b", each with its NUL, and one more NUL that ends the list: five bytes.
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
  // A null name means the default value of the key. The file writes it as @, and the read below
  // asks for it by the empty name.
  EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("d"), 2),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Read after the close, since that is when the values are stored. The exact text also fixes the
  // order: values stand in the order in which they were set, not sorted.
  EXPECT_EQ(ReadFile(file_),
            "REGEDIT4\n"
            "\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n"
            "\"Opaque\"=dword:00000001\n"
            "\"Text\"=\"say \\\"hi\\\" C:\\\\x\"\n"
            "\"Lines\"=hex(1):74,77,6f,0a,6c,69,6e,65,73,00\n"
            "\"Bytes\"=hex:00,ff,10\n"
            "\"Multi\"=hex(7):61,00,62,00,00\n"
            "@=\"d\"\n");

  // The expected data is held in a std::string built with an explicit length, because most of it
  // contains NUL bytes that would end a C string early.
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
    // size goes in as the room in the buffer and comes out as the length of the data, so it has to
    // be set afresh for each value.
    DWORD type = 0, size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key, e.name, nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), e.data);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, AbsentKeysAndValuesReadAsNotFound) {
  // A value that the registry would not supply by itself, so that a failed read that writes to the
  // buffer shows up.
  DWORD v = 7;
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_FILE_NOT_FOUND);
  SetDword("Cube", 0);
  // The same answer by another path: the first query failed to open the key, while now the key
  // exists and only the value is missing.
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
  HKEY key;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_SUCCESS)
      << "ancestors of a created key exist";
  RegCloseKey(key);
  // The same subkey name under another root is not found: what is created for the current user
  // does not show up under HKEY_LOCAL_MACHINE.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ALongerValueFailsWithMoreDataAndLeavesTheBuffer) {
  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // Eight bytes against the four that QueryDword offers.
  const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  RegSetValueExA(key, "Mouse Threshold", 0, REG_BINARY, eight, 8);
  RegCloseKey(key);

  DWORD value = 50;
  EXPECT_EQ(QueryDword("Mouse Threshold", &value), ERROR_MORE_DATA);
  EXPECT_EQ(value, 50u) << "the default stands";

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // With too small a buffer, size still comes back changed, from 4 to 8, so that a caller can
  // allocate and ask again.
  DWORD size = 4, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Mouse Threshold", nullptr, &type,
                             reinterpret_cast<BYTE*>(&value), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u) << "the size needed";
  // Without a buffer the call only asks for the size. That is a success, not ERROR_MORE_DATA, even
  // though the size passed in is 0.
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Mouse Threshold", nullptr, nullptr, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  // A buffer without a size is refused, since the call could not know how much fits.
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
  // The handle value is still held here but no longer names an open key: a second close and the
  // query below must be answered with an error rather than use freed state.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  DWORD v = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_INVALID_HANDLE);
  // A handle that was not obtained from any open call must be looked up, not followed as a
  // pointer.
  EXPECT_EQ(RegSetValueExA(reinterpret_cast<HKEY>(0x1234), "x", 0, REG_DWORD,
                           reinterpret_cast<BYTE*>(&v), 4),
            ERROR_INVALID_HANDLE);
  // The predefined roots are not opened by the caller, yet closing one is accepted.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  // A key opened for reading cannot be written.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // The right to write belongs to the handle, not the key: the same key was created with
  // KEY_ALL_ACCESS above.
  EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_ACCESS_DENIED);
  RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedFilesReadAsNoKeysAndAreNotTouchedByReads) {
  // Has a NUL inside the key name. The array and its sizeof, less the terminator, carry the full
  // length into the std::string below; a plain pointer would cut the text at the NUL.
  static const char kNul[] = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra\0]\n";
  // Each text breaks the format in one place: no header, a foreign root, digits that are not
  // hexadecimal, a name without its closing quote, a value before any key, a deletion entry, a
  // NUL. One bad place spoils the whole file, so a valid key line before it does not help.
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
  // No save has happened yet, so the folder does not exist.
  mkdir(dir_.c_str(), 0700);
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    WriteFile(file_, text);
    DWORD v = 1;
    EXPECT_EQ(QueryDword("Cube", &v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(v, 1u);
    // Reading must neither repair nor replace the file; only a save may do that.
    EXPECT_EQ(ReadFile(file_), text);
  }
}

// A damaged file is named once on stderr, with the line where reading
// stopped, however often it is read.
TEST_F(RegistryTest, ADamagedFileIsNamedOnceWithTheLineWhereReadingStopped) {
  static const char kBinary[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\0\x01\xff]\n";
  const struct {
    const char* what;
    std::string text;
    int line;
  } cases[] = {
      {"spaces around =",
       "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n\"Cube\" = dword:00000000\n", 4},
      {"cut short in a value", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n\"Cu", 4},
      {"cut short in a hex list",
       "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n\"Opaque\"=hex:00,\\\n", 3},
      {"binary", std::string(kBinary, sizeof kBinary - 1), 3},
      {"no header", "\n[HKEY_CURRENT_USER\\Software]\n", 2},
      {"empty", "", 1},
  };
  mkdir(dir_.c_str(), 0700);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(file_, c.text);
    // A child process is used so that its stderr can be compared as a whole. The three reads in it
    // must give a single message.
    const tesra_test::ChildResult r = tesra_test::RunInChild([] {
      DWORD v = 7;
      for (int i = 0; i < 3; ++i)
        if (QueryDword("Cube", &v) != ERROR_FILE_NOT_FOUND || v != 7) _exit(2);
      // _exit ends the forked child at once, without the exit handlers it inherited from the test
      // program.
      _exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    // An exact comparison: a second message or any other output of the child fails the test.
    EXPECT_EQ(r.err, "tesra: the registry file " + file_ + " is damaged at line " +
                         std::to_string(c.line) + "; it reads as no keys\n");
    EXPECT_EQ(ReadFile(file_), c.text);
  }
}

TEST_F(RegistryTest, ASaveOverADamagedFileKeepsACopyOfIt) {
  mkdir(dir_.c_str(), 0700);
  WriteFile(file_, "not a registry");
  // The damaged file reads as no keys, so this save starts from an empty store and would wipe out
  // the old text if it were not set aside first.
  SetDword("Cube", 0);
  DWORD v = 1;
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(ReadFile(file_ + ".damaged"), "not a registry");
}

TEST_F(RegistryTest, TheFileReadsBackWhatRegeditWouldWrite) {
  mkdir(dir_.c_str(), 0700);
  // Variations that the registry does not write itself but must accept: a UTF-8 byte order mark,
  // CRLF line ends, a comment line, a dword with fewer than eight digits, and a hex list continued
  // on an indented line.
  WriteFile(file_,
            "\xEF\xBB\xBFREGEDIT4\r\n\r\n; written by hand\r\n"
            "[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\r\n"
            "\"Cube\"=dword:2\r\n"
            "\"Opaque\"=hex:00,00,\\\r\n  00,00\r\n");
  DWORD v = 9;
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 2u);
  // The value is stored as four binary bytes, not as a dword. It still reads into the 4-byte
  // buffer, because QueryDword does not ask for the type.
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredFailsAndKeepsTheStoredFile) {
  // The stored file must exist before the limit applies. The limit is set in a child so that it
  // does not bind the rest of the test program.
  SetDword("Opaque", 1);
  const std::string stored = ReadFile(file_);
  // The child may write files of at most 16 bytes: every save fails.
  tesra_test::ChildResult r = tesra_test::RunInChild([] {
    // Exceeding the limit raises SIGXFSZ, which would end the process by default. Ignored, it lets
    // the write fail with an error that the registry has to handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) _exit(2);
    const DWORD zero = 0;
    const LSTATUS s =
        RegSetValueExA(key, "Opaque", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
    // The failure must be reported by the set itself, since a caller may not look at the result of
    // the close. Exit code 3 means that the set claimed success.
    _exit(s == ERROR_SUCCESS ? 3 : 0);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFile(file_), stored);
  DWORD v = 0;
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 1u);
  // No temporary files are left behind.
  for (const std::string& name : List(dir_))
    EXPECT_TRUE(name == "registry.reg" || name == "registry.reg.lock") << name;
}

// A full disk answers ERROR_DISK_FULL, not a denied access, and changes
// nothing stored: first by an injected fault, then (as root) on a real
// file system with no room left.
TEST_F(RegistryTest, AFullDiskAnswersDiskFullAndKeepsTheStoredFile) {
  SetDword("Opaque", 1);
  const std::string stored = ReadFile(file_);
  const DWORD zero = 0;
  // Tries to replace the stored 1 by 0 and returns what the set answered; the result of the close
  // is not looked at.
  auto setOpaque = [&] {
    HKEY key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const LSTATUS s =
        RegSetValueExA(key, "Opaque", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
    RegCloseKey(key);
    return s;
  };
  // The argument is the errno that registry writes then fail with. ENOSPC and EDQUOT both count as
  // a full disk, while another error such as EIO is answered as a denied access.
  platform::headless::FailRegistryWrites(ENOSPC);
  EXPECT_EQ(setOpaque(), ERROR_DISK_FULL);
  HKEY created = nullptr;
  // Creating a key is a save too, so it reports the full disk itself and does not wait for a value
  // to be set.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &created, nullptr),
            ERROR_DISK_FULL);
  platform::headless::FailRegistryWrites(EDQUOT);
  EXPECT_EQ(setOpaque(), ERROR_DISK_FULL);
  platform::headless::FailRegistryWrites(EIO);
  EXPECT_EQ(setOpaque(), ERROR_ACCESS_DENIED);
  // The fault has to be lifted before the second half, or the save on the real file system below
  // would fail for the wrong reason.
  platform::headless::FailRegistryWrites(0);
  EXPECT_EQ(ReadFile(file_), stored);

  if (geteuid() != 0) TESRA_CANNOT_RUN("a full file system needs root to mount a small tmpfs");
  const std::string full = root_ + "/full";
  ASSERT_EQ(mkdir(full.c_str(), 0700), 0);
  ASSERT_EQ(mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  // From here on the registry lives on the small file system, while file_ still names the old
  // place; hence the separate path onFull.
  setenv("XDG_CONFIG_HOME", full.c_str(), 1);
  // Stores the value while there is still room, so that there is something to keep when the disk
  // is full.
  SetDword("Opaque", 1);
  const std::string onFull = full + "/tesra/registry.reg";
  const std::string before = ReadFile(onFull);
  {
    // Writes blocks of 4096 bytes until one fails. 64k holds at most 16 of them, so the loop is
    // short. The inner scope closes the file before the registry is tried.
    std::ofstream filler(full + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  EXPECT_EQ(setOpaque(), ERROR_DISK_FULL);
  EXPECT_EQ(ReadFile(onFull), before);
  // The lock file stays by design of the expected list, but a temporary file from the failed save
  // must not.
  EXPECT_EQ(List(full + "/tesra"), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  // A plain umount fails while a file on it is open, so this also shows that the registry holds
  // none open.
  EXPECT_EQ(umount(full.c_str()), 0);
}

TEST_F(RegistryTest, NoFolderForTheFileMeansWritesFailAndReadsFindNothing) {
  // With a regular file at the path of the folder, the folder can be neither created nor entered.
  WriteFile(dir_, "a file where the folder should be");
  HKEY key;
  // Only failure is required here; which error is returned is left open.
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  DWORD v = 0;
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFile(dir_), "a file where the folder should be");
}

// Permissions do not bind root: as root, the body runs as the test user.
TEST_F(RegistryTest, AnUnwritableFolderLosesNothing) {
  TESRA_NEEDS_TEST_USER();
  // mkdtemp makes root_ with mode 0700, so another user could not even enter it.
  tesra_test::GiveToTestUser(root_);
  tesra_test::RunAsTestUser([this] {
    SetDword("Opaque", 1);
    const std::string stored = ReadFile(file_);
    // ReadFile answers "" for a file it cannot read; without this check, the comparison at the end
    // could pass on two failed reads.
    ASSERT_FALSE(stored.empty());
    // Mode 0500 lets the user list and enter the folder but not create, rename or remove anything
    // in it. The file itself can still be read.
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    HKEY key;
    // Opening with full access stores nothing, so it succeeds; the refusal comes with the first
    // write.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const DWORD zero = 0;
    EXPECT_EQ(RegSetValueExA(key, "Opaque", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    EXPECT_EQ(ReadFile(file_), stored);
  });
}

TEST_F(RegistryTest, ADeletedValueIsGoneAndDeletingNothingChangesNothing) {
  SetDword("Opaque", 0);
  SetDword("Cube", 0);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // The name is given in another case than it was set, since value names ignore case.
  EXPECT_EQ(RegDeleteValueA(key, "OPAQUE"), ERROR_SUCCESS);
  RegCloseKey(key);
  const std::string stored = ReadFile(file_);
  EXPECT_EQ(stored,
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n"
            "\"Cube\"=dword:00000000\n");
  // Software exists only as an ancestor and has no values. A deletion must look in that key alone
  // and not reach the Cube further down.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "Cube"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // Cube does exist in this key, so the refusal comes from the read-only handle.
  EXPECT_EQ(RegDeleteValueA(key, "Cube"), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  EXPECT_EQ(ReadFile(file_), stored);
}

// ---- large, odd and shared files ----

TEST_F(RegistryTest, KeysThatOnlyLeadToOthersAreNotWrittenAndStillExist) {
  // A path of 1001 segments and 2004 characters. If each ancestor had a section of its own, the
  // paths alone would come to about a million characters.
  std::string deep = "Deep";
  for (int i = 0; i < 1000; ++i) deep += "\\k";
  HKEY key;
  // Created in an order other than the one expected in the file, where the sections are sorted:
  // Deep, Empty, Software.
  for (const std::string& path : {std::string("Empty"), std::string(kKey), deep}) {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  SetDword("Cube", 0);
  // This key exists so far only because Tesra lies below it. Setting a value in it gives it a
  // section of its own.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zorvane", 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const DWORD one = 1;
  RegSetValueExA(key, "Own", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  RegCloseKey(key);

  // A key with neither values nor subkeys is written; one whose existence
  // follows from a subkey's section is not, so depth does not multiply.
  EXPECT_EQ(ReadFile(file_),
            "REGEDIT4\n"
            "\n[HKEY_CURRENT_USER\\" +
                deep +
                "]\n"
                "\n[HKEY_CURRENT_USER\\Empty]\n"
                "\n[HKEY_CURRENT_USER\\Software\\Zorvane]\n"
                "\"Own\"=dword:00000001\n"
                "\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n"
                "\"Cube\"=dword:00000000\n");
  // Keys without a section of their own must be found as existing, not created again, and in any
  // mix of upper and lower case.
  for (const char* path : {"Deep", "Deep\\k\\k", "Software", "DEEP\\K"}) {
    SCOPED_TRACE(path);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
  }
  // "Dee" is how the text "Deep" begins, but it is not an ancestor; keys match by whole segments.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Dee", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, FilesThatAreNotRegularOrTooLargeReadAsDamagedWithoutBlocking) {
  mkdir(dir_.c_str(), 0700);
  const std::string other = root_ + "/other";
  // make puts something at file_ that is not a usable registry file. The child then reads and
  // tries to save, and the checks after it depend on saves.
  struct Case {
    const char* what;
    std::function<void()> make;
    bool saves;  // a save keeps a copy and replaces it; else the save fails
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0); }, false},
      {"a link to /dev/zero", [&] { ASSERT_EQ(symlink("/dev/zero", file_.c_str()), 0); }, false},
      {"a folder", [&] { ASSERT_EQ(mkdir(file_.c_str(), 0700), 0); }, false},
      {"a link to a FIFO in another folder",
       [&] {
         // The FIFO gets a folder to itself, so that a file made next to the link's target would
         // be noticed.
         mkdir(other.c_str(), 0700);
         ASSERT_EQ(mkfifo((other + "/fifo").c_str(), 0600), 0);
         ASSERT_EQ(symlink((other + "/fifo").c_str(), file_.c_str()), 0);
       },
       false},
      {"a sparse file of 17 MB",
       [&] {
         WriteFile(file_, "REGEDIT4\n");
         // Extends the file to 17 << 20 = 17825792 bytes. The added part reads as zeros and takes
         // next to no disk space.
         ASSERT_EQ(truncate(file_.c_str(), 17 << 20), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    // lstat looks at the link itself and not at its target, so the inode compared below belongs to
    // whatever stands at file_.
    struct stat before;
    ASSERT_EQ(lstat(file_.c_str(), &before), 0);
    // The child has a time limit because opening a FIFO that nobody writes to can block forever.
    tesra_test::ChildResult r = tesra_test::RunInChild(
        [&] {
#if !defined(__SANITIZE_ADDRESS__)
          // Reading /dev/zero whole would take all memory.
          rlimit limit{1u << 30, 1u << 30};
          // 1u << 30 is 1 GiB. AddressSanitizer reserves far more address space than that, so the
          // limit is left out in such builds.
          setrlimit(RLIMIT_AS, &limit);
#endif
          DWORD v = 7;
          if (QueryDword("Cube", &v) != ERROR_FILE_NOT_FOUND || v != 7) _exit(2);
          HKEY key;
          LSTATUS s = RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                      nullptr, &key, nullptr);
          // 10 means that the save was accepted and 11 that it was refused; both differ from 2,
          // the code for a read that went wrong.
          _exit(s == ERROR_SUCCESS ? 10 : 11);
        },
        5000);
    EXPECT_FALSE(r.timedOut);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, c.saves ? 10 : 11);
    EXPECT_NE(r.err.find(file_), std::string::npos) << r.err;
    struct stat kept;
    // After an accepted save the old file is expected under the new name, otherwise still in its
    // place. The same inode number shows that it is the very same file, not a fresh copy.
    const std::string keptAs = c.saves ? file_ + ".damaged" : file_;
    ASSERT_EQ(lstat(keptAs.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);
    EXPECT_EQ(kept.st_size, before.st_size);
    // other exists in one case only; in the rest List finds no folder and returns nothing.
    if (!List(other).empty()) {
      EXPECT_EQ(List(other), std::vector<std::string>{"fifo"}) << "nothing made beside it";
    }
    // Clears the way for the next case. The star stands outside the quotes so that the shell
    // expands it and also removes the copy and the lock file.
    std::system(("rm -rf '" + dir_ + "'/registry.reg* '" + other + "'").c_str());
  }
}

TEST_F(RegistryTest, ALinkToARegularFileIsReadAndASaveWritesItsTarget) {
  mkdir(dir_.c_str(), 0700);
  const std::string dots = root_ + "/dotfiles";
  mkdir(dots.c_str(), 0700);
  WriteFile(dots + "/tesra.reg",
            "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n"
            "\"Cube\"=dword:00000000\n");
  // A relative target is resolved from the folder of the link, so ../dotfiles starts at dir_ and
  // leads to root_/dotfiles.
  ASSERT_EQ(symlink("../dotfiles/tesra.reg", file_.c_str()), 0);
  DWORD v = 1;
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
  SetDword("Opaque", 0);
  struct stat st;
  // Renaming a new file over file_ would turn the link into a regular file and leave the target as
  // it was; this check and the next one rule out both.
  ASSERT_EQ(lstat(file_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(ReadFile(dots + "/tesra.reg").find("\"Opaque\"=dword:00000000"), std::string::npos);
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
}

TEST_F(RegistryTest, EveryDamagedFileReplacedIsKeptInACopyOfItsOwn) {
  mkdir(dir_.c_str(), 0700);
  WriteFile(file_, "first damage");
  SetDword("Cube", 0);
  // The name .damaged is now taken, so the second copy needs another one.
  WriteFile(file_, "second damage");
  SetDword("Cube", 1);
  std::vector<std::string> kept;
  for (const std::string& name : List(dir_))
    if (name.rfind("registry.reg.damaged", 0) == 0) kept.push_back(ReadFile(dir_ + "/" + name));
  // Sorted by content, because the name of the second copy is not fixed by this test; only its
  // prefix is.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
  EXPECT_EQ(ReadFile(file_ + ".damaged"), "first damage");
}

TEST_F(RegistryTest, ADamagedFileThatCannotBeHardLinkedIsStillKept) {
  // With protected hard links, a user may not link to another user's file
  // that it cannot write: the damaged file then has to be kept otherwise.
  std::ifstream sysctl("/proc/sys/fs/protected_hardlinks");
  // Stays 0 when the file in /proc does not exist, and the test then counts as one that cannot run
  // here.
  int protectedLinks = 0;
  sysctl >> protectedLinks;
  if (geteuid() != 0 || protectedLinks != 1)
    TESRA_CANNOT_RUN("needs root and fs.protected_hardlinks = 1");
  // A constant known at compile time, which is why the lambda below can use it without capturing
  // it.
  const uid_t nobody = 65534;
  // Opens the 0700 folder from mkdtemp so that the other user can pass through it.
  chmod(root_.c_str(), 0755);
  mkdir(dir_.c_str(), 0700);
  // The user owns the folder and may create and rename in it, but the file belongs to root and,
  // with 0644, is only readable. Those are the conditions under which the kernel refuses the hard
  // link.
  ASSERT_EQ(chown(dir_.c_str(), nobody, nobody), 0);
  WriteFile(file_, "damaged, owned by root");
  chmod(file_.c_str(), 0644);
  tesra_test::ChildResult r = tesra_test::RunInChild([] {
    // The group has to change first: once the user is no longer root, setgid would be refused.
    if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
    SetDword("Cube", 0);
    DWORD v = 1;
    _exit(QueryDword("Cube", &v) == ERROR_SUCCESS && v == 0 ? 0 : 3);
  });
  EXPECT_TRUE(r.exited);
  std::vector<std::string> kept;
  for (const std::string& name : List(dir_))
    if (name.rfind("registry.reg.damaged", 0) == 0) kept.push_back(ReadFile(dir_ + "/" + name));
  EXPECT_EQ(kept, std::vector<std::string>{"damaged, owned by root"});
  if (kept.empty()) {
    // Before saving without a copy, the save must fail instead.
    EXPECT_EQ(ReadFile(file_), "damaged, owned by root");
  } else {
    EXPECT_EQ(r.status, 0);
  }
}

// The host's OK: create the key, set three values, close it.
void WriteThree(DWORD opaque, DWORD cube, DWORD rotate, bool close) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    _exit(2);
  const std::pair<const char*, DWORD> values[] = {
      {"Opaque", opaque}, {"Cube", cube}, {"Rotate3D", rotate}};
  for (int i = 0; i < 3; ++i) {
    if (!close && i == 2) _exit(0);  // killed before the last one
    if (RegSetValueExA(key, values[i].first, 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&values[i].second), 4) != ERROR_SUCCESS)
      _exit(3);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, TheValuesSetThroughOneOpenKeyAreStoredTogether) {
  SetDword("Opaque", 1);
  SetDword("Cube", 1);
  SetDword("Rotate3D", 1);
  // The two values set before the end had been accepted, yet the file must still hold three ones:
  // the group counts only once the key is closed.
  tesra_test::ChildResult r = tesra_test::RunInChild([] { WriteThree(0, 0, 0, false); });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  for (const char* name : {"Opaque", "Cube", "Rotate3D"}) {
    DWORD v = 9;
    EXPECT_EQ(QueryDword(name, &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u) << name << ": a set cut short by the end of the process is not stored";
  }

  // Before the close, the writer reads its own values and others the old.
  const std::string stored = ReadFile(file_);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const DWORD zero = 0;
  ASSERT_EQ(RegSetValueExA(key, "Cube", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4),
            ERROR_SUCCESS);
  DWORD v = 9, size = 4;
  // Reads through the same handle, which must already show the new 0 although the file does not
  // hold it yet.
  EXPECT_EQ(RegQueryValueExA(key, "Cube", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(ReadFile(file_), stored) << "others read the file as it was";
  RegCloseKey(key);
  EXPECT_EQ(QueryDword("Cube", &v), ERROR_SUCCESS);
  EXPECT_EQ(v, 0u);
}

TEST_F(RegistryTest, AWriteThatFailsWithinAGroupLeavesTheOthersStored) {
  SetDword("Opaque", 1);
  // Files of at most 256 bytes: the small value fits, the large one not.
  tesra_test::ChildResult r = tesra_test::RunInChild([] {
    signal(SIGXFSZ, SIG_IGN);
    // With Opaque and Cube the file has 99 bytes, well below 256. Large adds 200 bytes in hex, at
    // least 599 characters with the commas, and exceeds the limit.
    rlimit limit{256, 256};
    setrlimit(RLIMIT_FSIZE, &limit);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) _exit(2);
    const DWORD zero = 0;
    const BYTE large[200] = {};
    if (RegSetValueExA(key, "Cube", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4) !=
        ERROR_SUCCESS)
      _exit(3);
    // The set that does not fit must fail by itself, not leave the error to the close. Hitting the
    // size limit of a process is not a full disk, so it is answered as a denied access.
    if (RegSetValueExA(key, "Large", 0, REG_BINARY, large, sizeof large) != ERROR_ACCESS_DENIED)
      _exit(4);
    DWORD size = sizeof large;
    BYTE back[200];
    // The refused value has to be dropped from what the open key holds; if it stayed, the close
    // would try to store it again and lose Cube with it.
    if (RegQueryValueExA(key, "Large", nullptr, nullptr, back, &size) != ERROR_FILE_NOT_FOUND)
      _exit(5);
    _exit(RegCloseKey(key) == ERROR_SUCCESS ? 0 : 6);
  });
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFile(file_),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Zorvane\\Tesra]\n"
            "\"Opaque\"=dword:00000001\n\"Cube\"=dword:00000000\n");
}

TEST_F(RegistryTest, ConcurrentWritersLoseNoReportedSuccess) {
  SetDword("Opaque", 1);
  // 8 writers with 25 values each make 200 saves that compete for one file.
  constexpr int kWriters = 8, kValues = 25;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The read below sees the end of the pipe only when no process holds the write end any more,
      // so each child must close its own copy.
      close(start[1]);
      char go;
      if (read(start[0], &go, 1) != 0) _exit(2);  // all start when the pipe closes
      // A save gives up after some seconds of waiting for the lock, which
      // a writer can spend behind the others' saves on a busy disk; such a
      // write is tried again, as a program would. Only a write that still
      // fails counts.
      constexpr int kTries = 5;
      int failed = 0;
      for (int i = 0; i < kValues; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "W%d_%d", w, i);
        // Different for each writer and index, W3_7 holding 3007, so a value stored under the
        // wrong name is noticed too.
        const DWORD value = static_cast<DWORD>(w * 1000 + i);
        bool stored = false;
        for (int t = 0; t < kTries && !stored; ++t) {
          HKEY key;
          if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr) != ERROR_SUCCESS) {
            continue;
          }
          // The close stores what the key was given, and says whether it could.
          const bool set = RegSetValueExA(key, name, 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&value), 4) == ERROR_SUCCESS;
          // The close comes first in the condition, so the handle is released even when the set
          // failed.
          stored = RegCloseKey(key) == ERROR_SUCCESS && set;
        }
        failed += !stored;
      }
      // At most 25, which fits into the 8 bits of an exit status.
      _exit(failed);
    }
    children.push_back(pid);
  }
  close(start[0]);
  // Closing the last write end is the starting signal for all writers.
  close(start[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes that reported failure";
  }
  int lost = 0;
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValues; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "W%d_%d", w, i);
      DWORD v = 0;
      // Counts a value that is missing and one that is wrong alike. Every writer's values must
      // survive the saves of the others, each of which rewrites the file.
      lost += QueryDword(name, &v) != ERROR_SUCCESS || v != static_cast<DWORD>(w * 1000 + i);
    }
  EXPECT_EQ(lost, 0);
  DWORD v = 0;
  EXPECT_EQ(QueryDword("Opaque", &v), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ASaveRemovesTemporaryFilesThatKilledSavesLeft) {
  SetDword("Opaque", 1);
  // Temporary files have a suffix of six characters after "registry.reg.". The two files written
  // below, with suffixes of five and seven, look similar but must stay.
  for (const char* stale : {"registry.reg.Ab12Cd", "registry.reg.zzzzzz"})
    WriteFile(dir_ + "/" + stale, "REGEDIT4\n");
  WriteFile(dir_ + "/registry.reg.notes", "mine");
  WriteFile(dir_ + "/registry.reg.damaged", "kept");
  // A save killed half way leaves its temporary file too.
  tesra_test::RunInChild([] { WriteThree(0, 0, 0, false); });
  // An ordinary save is what does the cleaning up.
  SetDword("Cube", 0);
  EXPECT_EQ(List(dir_), (std::vector<std::string>{"registry.reg", "registry.reg.damaged",
                                                  "registry.reg.lock", "registry.reg.notes"}));
}

}  // namespace

namespace {

// Any store, written and read back, is the same store; and no change of a
// written file, however damaging, can crash the reader.
TEST(RegistryFileTest, FormatThenParseIsTheIdentityAndDamageNeverCrashes) {
  using platform::detail::RegStore;
  // A fixed seed makes each run produce the same stores and the same damage, so a failure can be
  // repeated.
  uint32_t seed = 777;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are shifted out. n must
    // not be 0.
    return (seed >> 8) % n;
  };
  // Mostly characters that mean something in the file format, to put the escaping of names and
  // strings to the test.
  const char alphabet[] = "ab\\\"=[]@ ;,:x";
  auto word = [&] {
    std::string s;
    // One to six characters; sizeof alphabet - 1 leaves out the terminating NUL.
    for (uint32_t i = 0, n = 1 + next(6); i < n; ++i) s += alphabet[next(sizeof alphabet - 1)];
    return s;
  };
  for (int round = 0; round < 200; ++round) {
    RegStore store;
    // May be 0, so the empty store is covered as well.
    for (uint32_t k = 0, keys = next(4); k < keys; ++k) {
      std::string path = "Software";
      for (uint32_t d = 0, depth = next(3); d < depth; ++d) {
        std::string segment = word();
        // A backslash would split the segment into two keys, and a bracket could end the key line
        // too early.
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
        // Only a dword gets its proper size. The other types get 0 to 8 arbitrary bytes, so there
        // are also strings without a NUL and REG_QWORD values of the wrong length, which must
        // survive all the same.
        const uint32_t size = value.type == REG_DWORD ? 4 : next(9);
        for (uint32_t b = 0; b < size; ++b) value.data.push_back(static_cast<BYTE>(next(256)));
        // Random bytes rarely form a proper string, so about half of the strings are replaced by a
        // word with its NUL.
        if (value.type == REG_SZ && next(2)) {
          std::string text = word();
          value.data.assign(text.begin(), text.end());
          value.data.push_back(0);
        }
        key.SetValue(value);
      }
    }
    const std::string text = platform::detail::FormatRegistry(store);
    RegStore back;
    ASSERT_TRUE(platform::detail::ParseRegistry(text, &back)) << text;
    // Compares the texts, not the stores: formatting what was parsed must give the first text
    // again, byte for byte.
    EXPECT_EQ(platform::detail::FormatRegistry(back), text);

    // Overwrites up to three bytes. The text may still be valid afterwards, so the result of the
    // parser is not checked, only that it returns.
    std::string damaged = text;
    for (int m = 0; m < 3 && !damaged.empty(); ++m)
      damaged[next(static_cast<uint32_t>(damaged.size()))] = static_cast<char>(next(256));
    RegStore ignored;
    platform::detail::ParseRegistry(damaged, &ignored);
  }
}

}  // namespace
