/*
 * Moves a file or folder into a freedesktop.org trash folder by renaming it.
 * MoveToFreedesktopTrash picks the home trash when it lies on the item's device, else a per-user
 * trash at the top of the item's own file system, because a rename cannot cross devices. TrashInto
 * then records the original path and deletion time in an info file before the item itself moves,
 * and removes that record if the move fails.
 */
#include "kestro/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "kestro/special_folders.h"

namespace fs = std::filesystem;

namespace {
// Returns false every time, so callers can set the error and leave in one statement.
bool Fail(std::string* err, const std::string& why) {
  if (err) *err = why;
  return false;
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

// files/ and info/ of a trash folder, created private when missing.
bool PrepareTrash(const std::string& trash) {
  std::error_code ec;
  for (const char* sub : {"/files", "/info"}) {
    // The error code is not looked at, since the lstat below decides; it does not follow links, so
    // a symbolic link in place of the folder is refused.
    fs::create_directories(trash + sub, ec);
    struct stat st {};
    if (::lstat((trash + sub).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  ::chmod(trash.c_str(), 0700);
  return true;
}

bool WriteInfo(int fd, const std::string& content) {
  // A short write counts as failure, and the record is flushed to disk before the item is moved.
  return ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
         ::fsync(fd) == 0;
}

// Reserves a unique name by creating its info file first, then renames the item.
bool TrashInto(const std::string& trash, const std::string& item, const std::string& infoPath,
               std::string* err) {
  if (!PrepareTrash(trash)) return Fail(err, "Cannot use the trash folder " + trash);
  const std::string base = fs::path(item).filename().string();
  const std::string content =
      "[Trash Info]\nPath=" + TrashInfoEscape(infoPath) + "\nDeletionDate=" + Now() + "\n";
  for (unsigned n = 1; n < 100000; ++n) {
    // Names run "a.txt", "a.txt.2", "a.txt.3" until one is free.
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string info = trash + "/info/" + name + ".trashinfo";
    const std::string dest = trash + "/files/" + name;
    // O_EXCL makes creation the reservation: of two processes trying the same name, just one gets
    // it and the other moves on.
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Fail(err, "Cannot create " + info + ": " + std::strerror(errno));
    }
    struct stat st {};
    // An item may sit in files/ without its info file; rename could silently replace it, so such a
    // name is given up.
    const bool taken = ::lstat(dest.c_str(), &st) == 0;
    const bool written = !taken && WriteInfo(fd, content);
    ::close(fd);
    if (taken) {
      ::unlink(info.c_str());
      continue;
    }
    if (written && ::rename(item.c_str(), dest.c_str()) == 0) return true;
    // Kept before unlink, which may change errno.
    const int code = errno;
    ::unlink(info.c_str());
    return Fail(err, "Cannot move " + item + " to the trash: " + std::strerror(code));
  }
  return Fail(err, "No free name in the trash for " + item);
}

// The mount point that holds the item: the last ancestor on the item's device.
std::string TopDirectory(const fs::path& item, dev_t dev) {
  fs::path top = item;
  for (fs::path p = item.parent_path();; p = p.parent_path()) {
    struct stat st {};
    // For /mnt/usb/a/b on a mounted stick the climb ends at /mnt, which is on another device, and
    // top stays /mnt/usb.
    if (::stat(p.c_str(), &st) != 0 || st.st_dev != dev) break;
    top = p;
    // The parent of the root is the root itself, so without this the loop would not end.
    if (p == p.root_path()) break;
  }
  return top.string();
}

// $topdir/.Trash-$uid, which must be our own real folder when it exists already.
bool TopDirTrash(const std::string& top, std::string& trash) {
  trash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(::getuid());
  if (::mkdir(trash.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return ::lstat(trash.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}
}  // namespace

std::string TrashInfoEscape(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    // strchr also finds the terminating NUL, so byte 0 has to be excluded first.
    if (std::isalnum(c) || (c != 0 && std::strchr("-_.~/", c))) {
      out += ch;
    } else {
      // A blank, 0x20, becomes "%20": high half first, then low half.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool MoveToFreedesktopTrash(const std::string& path, std::string* err) {
  if (path.empty()) return Fail(err, "No path given");
  std::error_code ec;
  // A trailing slash would leave the item without a file name and make lstat follow a symbolic
  // link instead of looking at the link itself.
  std::string item = fs::absolute(path, ec).lexically_normal().string();
  while (item.size() > 1 && item.back() == '/') item.pop_back();
  struct stat st {};
  if (ec || ::lstat(item.c_str(), &st) != 0) return Fail(err, "Does not exist: " + path);
  if (item == "/") return Fail(err, "Refusing to trash the root folder");
  std::string home = DataHome() + "Trash";
  // Comparing with the slash included keeps a neighbour such as "Trash2" from passing as trash
  // content.
  if (item == home || item.compare(0, home.size() + 1, home + "/") == 0)
    return Fail(err, "Already in the trash: " + item);
  std::error_code hec;
  fs::create_directories(home, hec);
  struct stat hs {};
  if (::stat(home.c_str(), &hs) == 0 && hs.st_dev == st.st_dev)
    return TrashInto(home, item, item, err);
  const std::string top = TopDirectory(item, st.st_dev);
  std::string trash;
  // top equals item when the item is itself a mount point, which cannot be moved into a folder
  // below itself.
  if (top == item || !TopDirTrash(top, trash))
    return Fail(err, "No trash on the file system of " + item);
  // Drops top and its slash: with top /mnt/usb, /mnt/usb/a/b is recorded as "a/b". For "/" the
  // slash is top itself, so one character goes.
  const std::string relative = item.substr(top == "/" ? 1 : top.size() + 1);
  return TrashInto(trash, item, relative, err);
}
