#include "kestro/whole_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kestro/temp_file.h"

RFd::~RFd() {
  if (fd >= 0) ::close(fd);
}

bool OpenWholeRead(const std::string& path, RFd& f, std::uint64_t& size, std::string* err,
                   std::uint64_t maxBytes, bool* tooLarge) {
  size = 0;
  if (tooLarge) *tooLarge = false;
  // Without O_NONBLOCK a FIFO would block open() until some writer came, and a device
  // could wait for a carrier: nothing but a regular file is read, and the test must not wait.
  f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
  if (!S_ISREG(st.st_mode)) {
    if (err) *err = "Cannot read file \"" + path + "\": not a regular file";
    return false;
  }
  // Of the flags F_SETFL sets, the open gave O_NONBLOCK only: clearing them all needs no
  // F_GETFL first.
  ::fcntl(f.fd, F_SETFL, 0);
  size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    if (tooLarge) *tooLarge = true;
    if (err) *err = "File too large: \"" + path + "\"";
    return false;
  }
  return true;
}

bool ReadAllFrom(const RFd& f, const std::string& path, void* dst, std::size_t size, std::size_t& got,
                 std::string* err) {
  got = 0;
  auto* out = static_cast<char*>(dst);
  while (got < size) {
    const ssize_t r = ::read(f.fd, out + got, size - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      SetFileError(err, "Cannot read file", path, errno);
      return false;
    }
    if (r == 0) break;  // the file shrank while we read it
    got += static_cast<std::size_t>(r);
  }
  return true;
}

bool ReadFileAt(const RFd& f, const std::string& path, void* dst, std::size_t size, std::uint64_t at,
                std::size_t& got, std::string* err) {
  got = 0;
  auto* out = static_cast<char*>(dst);
  while (got < size) {
    const ssize_t r = ::pread(f.fd, out + got, size - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      SetFileError(err, "Cannot read file", path, errno);
      return false;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return true;
}
