#include "kestro/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <thread>
#include <unordered_map>

#include "kestro/parallel_for.h"
#include "kestro/temp_file.h"

namespace {

void CloseAll(const std::map<dev_t, int>& fds) {
  for (const auto& [device, fd] : fds) ::close(fd);
}

// One syncfs per file system: a single journal commit covers every temporary file, where
// an fdatasync of each new file would wait for one commit per file. False (errno in
// code) when a flush fails.
bool SyncAll(const std::map<dev_t, int>& fds, TFileBatch::TSyncCall sync, int& code) {
  for (const auto& [device, fd] : fds)
    if (sync(fd) != 0) {
      code = errno;
      return false;
    }
  return true;
}

// Runs job(0..count-1) on a few threads. Freeing a replaced file's blocks waits on the
// device (a discard per file where the file system is mounted with online discard) or on
// the journal; several threads wait together.
void InParallel(size_t count, const std::function<void(size_t)>& job) {
  constexpr size_t kPerThread = 32, kMaxThreads = 8;
  ParallelFor(count, static_cast<int>(std::min(kMaxThreads, count / kPerThread)), job);
}

// rename(temp, target). A rename that drops the last link to the old file frees its
// blocks while it holds the folder's lock, so renames in one folder wait for each other's
// freeing; holding the old file open moves that work to the close, outside the lock,
// where the threads of InParallel do it side by side.
bool ReplaceHoldingOld(const std::string& temp, const std::string& target, bool replacing) {
  const int old = replacing ? ::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
  const bool ok = ::rename(temp.c_str(), target.c_str()) == 0;
  const int code = errno;
  if (old >= 0) ::close(old);
  errno = code;
  return ok;
}

}  // namespace

TFileBatch::~TFileBatch() {
  Discard();
  {
    std::lock_guard<std::mutex> hold(FLock);
    FStop = true;
  }
  FChanged.notify_all();
  if (FCommitter.joinable()) FCommitter.join();
}

bool TFileBatch::Add(const std::string& path, std::string_view data, std::string* err) {
  if (path.empty()) {
    if (err) *err = "No file name given";
    return false;
  }
  RGroup* group;
  {
    std::lock_guard<std::mutex> hold(FLock);
    group = &JoinOpenGroup();
  }
  REntry entry{path, {}};
  bool ok = false;
  try {
    ok = WriteTemp(*group, path, data, entry.temp, err);
  } catch (...) {
    Finished(*group, nullptr);  // a group that waits for this file must not wait forever
    throw;
  }
  Finished(*group, ok ? &entry : nullptr);
  return ok;
}

bool TFileBatch::WriteTemp(RGroup& group, const std::string& path, std::string_view data, std::string& temp,
                           std::string* err) {
  RTempFile tmp;
  if (!OpenTempBeside(path, tmp, err)) return false;
  // Registered before anything is written, so the sync sees errors of this file too.
  const bool kept = KeepForSync(group, tmp.fd);
  const bool ok = WriteAllTo(tmp.fd, data);
  const int code = errno;
  // A file that will replace one must be on disk before it is renamed. In one batch,
  // start its write-back now, so the disk works while the next files are converted and
  // the sync in Commit has little left to wait for (only a start: that sync reports any
  // error). In groups, each group's sync already runs while the next files are made, and
  // the kernel's flusher threads write the data instead of the thread that made it.
  if (ok && tmp.replacing && FGroupSize == 0) ::sync_file_range(tmp.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (!kept) ::close(tmp.fd);
  if (!ok) {
    ::unlink(tmp.path.c_str());
    SetFileError(err, "Cannot write file", path, code);
    return false;
  }
  temp = std::move(tmp.path);
  return true;
}

// Called with FLock held.
TFileBatch::RGroup& TFileBatch::JoinOpenGroup() {
  if (!FOpen) FOpen = std::make_unique<RGroup>();
  RGroup& group = *FOpen;
  // What can throw comes first, so a failed call leaves the counts as they were.
  if (FGroupSize > 0 && group.started + 1 >= FGroupSize) {
    if (!FCommitter.joinable()) FCommitter = std::thread([this] { RunCommitter(); });
    FQueue.push_back(std::move(FOpen));
  }
  ++group.started;
  ++group.pending;
  return group;
}

void TFileBatch::Finished(RGroup& group, REntry* entry) {
  {
    std::lock_guard<std::mutex> hold(FLock);
    --group.pending;
    if (entry) {
      try {
        group.entries.push_back(std::move(*entry));
      } catch (...) {
        ::unlink(entry->temp.c_str());
        FChanged.notify_all();
        throw;
      }
      ++FCount;
    }
  }
  FChanged.notify_all();
}

bool TFileBatch::KeepForSync(RGroup& group, int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  std::lock_guard<std::mutex> hold(FLock);
  return group.syncFds.emplace(st.st_dev, fd).second;
}

// Called with FLock held: the oldest closed group has all its files.
bool TFileBatch::FrontReady() const { return !FQueue.empty() && FQueue.front()->pending == 0; }

void TFileBatch::CommitFront(std::unique_lock<std::mutex>& hold) {
  std::unique_ptr<RGroup> group = std::move(FQueue.front());
  FQueue.pop_front();
  FCount -= group->entries.size();
  FBusy = true;
  hold.unlock();
  std::vector<std::string> messages;
  try {
    messages = CommitGroup(*group);
  } catch (const std::exception& e) {  // out of memory or threads: what is not renamed stays old
    DropGroup(*group);
    messages.push_back(std::string("Cannot write files: ") + e.what());
  }
  hold.lock();
  FErrors.insert(FErrors.end(), messages.begin(), messages.end());
  FBusy = false;
  FChanged.notify_all();
}

void TFileBatch::RunCommitter() {
  std::unique_lock<std::mutex> hold(FLock);
  for (;;) {
    FChanged.wait(hold, [this] { return FStop || FrontReady(); });
    if (!FrontReady()) return;
    CommitFront(hold);
  }
}

bool TFileBatch::Commit(std::vector<std::string>* errors) {
  std::unique_lock<std::mutex> hold(FLock);
  if (FOpen) FQueue.push_back(std::move(FOpen));
  if (FCommitter.joinable()) {
    // The committer keeps the order of the groups, so a path added twice ends with the
    // later data.
    FChanged.notify_all();
    FChanged.wait(hold, [this] { return FQueue.empty() && !FBusy; });
  } else {
    while (!FQueue.empty()) {
      FChanged.wait(hold, [this] { return FrontReady(); });
      CommitFront(hold);
    }
  }
  std::vector<std::string> all;
  all.swap(FErrors);
  hold.unlock();
  if (errors) errors->insert(errors->end(), all.begin(), all.end());
  return all.empty();
}

std::vector<std::string> TFileBatch::CommitGroup(RGroup& group) const {
  std::vector<REntry>& all = group.entries;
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
  const bool synced = !anyReplaced || SyncAll(group.syncFds, FSync, code);
  CloseAll(group.syncFds);
  group.syncFds.clear();
  std::vector<std::string> messages(all.size());
  InParallel(all.size(), [&](size_t i) {
    const REntry& e = all[i];
    if (replacing[i] && !synced)
      SetFileError(&messages[i], "Cannot write file", e.target, code);
    else if (!ReplaceHoldingOld(e.temp, e.target, replacing[i]))
      SetFileError(&messages[i], "Cannot replace file", e.target, errno);
    if (!messages[i].empty()) ::unlink(e.temp.c_str());
  });
  std::erase_if(messages, [](const std::string& m) { return m.empty(); });
  return messages;
}

void TFileBatch::DropGroup(RGroup& group) {
  CloseAll(group.syncFds);
  group.syncFds.clear();
  for (const REntry& e : group.entries) ::unlink(e.temp.c_str());
}

void TFileBatch::Discard() {
  std::deque<std::unique_ptr<RGroup>> dropped;
  {
    std::unique_lock<std::mutex> hold(FLock);
    // Out of the committer's reach before anything is waited for.
    std::unique_ptr<RGroup> open = std::move(FOpen);
    FChanged.wait(hold, [&] {
      const auto done = [](const auto& g) { return g->pending == 0; };
      return !FBusy && std::all_of(FQueue.begin(), FQueue.end(), done) && (!open || done(open));
    });
    dropped.swap(FQueue);
    if (open) dropped.push_back(std::move(open));
    FCount = 0;
  }
  for (const auto& group : dropped) DropGroup(*group);
}

size_t TFileBatch::Count() const {
  std::lock_guard<std::mutex> hold(FLock);
  return FCount;
}
