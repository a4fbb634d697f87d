#include "kestro/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <unordered_map>

#include "kestro/temp_file.h"

namespace {

void CloseAll(const std::map<dev_t, int>& fds) {
  for (const auto& [device, fd] : fds) ::close(fd);
}

// One syncfs per file system: a single journal commit covers every temporary file, where
// an fdatasync of each new file would wait for one commit per file. False (errno in
// code) when a flush fails.
bool SyncAll(const std::map<dev_t, int>& fds, int& code) {
  for (const auto& [device, fd] : fds)
    if (::syncfs(fd) != 0) {
      code = errno;
      return false;
    }
  return true;
}

// Runs job(0..count-1) on a few threads. Replacing a file frees the old one inside the
// rename, which waits on the file system's journal; several renames wait together.
void InParallel(size_t count, const std::function<void(size_t)>& job) {
  constexpr size_t kPerThread = 32, kMaxThreads = 8;
  const size_t threads = std::min(kMaxThreads, count / kPerThread);
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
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
  // Registered before anything is written, so the sync sees errors of this file too.
  const bool kept = KeepForSync(tmp.fd);
  const bool ok = WriteAllTo(tmp.fd, data);
  const int code = errno;
  if (!kept) ::close(tmp.fd);
  if (!ok) {
    ::unlink(tmp.path.c_str());
    SetFileError(err, "Cannot write file", path, code);
    return false;
  }
  std::lock_guard<std::mutex> hold(FLock);
  FEntries.push_back({path, std::move(tmp.path)});
  return true;
}

bool TFileBatch::KeepForSync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  std::lock_guard<std::mutex> hold(FLock);
  return FSyncFds.emplace(st.st_dev, fd).second;
}

std::vector<TFileBatch::REntry> TFileBatch::Take(std::map<dev_t, int>* syncFds) {
  std::lock_guard<std::mutex> hold(FLock);
  std::vector<REntry> all;
  all.swap(FEntries);
  if (syncFds)
    syncFds->swap(FSyncFds);
  else
    CloseAll(FSyncFds);
  FSyncFds.clear();
  return all;
}

bool TFileBatch::Commit(std::vector<std::string>* errors) {
  std::map<dev_t, int> syncFds;
  std::vector<REntry> all = Take(&syncFds);
  auto fail = [errors](const std::string& msg) {
    if (errors) errors->push_back(msg);
  };
  // A target added more than once gets its last content; the renames below run in no
  // particular order, so the earlier temporary files go now.
  std::unordered_map<std::string, size_t> last;
  for (size_t i = 0; i < all.size(); ++i) last[all[i].target] = i;
  if (last.size() < all.size()) {
    std::vector<REntry> kept;
    for (size_t i = 0; i < all.size(); ++i) {
      if (last[all[i].target] == i)
        kept.push_back(std::move(all[i]));
      else
        ::unlink(all[i].temp.c_str());
    }
    all.swap(kept);
  }
  // Targets that exist now hold data to keep; new ones have nothing to lose.
  std::vector<bool> replacing(all.size());
  bool anyReplaced = false;
  for (size_t i = 0; i < all.size(); ++i) {
    struct stat st {};
    replacing[i] = ::stat(all[i].target.c_str(), &st) == 0;
    anyReplaced = anyReplaced || replacing[i];
  }
  int code = 0;
  const bool synced = !anyReplaced || SyncAll(syncFds, code);
  CloseAll(syncFds);
  std::vector<std::string> messages(all.size());
  InParallel(all.size(), [&](size_t i) {
    const REntry& e = all[i];
    if (replacing[i] && !synced)
      SetFileError(&messages[i], "Cannot write file", e.target, code);
    else if (::rename(e.temp.c_str(), e.target.c_str()) != 0)
      SetFileError(&messages[i], "Cannot replace file", e.target, errno);
    if (!messages[i].empty()) ::unlink(e.temp.c_str());
  });
  bool ok = true;
  for (const std::string& m : messages)
    if (!m.empty()) {
      fail(m);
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
