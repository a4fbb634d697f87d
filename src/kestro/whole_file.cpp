#include "kestro/whole_file.h"

#include "kestro/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// RAII close for a POSIX descriptor.
struct Fd {
  int fd;
  ~Fd() { if (fd >= 0) ::close(fd); }
};
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& data, std::string* err,
                   std::uint64_t maxBytes, bool* tooLarge) {
  data.clear();
  if (tooLarge) *tooLarge = false;
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) {
    SetFileError(err, "Cannot open file", path, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    SetFileError(err, "Cannot read file", path, errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetFileError(err, "Cannot read file", path, EISDIR);
    return false;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    if (tooLarge) *tooLarge = true;
    if (err) *err = "File too large: \"" + path + "\"";
    return false;
  }
  data.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < data.size()) {
    const ssize_t r = ::read(f.fd, data.data() + got, data.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      SetFileError(err, "Cannot read file", path, errno);
      data.clear();
      return false;
    }
    if (r == 0) break;  // the file shrank while we read it
    got += static_cast<size_t>(r);
  }
  data.resize(got);
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* err) {
  if (path.empty()) {
    if (err) *err = "No file name given";
    return false;
  }
  RTempFile tmp;
  if (!OpenTempBeside(path, tmp, err)) return false;
  // The flush guards the old content against a crash between rename and write-back; a
  // file that did not exist has nothing to lose, and skipping it keeps folder exports fast.
  const bool ok = WriteAllTo(tmp.fd, data) && (!tmp.replacing || ::fsync(tmp.fd) == 0);
  const int code = errno;
  ::close(tmp.fd);
  if (!ok) {
    ::unlink(tmp.path.c_str());
    SetFileError(err, "Cannot write file", path, code);
    return false;
  }
  if (::rename(tmp.path.c_str(), path.c_str()) != 0) {
    const int rc = errno;
    ::unlink(tmp.path.c_str());
    SetFileError(err, "Cannot replace file", path, rc);
    return false;
  }
  return true;
}

bool AppendToFile(const std::string& path, std::string_view data, std::string* err) {
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)};
  if (f.fd < 0) {
    SetFileError(err, "Cannot open file", path, errno);
    return false;
  }
  if (!WriteAllTo(f.fd, data)) {
    SetFileError(err, "Cannot write file", path, errno);
    return false;
  }
  return true;
}
