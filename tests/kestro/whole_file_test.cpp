#include "kestro/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "kestro/file_buffer.h"
#include "kestro/folder_utils.h"
#include "test_data.h"

namespace fs = std::filesystem;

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
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(testdata::FileMode(f), 0666u & ~mask);

  fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_hard_link(f, dir / "old.bin");
  ASSERT_TRUE(WriteFileAtomic(f.string(), "replaced", &err)) << err;
  EXPECT_EQ(testdata::ReadAll(f.string()), "replaced");
  EXPECT_EQ(testdata::ReadAll((dir / "old.bin").string()), first);
  EXPECT_EQ(testdata::FileMode(f), 0600u);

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

// One buffer reads files of any size in turn and gives exactly each file's bytes; its
// failures are those of ReadWholeFile.
TEST(WholeFile, FileBufferReadsEachFileWhole) {
  const auto dir = testdata::ScratchDir("file_buffer");
  TFileBuffer buf;
  for (size_t size : {size_t{10000}, size_t{5}, size_t{0}, size_t{70000}, size_t{4096}}) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + size);
    const fs::path f = dir / ("f" + std::to_string(size));
    ASSERT_TRUE(WriteFileAtomic(f.string(), data));
    std::string err;
    ASSERT_TRUE(buf.Read(f.string(), &err)) << err;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.Bytes().data()), buf.Bytes().size()), data);
  }
  const fs::path fifo = dir / "pipe.fasta";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that waited on the FIFO is set free after two seconds (it would then read
  // nothing and succeed), so a wait fails the test instead of hanging it.
  std::jthread unblock([&](std::stop_token stop) {
    for (int i = 0; i < 200 && !stop.stop_requested(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 100 && !stop.stop_requested(); ++i) {
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  struct Case {
    std::string path;
    std::uint64_t max;
    std::string message;
  } cases[] = {
      {(dir / "missing").string(), kMaxWholeFileBytes, "Cannot open file"},
      {dir.string(), kMaxWholeFileBytes, "Cannot read file"},
      {fifo.string(), kMaxWholeFileBytes, "Cannot read file \"" + fifo.string() + "\": not a regular file"},
      {(dir / "f10000").string(), 9999, "File too large"},
  };
  for (const Case& c : cases) {
    std::string err, legacyErr, legacy;
    bool tooLarge = false;
    EXPECT_FALSE(buf.Read(c.path, &err, c.max, &tooLarge)) << c.path;
    EXPECT_TRUE(buf.Bytes().empty());
    EXPECT_EQ(tooLarge, c.max < kMaxWholeFileBytes);
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    EXPECT_FALSE(ReadWholeFile(c.path, legacy, &legacyErr, c.max));
    EXPECT_EQ(err, legacyErr);
  }
}

// A FIFO (no writer) is refused at once by the whole-file reads and the file checks; from
// 3 s on a writer opened now and then releases a reader stuck in open, so a fault fails
// on time.
TEST(WholeFile, AFifoIsRefusedWithoutWaiting) {
  const std::filesystem::path fifo = testdata::ScratchDir("whole_file_fifo") / "pipe.fasta";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread release([&] {
    for (int i = 0; !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (i < 30) continue;
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  std::string data, err;
  EXPECT_FALSE(ReadWholeFile(fifo.string(), data, &err));
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  TFileBuffer buffer;
  EXPECT_FALSE(buffer.Read(fifo.string(), &err));
  EXPECT_FALSE(FileIsInUse(fifo.string()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  done = true;
  release.join();
}
