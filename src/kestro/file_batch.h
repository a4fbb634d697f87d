// Crash-safe writing of many files at once. Each file's bytes go to a temporary file
// beside it as they come; Commit then makes every temporary file durable with one sync
// (when any target already exists) and renames each over its target. An old file is
// therefore replaced only by complete, flushed content, while a folder of replaced files
// pays for one flush instead of one per file. Add may be called from several threads.
#pragma once
#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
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
  // data), then starts an empty batch. True when all were replaced; each failure adds one message to errors, and a target whose
  // temporary file could not be flushed keeps its old content.
  bool Commit(std::vector<std::string>* errors = nullptr);
  // Removes the temporary files; no target is touched.
  void Discard();
  size_t Count() const;

private:
  struct REntry {
    std::string target, temp;
  };
  std::vector<REntry> Take(std::map<dev_t, int>* syncFds = nullptr);
  // Keeps fd open for the final sync when it is the first on its file system.
  bool KeepForSync(int fd);

  mutable std::mutex FLock;
  std::vector<REntry> FEntries;
  // Per file system, the first temporary file opened for the batch: a sync through it
  // reports every write-back error since it was opened, so one that struck a temporary
  // file before Commit is seen too.
  std::map<dev_t, int> FSyncFds;
};
