/*
 * Classifies a path with stat, which follows links, and turns to lstat only after a failure, to
 * tell a link that leads nowhere from a name that does not exist. The text function looks at the
 * path once more for the one kind that covers both links and plain paths.
 */
#include "kestro/file_kind.h"

#include <sys/stat.h>

#include <cerrno>

namespace {
bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}
}  // namespace

TPathKind KindOfPath(const std::string& path) {
  if (path.empty()) return TPathKind::Missing;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return TPathKind::RegularFile;
    if (S_ISDIR(st.st_mode)) return TPathKind::Folder;
    if (S_ISFIFO(st.st_mode)) return TPathKind::Fifo;
    if (S_ISSOCK(st.st_mode)) return TPathKind::Socket;
    // Character and block devices are what the tests above leave over.
    return TPathKind::Device;
  }
  // Saved first, because the lstat in IsLink may overwrite errno.
  const int code = errno;
  if (code == ELOOP) return TPathKind::LinkLoop;
  const bool link = IsLink(path);
  if (code == ENOENT || code == ENOTDIR) return link ? TPathKind::BrokenLink : TPathKind::Missing;
  return TPathKind::Unfollowable;
}

std::string PathKindText(const std::string& path, TPathKind kind) {
  switch (kind) {
    case TPathKind::RegularFile: return "regular file";
    case TPathKind::Missing: return "missing";
    case TPathKind::Folder: return "folder";
    case TPathKind::Fifo: return "FIFO";
    case TPathKind::Device: return "device";
    case TPathKind::Socket: return "socket";
    case TPathKind::BrokenLink: return "broken link";
    case TPathKind::LinkLoop: return "link loop";
    case TPathKind::Unfollowable: break;
  }
  return IsLink(path) ? "link that cannot be followed" : "path that cannot be followed";
}
