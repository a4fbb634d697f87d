#include "kestro/whole_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "kestro/file_buffer.h"
#include "kestro/folder_utils.h"
#include "kestro/temp_file.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// Files in dir other than the named ones: temporary files left behind.
std::vector<std::string> StrayFiles(const fs::path& dir, std::initializer_list<const char*> named) {
  std::vector<std::string> stray;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (std::find(named.begin(), named.end(), name) == named.end()) stray.push_back(name);
  }
  return stray;
}

// Switches the unnamed files off for a scope.
struct RNamedRoad {
  explicit RNamedRoad(bool on) { SetUnnamedFilesAllowed(!on); }
  ~RNamedRoad() { SetUnnamedFilesAllowed(true); }
};

// Writes beyond limit bytes fail (EFBIG) while it lives.
struct RFileSizeLimit {
  rlimit old{};
  void (*oldHandler)(int);
  explicit RFileSizeLimit(rlim_t limit) {
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit r = old;
    r.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~RFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
};
}  // namespace

// A new file and a replaced one, through an unnamed file linked in and, as on a file
// system without unnamed files, through a named temporary file: the content arrives
// whole, a new file gets 0666 less the umask, a replaced file keeps its permissions and
// a hard link to the old file keeps the old content, and no temporary file stays behind.
TEST(WholeFile, WriteFileAtomicCreatesAndReplaces) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary file" : "unnamed file");
    RNamedRoad road(named);
    const auto dir = testdata::ScratchDir(named ? "write_atomic_named" : "write_atomic");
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
    ASSERT_TRUE(WriteFileAtomic(f.string(), "again", &err)) << err;
    EXPECT_EQ(testdata::ReadAll(f.string()), "again");
    EXPECT_EQ(StrayFiles(dir, {"data.bin", "old.bin"}), std::vector<std::string>{});
  }
}

// A write that fails (here: beyond the file size limit) leaves an existing file as it
// was, makes no new one and leaves no temporary file, on both roads.
TEST(WholeFile, WriteFileAtomicFailureKeepsTheOldFile) {
  const std::string big(20000, 'b');
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary file" : "unnamed file");
    RNamedRoad road(named);
    const auto dir = testdata::ScratchDir(named ? "write_atomic_full_named" : "write_atomic_full");
    const fs::path old = dir / "old.bin", fresh = dir / "new.bin";
    ASSERT_TRUE(WriteFileAtomic(old.string(), "old content"));
    std::string errOld, errNew;
    {
      RFileSizeLimit limit(4096);
      EXPECT_FALSE(WriteFileAtomic(old.string(), big, &errOld));
      EXPECT_FALSE(WriteFileAtomic(fresh.string(), big, &errNew));
    }
    EXPECT_EQ(errOld.rfind("Cannot write file \"" + old.string() + "\"", 0), 0u) << errOld;
    EXPECT_EQ(errNew.rfind("Cannot write file \"" + fresh.string() + "\"", 0), 0u) << errNew;
    EXPECT_EQ(testdata::ReadAll(old.string()), "old content");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(StrayFiles(dir, {"old.bin"}), std::vector<std::string>{});
  }
}

TEST(WholeFile, WriteFileAtomicFailsClearly) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary file" : "unnamed file");
    RNamedRoad road(named);
    const auto dir = testdata::ScratchDir(named ? "write_atomic_fail_named" : "write_atomic_fail");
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
    // The folder's own attempt made its temporary file beside it.
    const std::string temp = "." + dir.filename().string() + ".";
    for (const auto& e : fs::directory_iterator(dir.parent_path()))
      EXPECT_NE(e.path().filename().string().rfind(temp, 0), 0u) << e.path();
  }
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
