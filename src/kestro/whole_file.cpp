#include "kestro/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
void SetErr(std::string* err, const std::string& what, const std::string& path, int code) {
  if (err) *err = what + " \"" + path + "\": " + std::strerror(code);
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  return true;
}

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
    SetErr(err, "Cannot open file", path, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    SetErr(err, "Cannot read file", path, errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetErr(err, "Cannot read file", path, EISDIR);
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
      SetErr(err, "Cannot read file", path, errno);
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
  namespace fs = std::filesystem;
  if (path.empty()) {
    if (err) *err = "No file name given";
    return false;
  }
  fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    SetErr(err, "Cannot create a temporary file for", path, errno);
    return false;
  }
  // Keep the permissions of a file we replace; new files get the usual 0666 & ~umask.
  struct stat st {};
  const bool replacing = ::stat(path.c_str(), &st) == 0;
  if (replacing) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  // The flush guards the old content against a crash between rename and write-back; a
  // file that did not exist has nothing to lose, and skipping it keeps folder exports fast.
  const bool ok = WriteAll(fd, data) && (!replacing || ::fsync(fd) == 0);
  const int code = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(tmpl.c_str());
    SetErr(err, "Cannot write file", path, code);
    return false;
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int rc = errno;
    ::unlink(tmpl.c_str());
    SetErr(err, "Cannot replace file", path, rc);
    return false;
  }
  return true;
}

bool AppendToFile(const std::string& path, std::string_view data, std::string* err) {
  Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)};
  if (f.fd < 0) {
    SetErr(err, "Cannot open file", path, errno);
    return false;
  }
  if (!WriteAll(f.fd, data)) {
    SetErr(err, "Cannot write file", path, errno);
    return false;
  }
  return true;
}
