#include "kestro/whole_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "test_data.h"

namespace fs = std::filesystem;

namespace {
unsigned Mode(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}
}  // namespace

// A new file and a replaced one both go through a temporary file renamed into place: the
// content arrives whole, a replaced file keeps its permissions and a hard link to the old
// file keeps the old content, and no temporary file stays behind.
TEST(WholeFile, WriteFileAtomicCreatesAndReplaces) {
  const auto dir = testdata::ScratchDir("write_atomic");
  const fs::path f = dir / "data.bin";
  const std::string first("new\0file", 8);
  std::string err;
  ASSERT_TRUE(WriteFileAtomic(f.string(), first, &err)) << err;
  std::string back;
  ASSERT_TRUE(ReadWholeFile(f.string(), back));
  EXPECT_EQ(back, first);

  fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_hard_link(f, dir / "old.bin");
  ASSERT_TRUE(WriteFileAtomic(f.string(), "replaced", &err)) << err;
  EXPECT_EQ(testdata::ReadAll(f.string()), "replaced");
  EXPECT_EQ(testdata::ReadAll((dir / "old.bin").string()), first);
  EXPECT_EQ(Mode(f), 0600u);

  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename().string()[0] != '.' ? 1 : 100;
  EXPECT_EQ(entries, 2);
}

TEST(WholeFile, WriteFileAtomicFailsClearly) {
  const auto dir = testdata::ScratchDir("write_atomic_fail");
  struct Case {
    std::string path, message;
  } cases[] = {
      {"", "No file name given"},
      {(dir / "missing/x.txt").string(), "Cannot create a temporary file for"},
      {dir.string(), "Cannot replace file"},  // a folder is never replaced
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(WriteFileAtomic(c.path, "x", &err)) << c.path;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.path << ": " << err;
  }
  EXPECT_TRUE(fs::is_empty(dir));
}
