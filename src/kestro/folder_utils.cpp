/*
 * Answers questions about files and folders through stat, so links count as their targets, and
 * tests locks and write access by opening the file itself. The message-box variants build on the
 * quiet tests and speak only on failure. Nothing is cached: an answer holds for the moment of the
 * call, and another process may change things right after it.
 */
#include "kestro/folder_utils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "kestro/file_error.h"
#include "kestro/message_boxes.h"
#include "kestro/number_text.h"
#include "kestro/path_utils.h"

namespace {
// Closes the descriptor on every way out of a function; the negative value of a failed open is
// left alone.
struct Fd {
  int fd;
  ~Fd() { if (fd >= 0) ::close(fd); }
};

// Another process holds a whole-file (flock) or record (fcntl) lock that excludes us.
bool LockedByOther(int fd) {
  // LOCK_NB makes this a test instead of a wait. An error other than EWOULDBLOCK means that the
  // lock could not be tried, which does not count as locked.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  ::flock(fd, LOCK_UN);
  // The zeros matter: start 0 with length 0 covers the whole file however long it grows, and the
  // F_OFD_GETLK call requires l_pid to be 0. That call takes no lock; it sets l_type to F_UNLCK
  // when nothing conflicts.
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}
}  // namespace

bool FolderIsPresent(const std::string& path) {
  if (path.empty() || path.back() == ' ') return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsFolder(const std::string& path) {
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return false;
  return FolderIsPresent(path);
}

bool FolderExistsWithMsg(const std::string& path) {
  if (FolderIsPresent(path)) return true;
  if (path.empty())
    ShowInfo("No folder specified!");
  else if (path.front() == '/')
    ShowError("Folder does not exist:\r\n" + path);
  else
    ShowError("A relative path was provided instead of a full path!\r\n" + path);
  return false;
}

bool FileExists(const std::string& file) {
  struct stat st {};
  return !file.empty() && ::stat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& file) {
  struct stat st {};
  return !file.empty() && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileExistsWithMsg(const std::string& file) {
  if (FileExists(file)) return true;
  if (file.empty())
    ShowInfo("No file specified!");
  else
    ShowInfo("File \"" + file + "\" does not exist");
  return false;
}

bool FileIsInUse(const std::string& file) {
  // A missing file is neither in use nor free, so it gets an exception instead of an answer.
  if (!FileExists(file)) throw EFileError("File does not exist!\r\n" + file);
  Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};  // a FIFO must not block the open
  if (f.fd < 0) return true;
  return LockedByOther(f.fd);
}

bool MakeFolderTree(const std::string& path) {
  std::error_code ec;
  // The error code only keeps these calls from throwing. The test below decides, so a folder that
  // another process made in the meantime counts as success.
  std::filesystem::create_directories(std::filesystem::absolute(path, ec), ec);
  return FolderIsPresent(path);
}

int EnsureFolder(const std::string& path) {
  if (path.empty()) throw std::logic_error("Assertion failure: EnsureFolder needs a path");
  if (FolderIsPresent(path)) return 0;
  return MakeFolderTree(path) ? 1 : -1;
}

bool EnsureFolderWithMsg(const std::string& path) {
  // Both 0 (already there) and 1 (made now) are success; only -1 brings the message.
  if (EnsureFolder(path) >= 0) return true;
  ShowError("Cannot create folder: " + path +
            "\r\nProbably you are trying to write to a folder to which you don't have write "
            "permissions, or, the folder you want to create is invalid.");
  return false;
}

std::int64_t GetFileSize(const std::string& file) {
  // The message for a missing file has been shown by this call, so returning at once keeps it to
  // one box.
  if (!FileExistsWithMsg(file)) return -1;
  Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};  // a FIFO must not block the open
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0) {
    ShowError("Cannot open file \"" + file + "\": " + std::strerror(errno));
    return -1;
  }
  return static_cast<std::int64_t>(st.st_size);
}

std::string FileSizeText(const std::string& file) {
  const std::int64_t size = GetFileSize(file);
  return size < 0 ? std::string() : ByteSizeText(2, size);
}

bool CanWriteToPath(const std::string& path) {
  if (path.empty()) return false;
  const std::string folder = FolderOfPath(path, true);
  if (!FolderIsPresent(folder.empty() ? std::string(".") : folder)) return false;
  std::string test = path;
  // A folder cannot itself be opened for writing, so a file inside it stands for it.
  if (PathIsFolder(path)) test = WithTrailingDelimiter(path).append("WriteAccessTest.DeleteMe");
  // Opened without O_CREAT or O_TRUNC, so an existing file keeps its content and ENOENT tells that
  // there is none.
  int fd = ::open(test.c_str(), O_RDWR | O_CLOEXEC);
  bool created = false;
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL fails if the file has appeared since the first open, so the unlink below removes only
    // a file made here.
    fd = ::open(test.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  if (fd < 0) return false;
  ::close(fd);
  if (created) ::unlink(test.c_str());
  return true;
}

bool CanWriteWithMsg(const std::string& path) {
  if (CanWriteToPath(path)) return true;
  ShowInfo(CannotWriteExplanation(path));
  return false;
}

std::string CannotWriteExplanation(const std::string& path) {
  return "Cannot write to \"" + path + "\"\r\n\r\nPossilbe cause:\r\n"
         " * the file/folder is read-only\r\n"
         " * the file/folder is locked by other program\r\n"
         " * you don't have necessary privileges to write there\r\n"
         " * the drive is not ready\r\n\r\nYou can try to:\r\n"
         " * use a different folder\r\n"
         " * change the privileges (or contact the admin to do it)\r\n"
         " * run the program with elevated rights (as administrator)";
}
