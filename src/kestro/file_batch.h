// Crash-safe writing of many files at once. Each file's bytes go to a temporary file
// beside it as they come; Commit then makes every temporary file durable with one sync
// (when any target already exists) and renames each over its target. An old file is
// therefore replaced only by complete, flushed content, while a folder of replaced files
// pays for one flush instead of one per file. Add may be called from several threads.
//
// With a group size, the files are committed in groups of that many while more are
// added: a thread of the batch syncs each group's temporary files and only then renames
// them, so the rule holds group by group, and the sync, the renames and the freeing of
// the replaced files overlap the work of making the next files.
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TFileBatch {
public:
  TFileBatch() = default;
  TFileBatch(const TFileBatch&) = delete;
  TFileBatch& operator=(const TFileBatch&) = delete;
  ~TFileBatch();  // temporary files never committed are removed

  // Writes data to a temporary file for path. False with err (the texts of
  // WriteFileAtomic) when it cannot be written; nothing is left behind then.
  bool Add(const std::string& path, std::string_view data, std::string* err = nullptr);
  // Syncs and renames every file added so far (a path added twice gets the later
  // data), then starts an empty batch. True when all were replaced, including the groups
  // committed earlier; each failure adds one message to errors, and a target whose
  // temporary file could not be flushed keeps its old content.
  bool Commit(std::vector<std::string>* errors = nullptr);
  // Removes the temporary files not committed yet; no target of them is touched. Groups
  // already committed stay, and their failures are reported by the next Commit.
  void Discard();
  // Files added and not committed yet.
  size_t Count() const;

  // 0 (the default): every file waits for Commit. n: every n files added form a group
  // committed at once on a thread of the batch. Set before the first Add.
  void SetGroupSize(size_t files) { FGroupSize = files; }

  // The call that flushes a file system (syncfs, returning 0 or -1 with errno); tests
  // put a failing one in its place.
  using TSyncCall = int (*)(int fd);
  void SetSyncCall(TSyncCall call) { FSync = call; }

private:
  struct REntry {
    std::string target, temp;
  };
  struct RGroup {
    std::vector<REntry> entries;
    // Per file system, the first temporary file opened for the group: a sync through it
    // reports every write-back error since it was opened, so one that struck a
    // temporary file before the commit is seen too. A file belongs to the group that
    // was open when its temporary file was made, so its errors are seen by its group.
    std::map<dev_t, int> syncFds;
    size_t pending = 0, started = 0;  // Adds under way; Adds begun
  };

  RGroup& JoinOpenGroup();
  // Writes the temporary file of one Add; false with err when it cannot.
  bool WriteTemp(RGroup& group, const std::string& path, std::string_view data, std::string& temp,
                 std::string* err);
  void Finished(RGroup& group, REntry* entry);
  // Keeps fd open for the group's sync when it is the first on its file system.
  bool KeepForSync(RGroup& group, int fd);
  // Commits the queued groups in order, on the committer thread or in Commit.
  void RunCommitter();
  bool FrontReady() const;
  void CommitFront(std::unique_lock<std::mutex>& hold);
  std::vector<std::string> CommitGroup(RGroup& group) const;
  static void DropGroup(RGroup& group);

  mutable std::mutex FLock;
  std::condition_variable FChanged;
  std::unique_ptr<RGroup> FOpen;                // takes new files
  std::deque<std::unique_ptr<RGroup>> FQueue;   // closed, committed in this order
  bool FBusy = false, FStop = false;            // a group being committed; shutting down
  size_t FCount = 0;                            // files added, not committed yet
  std::vector<std::string> FErrors;             // of groups committed before Commit
  std::thread FCommitter;
  size_t FGroupSize = 0;
  TSyncCall FSync = ::syncfs;
};
