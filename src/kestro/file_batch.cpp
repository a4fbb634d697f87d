#include "kestro/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "kestro/temp_file.h"

namespace {

std::string FolderOf(const std::string& path) {
  const std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

// One syncfs per file system that holds a temporary file of a replaced target: a single
// journal commit covers them all, where an fdatasync of each new temporary file would
// wait for one commit per file. False (with errno in code) when a flush fails.
bool SyncFolders(const std::set<std::string>& folders, int& code) {
  std::map<dev_t, std::string> byDevice;
  for (const std::string& dir : folders) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
      code = errno;
      return false;
    }
    byDevice.emplace(st.st_dev, dir);
  }
  for (const auto& [device, dir] : byDevice) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::syncfs(fd) == 0;
    code = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

TFileBatch::~TFileBatch() { Discard(); }

bool TFileBatch::Add(const std::string& path, std::string_view data, std::string* err) {
  if (path.empty()) {
    if (err) *err = "No file name given";
    return false;
  }
  RTempFile tmp;
  if (!OpenTempBeside(path, tmp, err)) return false;
  const bool ok = WriteAllTo(tmp.fd, data);
  const int code = errno;
  ::close(tmp.fd);
  if (!ok) {
    ::unlink(tmp.path.c_str());
    SetFileError(err, "Cannot write file", path, code);
    return false;
  }
  std::lock_guard<std::mutex> hold(FLock);
  FEntries.push_back({path, std::move(tmp.path)});
  return true;
}

std::vector<TFileBatch::REntry> TFileBatch::Take() {
  std::lock_guard<std::mutex> hold(FLock);
  std::vector<REntry> all;
  all.swap(FEntries);
  return all;
}

bool TFileBatch::Commit(std::vector<std::string>* errors) {
  std::vector<REntry> all = Take();
  auto fail = [errors](const std::string& msg) {
    if (errors) errors->push_back(msg);
  };
  // Targets that exist now hold data to keep; new ones have nothing to lose.
  std::vector<bool> replacing(all.size());
  std::set<std::string> folders;
  for (size_t i = 0; i < all.size(); ++i) {
    struct stat st {};
    replacing[i] = ::stat(all[i].target.c_str(), &st) == 0;
    if (replacing[i]) folders.insert(FolderOf(all[i].temp));
  }
  int code = 0;
  const bool synced = folders.empty() || SyncFolders(folders, code);
  bool ok = true;
  for (size_t i = 0; i < all.size(); ++i) {
    const REntry& e = all[i];
    std::string err;
    if (replacing[i] && !synced)
      SetFileError(&err, "Cannot write file", e.target, code);
    else if (::rename(e.temp.c_str(), e.target.c_str()) != 0)
      SetFileError(&err, "Cannot replace file", e.target, errno);
    if (err.empty()) continue;
    ::unlink(e.temp.c_str());
    fail(err);
    ok = false;
  }
  return ok;
}

void TFileBatch::Discard() {
  for (const REntry& e : Take()) ::unlink(e.temp.c_str());
}

size_t TFileBatch::Count() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FEntries.size();
}
