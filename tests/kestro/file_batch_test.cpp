#include "kestro/file_batch.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kestro/whole_file.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// Names in dir that start with "." (temporary files).
int Hidden(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string()[0] == '.';
  return n;
}
}  // namespace

// Until Commit every target keeps its old content (or stays absent); Commit replaces the
// old files (a hard link to one keeps the old bytes, its permissions stay) and creates the
// new ones (a path added twice gets the later bytes), leaving no temporary file behind.
TEST(FileBatch, TargetsChangeOnlyAtCommit) {
  const auto dir = testdata::ScratchDir("file_batch");
  const fs::path old = dir / "old.scf", fresh = dir / "new.scf";
  ASSERT_TRUE(WriteFileAtomic(old.string(), "old content"));
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_hard_link(old, dir / "link.scf");

  TFileBatch batch;
  std::string err;
  ASSERT_TRUE(batch.Add(old.string(), "replaced", &err)) << err;
  ASSERT_TRUE(batch.Add(fresh.string(), "first of two", &err)) << err;
  ASSERT_TRUE(batch.Add(fresh.string(), std::string("n\0w", 3), &err)) << err;
  EXPECT_EQ(batch.Count(), 3u);
  EXPECT_EQ(testdata::ReadAll(old.string()), "old content");
  EXPECT_FALSE(fs::exists(fresh));

  std::vector<std::string> errors;
  ASSERT_TRUE(batch.Commit(&errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(batch.Count(), 0u);
  EXPECT_EQ(testdata::ReadAll(old.string()), "replaced");
  EXPECT_EQ(testdata::ReadAll(fresh.string()), std::string("n\0w", 3));
  EXPECT_EQ(testdata::ReadAll((dir / "link.scf").string()), "old content");
  EXPECT_EQ(testdata::FileMode(old), 0600u);
  EXPECT_EQ(Hidden(dir), 0);
}

// A file that cannot be written fails at Add and leaves nothing; one that cannot be
// renamed fails at Commit with its message while the others still arrive; a batch that
// is discarded (or destroyed) removes its temporary files and touches no target.
TEST(FileBatch, FailuresAndDiscardLoseNothing) {
  const auto dir = testdata::ScratchDir("file_batch_fail");
  fs::create_directory(dir / "folder.scf");
  std::string err;
  {
    TFileBatch batch;
    EXPECT_FALSE(batch.Add((dir / "missing/x.scf").string(), "x", &err));
    EXPECT_EQ(err.rfind("Cannot create a temporary file for", 0), 0u) << err;
    EXPECT_FALSE(batch.Add("", "x", &err));
    EXPECT_EQ(err, "No file name given");
    ASSERT_TRUE(batch.Add((dir / "folder.scf").string(), "x", &err)) << err;
    ASSERT_TRUE(batch.Add((dir / "a.scf").string(), "a", &err)) << err;
    std::vector<std::string> errors;
    EXPECT_FALSE(batch.Commit(&errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Cannot replace file", 0), 0u) << errors[0];
    EXPECT_TRUE(fs::is_directory(dir / "folder.scf"));
    EXPECT_EQ(testdata::ReadAll((dir / "a.scf").string()), "a");
    EXPECT_EQ(Hidden(dir), 0);
  }
  {
    TFileBatch batch;
    ASSERT_TRUE(batch.Add((dir / "a.scf").string(), "changed", &err)) << err;
    ASSERT_TRUE(batch.Add((dir / "b.scf").string(), "b", &err)) << err;
    batch.Discard();
    EXPECT_EQ(batch.Count(), 0u);
    ASSERT_TRUE(batch.Add((dir / "c.scf").string(), "c", &err)) << err;
  }
  EXPECT_EQ(testdata::ReadAll((dir / "a.scf").string()), "a");
  EXPECT_FALSE(fs::exists(dir / "b.scf"));
  EXPECT_FALSE(fs::exists(dir / "c.scf"));
  EXPECT_EQ(Hidden(dir), 0);
}

// Several threads add to one batch (as a folder conversion does), half of them over
// existing files, committed all at once and in groups; every file arrives whole, and the
// one target that cannot be replaced (a folder) is the one failure reported.
TEST(FileBatch, ThreadsAddToOneBatch) {
  for (const size_t group : {size_t{0}, size_t{16}}) {
    SCOPED_TRACE(group);
    const auto dir = testdata::ScratchDir("file_batch_threads_" + std::to_string(group));
    constexpr int kThreads = 8, kEach = 25, kFolder = 77;
    for (int i = 0; i < kThreads * kEach; i += 2) ASSERT_TRUE(WriteFileAtomic((dir / std::to_string(i)).string(), "old"));
    fs::create_directory(dir / std::to_string(kFolder));
    TFileBatch batch;
    batch.SetGroupSize(group);
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t)
      pool.emplace_back([&, t] {
        for (int k = 0; k < kEach; ++k) {
          const int i = t * kEach + k;
          EXPECT_TRUE(batch.Add((dir / std::to_string(i)).string(), std::string(1000 + i, 'a' + i % 26)));
        }
      });
    for (std::thread& t : pool) t.join();
    std::vector<std::string> errors;
    EXPECT_FALSE(batch.Commit(&errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/" + std::to_string(kFolder) + "\""), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::is_directory(dir / std::to_string(kFolder)));
    for (int i = 0; i < kThreads * kEach; ++i) {
      if (i != kFolder) {
        EXPECT_EQ(testdata::ReadAll((dir / std::to_string(i)).string()), std::string(1000 + i, 'a' + i % 26)) << i;
      }
    }
    EXPECT_EQ(Hidden(dir), 0);
  }
}

// When the flush before the renames fails, every file that would replace an old one
// stays unwritten (the old bytes remain, whole) and each is reported with the cause; a
// target that did not exist has nothing to lose and still arrives.
TEST(FileBatch, FailedSyncKeepsOldFiles) {
  const auto dir = testdata::ScratchDir("file_batch_sync");
  const fs::path a = dir / "a.scf", b = dir / "b.scf", fresh = dir / "new.scf";
  ASSERT_TRUE(WriteFileAtomic(a.string(), "old a"));
  ASSERT_TRUE(WriteFileAtomic(b.string(), "old b"));
  TFileBatch batch;
  batch.SetSyncCall([](int) {
    errno = EIO;
    return -1;
  });
  std::string err;
  for (const fs::path& p : {a, b, fresh}) ASSERT_TRUE(batch.Add(p.string(), "new bytes", &err)) << err;
  std::vector<std::string> errors;
  EXPECT_FALSE(batch.Commit(&errors));
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& e : errors) {
    EXPECT_EQ(e.rfind("Cannot write file", 0), 0u) << e;
    EXPECT_NE(e.find(std::strerror(EIO)), std::string::npos) << e;
  }
  EXPECT_EQ(testdata::ReadAll(a.string()), "old a");
  EXPECT_EQ(testdata::ReadAll(b.string()), "old b");
  EXPECT_EQ(testdata::ReadAll(fresh.string()), "new bytes");
  EXPECT_EQ(Hidden(dir), 0);
}

namespace {
std::atomic<int> gSyncCalls{0};
// Flushes as syncfs does, except the second call, which fails.
int SecondSyncFails(int fd) {
  if (++gSyncCalls == 2) {
    errno = EIO;
    return -1;
  }
  return ::syncfs(fd);
}
}  // namespace

// In groups, each group is flushed on its own before its renames: a flush that fails
// keeps the old files of its group only (each reported), the groups before and after it
// arrive, and a path added again in a later group ends with the later bytes.
TEST(FileBatch, GroupsAreFlushedOneByOne) {
  const auto dir = testdata::ScratchDir("file_batch_groups");
  std::vector<fs::path> files;
  for (int i = 0; i < 5; ++i) {
    files.push_back(dir / ("f" + std::to_string(i)));
    ASSERT_TRUE(WriteFileAtomic(files.back().string(), "old " + std::to_string(i)));
  }
  gSyncCalls = 0;
  TFileBatch batch;
  batch.SetGroupSize(2);
  batch.SetSyncCall(SecondSyncFails);
  std::string err;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(batch.Add(files[i].string(), "new " + std::to_string(i), &err)) << err;
  ASSERT_TRUE(batch.Add((dir / "twice").string(), "first", &err)) << err;
  ASSERT_TRUE(batch.Add((dir / "twice").string(), "second", &err)) << err;
  std::vector<std::string> errors;
  EXPECT_FALSE(batch.Commit(&errors));
  EXPECT_EQ(gSyncCalls, 4);  // groups {f0 f1} {f2 f3} {f4 twice} {twice}
  ASSERT_EQ(errors.size(), 2u);
  for (int i : {2, 3}) {
    EXPECT_NE(errors[i - 2].find(files[i].string()), std::string::npos) << errors[i - 2];
    EXPECT_NE(errors[i - 2].find(std::strerror(EIO)), std::string::npos) << errors[i - 2];
  }
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(testdata::ReadAll(files[i].string()), (i == 2 || i == 3 ? "old " : "new ") + std::to_string(i)) << i;
  EXPECT_EQ(testdata::ReadAll((dir / "twice").string()), "second");
  EXPECT_EQ(batch.Count(), 0u);
  EXPECT_EQ(Hidden(dir), 0);
}

// Discarding a batch in groups leaves every target either untouched or whole (a group
// may already be committed) and removes every temporary file; the batch can be used again.
TEST(FileBatch, GroupsDiscardLeavesWholeFiles) {
  const auto dir = testdata::ScratchDir("file_batch_groups_discard");
  TFileBatch batch;
  batch.SetGroupSize(2);
  std::string err;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(batch.Add((dir / std::to_string(i)).string(), std::string(5000, 'x'), &err)) << err;
  batch.Discard();
  EXPECT_EQ(batch.Count(), 0u);
  EXPECT_FALSE(fs::exists(dir / "4"));
  for (int i = 0; i < 4; ++i) {
    if (fs::exists(dir / std::to_string(i))) {
      EXPECT_EQ(fs::file_size(dir / std::to_string(i)), 5000u) << i;
    }
  }
  EXPECT_EQ(Hidden(dir), 0);
  ASSERT_TRUE(batch.Add((dir / "again").string(), "again", &err)) << err;
  EXPECT_TRUE(batch.Commit());
  EXPECT_EQ(testdata::ReadAll((dir / "again").string()), "again");
}
