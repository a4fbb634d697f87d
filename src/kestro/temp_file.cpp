#include "kestro/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "kestro/whole_read.h"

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

// ".<target name>." beside the target: the stem of its temporary names.
std::string TempStem(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path t(target);
  fs::path dir = t.parent_path();
  if (dir.empty()) dir = ".";
  return (dir / ("." + t.filename().string() + ".")).string();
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

namespace {
std::atomic<bool> gUnnamedAllowed{true};
// linkat of a descriptor itself (AT_EMPTY_PATH), once seen refused, is not tried again.
std::atomic<bool> gLinkByDescriptor{true};

// Links the unnamed file fd in as name; 0 or errno.
int LinkUnnamed(int fd, const std::string& name) {
  const bool byDescriptor = gLinkByDescriptor.load(std::memory_order_relaxed);
  if (byDescriptor) {
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno != EPERM && errno != EINVAL && errno != ENOENT) return errno;
  }
  // Kernels before 6.10 want a capability for the link of the descriptor itself; its
  // /proc link needs none.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
  if (byDescriptor) gLinkByDescriptor.store(false, std::memory_order_relaxed);
  return 0;
}

// The written unnamed file fd replaces the existing target: flushed, linked in under a
// temporary name, renamed over the target.
TUnnamedWrite ReplaceWithUnnamed(int fd, const std::string& target, std::string* err) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  // The flush guards the old content against a crash between the rename and write-back.
  if (::fsync(fd) != 0) {
    SetFileError(err, "Cannot write file", target, errno);
    return TUnnamedWrite::Failed;
  }
  const std::string stem = TempStem(target);
  std::string temp;
  int code = EEXIST;
  for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
    temp = stem + RandomSuffix();
    code = LinkUnnamed(fd, temp);
  }
  if (code != 0) {
    SetFileError(err, "Cannot create a temporary file for", target, code);
    return TUnnamedWrite::Failed;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    SetFileError(err, "Cannot replace file", target, errno);
    ::unlink(temp.c_str());
    return TUnnamedWrite::Failed;
  }
  return TUnnamedWrite::Written;
}
}  // namespace

void SetUnnamedFilesAllowed(bool allowed) { gUnnamedAllowed = allowed; }

TUnnamedWrite WriteUnnamed(const std::string& target, std::string_view data, std::string* err) {
  if (!gUnnamedAllowed) return TUnnamedWrite::NotPossible;
  const std::string dir = std::filesystem::path(target).parent_path().string();
  RFd f;
  f.fd = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (f.fd < 0) return TUnnamedWrite::NotPossible;
  // An unnamed file that is never linked in goes with its descriptor.
  if (!WriteAllTo(f.fd, data)) {
    SetFileError(err, "Cannot write file", target, errno);
    return TUnnamedWrite::Failed;
  }
  const int code = LinkUnnamed(f.fd, target);
  if (code == 0) return TUnnamedWrite::Written;
  if (code == EEXIST) return ReplaceWithUnnamed(f.fd, target, err);
  return TUnnamedWrite::NotPossible;
}

bool OpenTempBeside(const std::string& target, RTempFile& tmp, std::string* err) {
  const std::string stem = TempStem(target);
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
