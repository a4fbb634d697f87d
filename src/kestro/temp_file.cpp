#include "kestro/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace {
// Six letters for a temporary name, different on every call in every thread.
std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 gen{std::random_device{}()};
  std::uint64_t r = gen();
  std::string s(6, '0');
  for (char& c : s) {
    c = kLetters[r % 62];
    r /= 62;
  }
  return s;
}
}  // namespace

void SetFileError(std::string* err, const std::string& what, const std::string& path, int code) {
  if (err) *err = what + " \"" + path + "\": " + std::strerror(code);
}

bool WriteAllTo(int fd, std::string_view data) {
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

bool WriteNewUnnamed(const std::string& target, std::string_view data) {
  const std::string dir = std::filesystem::path(target).parent_path().string();
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // linkat with AT_EMPTY_PATH needs a capability; the descriptor's /proc link does not.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const bool ok = WriteAllTo(fd, data) &&
                  ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
  ::close(fd);  // an unnamed file that was not linked goes with its descriptor
  return ok;
}

bool OpenTempBeside(const std::string& target, RTempFile& tmp, std::string* err) {
  namespace fs = std::filesystem;
  const fs::path t(target);
  fs::path dir = t.parent_path();
  if (dir.empty()) dir = ".";
  const std::string stem = (dir / ("." + t.filename().string() + ".")).string();
  struct stat st {};
  tmp.replacing = ::stat(target.c_str(), &st) == 0;
  // O_EXCL with mode 0666 lets the kernel apply the umask: reading the umask would mean
  // setting it for a moment, which races with files other threads create.
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp.path = stem + RandomSuffix();
    tmp.fd = ::open(tmp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (tmp.fd >= 0 || errno != EEXIST) break;
  }
  if (tmp.fd < 0) {
    SetFileError(err, "Cannot create a temporary file for", target, errno);
    return false;
  }
  // Keep the permissions of a file we replace.
  if (tmp.replacing) ::fchmod(tmp.fd, st.st_mode & 07777);
  return true;
}
