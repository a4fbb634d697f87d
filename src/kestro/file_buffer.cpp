#include "kestro/file_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "kestro/temp_file.h"

namespace {
constexpr std::size_t kPage = 4096;

struct Fd {
  int fd;
  ~Fd() { if (fd >= 0) ::close(fd); }
};
}  // namespace

void TFileBuffer::RFree::operator()(std::uint8_t* p) const { ::operator delete[](p, std::align_val_t{kPage}); }

void TFileBuffer::Release() {
  FData.reset();
  FSize = FCapacity = 0;
}

bool TFileBuffer::Read(const std::string& path, std::string* err, std::uint64_t maxBytes, bool* tooLarge) {
  FSize = 0;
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
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    if (tooLarge) *tooLarge = true;
    if (err) *err = "File too large: \"" + path + "\"";
    return false;
  }
  if (size > FCapacity) {
    const std::size_t cap = (static_cast<std::size_t>(size) + kPage - 1) / kPage * kPage;
    FData.reset(static_cast<std::uint8_t*>(::operator new[](cap, std::align_val_t{kPage})));
    FCapacity = cap;
  }
  std::size_t got = 0;
  while (got < size) {
    const ssize_t r = ::read(f.fd, FData.get() + got, static_cast<std::size_t>(size) - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      SetFileError(err, "Cannot read file", path, errno);
      return false;
    }
    if (r == 0) break;  // the file shrank while we read it
    got += static_cast<std::size_t>(r);
  }
  FSize = got;
  return true;
}
