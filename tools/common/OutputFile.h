#pragma once
// An output file of a command-line program, written whole or not at all.
//
// A regular file, or a path where nothing is yet, is written under a
// temporary name in the same folder (".NAME.XXXXXX") and renamed into place
// once complete, so a write that fails leaves what was there before and no
// half file. Anything else that already exists (a device such as /dev/null
// or /dev/full, a named pipe, a symbolic link) cannot be replaced and is
// written where it is; its failures are still reported by the writer.
#include <string>

namespace tools {

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~OutputFile();

  // Makes the temporary file when one is used. False, with errno, when the
  // folder takes none.
  bool Begin();
  // The name to open for writing: the temporary file, or the path itself.
  const std::string& WritePath() const { return temp_.empty() ? path_ : temp_; }
  // Renames the finished temporary file into place. False, with errno,
  // when that fails; the temporary file is then removed.
  bool Commit();

 private:
  std::string path_;
  std::string temp_;
};

// "cannot write PATH: WHY", with WHY from errno.
std::string CannotWrite(const std::string& path, int error);

}  // namespace tools
