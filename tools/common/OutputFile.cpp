#include "tools/common/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tools {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() {
#ifndef _WIN32
  if (!temp_.empty()) unlink(temp_.c_str());
#endif
}

#ifdef _WIN32
// Windows keeps no link or device paths of this kind for our programs, and
// its rename does not replace; the file is written where it is.
bool OutputFile::Begin() {
  return true;
}

bool OutputFile::Commit() {
  return true;
}
#else
bool OutputFile::Begin() {
  struct stat st;
  const bool exists = lstat(path_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return true;
  const size_t slash = path_.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string temp = dir + "." + name + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // The file gets the permissions it would have had if written in place:
  // those of the file it replaces, or the usual ones under the umask.
  mode_t mode = st.st_mode & 07777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  close(fd);
  temp_ = temp;
  return true;
}

bool OutputFile::Commit() {
  if (temp_.empty()) return true;
  if (rename(temp_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    unlink(temp_.c_str());
    temp_.clear();
    errno = error;
    return false;
  }
  temp_.clear();
  return true;
}
#endif

std::string CannotWrite(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace tools
