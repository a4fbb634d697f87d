/*
 * Runs the file helpers against real folders: suffixing names, matching masks, listing, copying
 * and moving. Tests on the fixture get an empty folder of their own, fill it mostly through Put,
 * call a helper, then check both its return value and what is left on disk. The name and mask
 * tests touch no files and do without the fixture. A failed listing shows as null and a failed
 * copy or move as false, while an empty name must throw.
 */
#include "assembler/console_files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "kestro/file_error.h"

namespace fs = std::filesystem;

namespace {

class ConsoleFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep test programs running side by side, and the tests
    // within one, out of each other's folders.
    dir = fs::temp_directory_path() /
          ("console_files_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // remove_all deletes symbolic links without following them, so the looping links made below do
  // no harm here.
  void TearDown() override { fs::remove_all(dir); }
  // Parent folders are made as needed, so "d.ab1/e.ab1" also gives a folder whose own name fits a
  // file mask.
  std::string Put(const std::string& rel, const std::string& content = "x") {
    const fs::path p = dir / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  // A file that cannot be opened reads as empty, so comparing with expected content also catches a
  // missing file.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

}  // namespace

TEST(ConsoleFileNames, AppendNameSuffix) {
  EXPECT_EQ(AppendNameSuffix("/d/Contig.FASTA", "-2"), "/d/Contig-2.FASTA");
  // The dot belongs to the folder d.x, not to an extension, so the suffix goes at the very end.
  EXPECT_EQ(AppendNameSuffix("/d.x/Contig", "-3"), "/d.x/Contig-3");
  EXPECT_EQ(AppendNameSuffix("a.b.c", "_t"), "a.b_t.c");
  EXPECT_THROW(AppendNameSuffix("", "-2"), EFileError);
}

// A mask must cover the whole name, without regard to case. "*.*" takes README although it has no
// dot, and "acb" fails "a*b*c" because no c follows its b.
TEST(ConsoleFileNames, Masks) {
  const struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"s1.ab1", "*.ab1", true}, {"S1.AB1", "*.ab1", true}, {"s1.ab1x", "*.ab1", false},
      {"README", "*.*", true},   {"a.scf", "?.scf", true},  {"ab.scf", "?.scf", false},
      {"abc", "a*b*c", true},    {"abxc", "a*b*c", true},   {"acb", "a*b*c", false},
      {"", "*", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST_F(ConsoleFiles, ListingIsStableAndTopLevelOnly) {
  Put("b.scf");
  Put("B.ab1");
  Put("a.AB1");
  Put("a.ab1");
  Put("notes.txt");
  Put("sub/c.ab1");
  Put("d.ab1/e.ab1");
  std::vector<RSkippedEntry> skipped;
  // Semicolons separate the masks. The two flags ask for full paths and for subfolders; both are
  // off.
  auto names = ListFilesOf(dir.string(), "*.ab1;*.scf", false, false, &skipped);
  ASSERT_TRUE(names);
  // A folder the mask names is passed over, and said to be.
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].Path, (dir / "d.ab1").string());
  EXPECT_EQ(skipped[0].Reason, "folder");
  // case-folded first, bytewise between names equal but for case
  EXPECT_EQ(names->Lines(), (std::vector<std::string>{"a.AB1", "a.ab1", "B.ab1", "b.scf"}));
  auto full = ListFilesOf(dir.string(), "*.scf", true, false);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Lines(), std::vector<std::string>{(dir / "b.scf").string()});
  // A missing folder gives null, not an empty list, so callers must test the pointer before using
  // it.
  EXPECT_EQ(ListFilesOf((dir / "missing").string(), "*.*", true, false), nullptr);
}

TEST_F(ConsoleFiles, OnlyRegularFilesAndNoLinkedFolders) {
  Put("a.ab1");
  // Opening a FIFO for reading waits for a writer, so a listing that opened its entries could hang
  // here.
  ASSERT_EQ(::mkfifo((dir / "pipe.ab1").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (dir / "s.ab1").string();
  // sun_path is a short fixed array. The strict comparison leaves room for the closing zero, which
  // the zeroed addr supplies.
  ASSERT_LT(sockPath.size(), sizeof(addr.sun_path));
  std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  fs::create_directory(dir / "d.ab1");
  Put("sub/b.ab1");
  Put("sub/deeper/c.ab1");
  fs::create_directory_symlink(dir / "sub", dir / "loop");  // would list sub twice
  fs::create_directory_symlink(dir, dir / "sub" / "up");   // would never end
  fs::create_symlink(dir / "a.ab1", dir / "link.ab1");      // a link to a file counts
  fs::create_symlink(dir / "gone.ab1", dir / "broken.ab1");
  // Each link names the other, so resolving them never reaches a missing file; the reason must
  // differ from that of a broken link.
  fs::create_symlink(dir / "loop2.ab1", dir / "loop1.ab1");
  fs::create_symlink(dir / "loop1.ab1", dir / "loop2.ab1");
  fs::create_symlink(dir / "gone.ab1", dir / "other.scf");  // passed over silently: no match
  std::vector<RSkippedEntry> skipped;
  auto names = ListFilesOf(dir.string(), "*.ab1", false, true, &skipped);
  ::close(sock);
  ASSERT_TRUE(names);
  // Files of a folder come before those of its subfolders, hence link.ab1 before b.ab1. b.ab1
  // appearing once shows that loop and up were not followed.
  EXPECT_EQ(names->Lines(), (std::vector<std::string>{"a.ab1", "link.ab1", "b.ab1", "c.ab1"}));
  // Everything passed over that the mask names is reported, with why; folders are not.
  std::vector<std::string> got;
  for (const RSkippedEntry& e : skipped) got.push_back(fs::path(e.Path).filename().string() + ": " + e.Reason);
  EXPECT_EQ(got, (std::vector<std::string>{"broken.ab1: broken link", "loop1.ab1: link loop", "loop2.ab1: link loop",
                                           "pipe.ab1: FIFO", "s.ab1: socket"}));
  EXPECT_EQ(skipped[0].Path, (dir / "broken.ab1").string());
}

TEST_F(ConsoleFiles, Copy) {
  const std::string src = Put("src.ab1", "new");
  const std::string dst = Put("dst.ab1", "old");
  // Without the overwrite flag an existing target is refused and keeps its content.
  EXPECT_FALSE(CopyFileTo(src, dst, false));
  EXPECT_EQ(Read(dst), "old");
  EXPECT_TRUE(CopyFileTo(src, dst, true));
  EXPECT_EQ(Read(dst), "new");
  EXPECT_TRUE(CopyFileTo(src, (dir / "fresh.ab1").string(), false));
  EXPECT_EQ(Read(dir / "fresh.ab1"), "new");
  EXPECT_FALSE(CopyFileTo((dir / "missing").string(), dst, true));
  EXPECT_FALSE(CopyFileTo(src, (dir / "no/such/folder/x").string(), true));
  EXPECT_EQ(Read(src), "new");
  for (const auto& e : fs::directory_iterator(dir))  // no temporary file left behind
    EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path();
}

TEST_F(ConsoleFiles, Move) {
  const std::string src = Put("src.ab1", "data");
  const std::string dst = Put("dst.ab1", "old");
  // Unlike the copy, a move takes no overwrite flag and replaces an existing file.
  EXPECT_TRUE(MoveFileTo(src, dst));
  EXPECT_FALSE(fs::exists(src));
  EXPECT_EQ(Read(dst), "data");
  EXPECT_FALSE(MoveFileTo(src, dst));  // source gone
  EXPECT_EQ(Read(dst), "data");
  fs::create_directory(dir / "folder");
  // A folder as target is refused rather than moved into, and the source must survive the failure.
  EXPECT_FALSE(MoveFileTo(dst, (dir / "folder").string()));
  EXPECT_EQ(Read(dst), "data");
}

// /dev/shm is a separate file system on Linux; the move must copy, check, then delete.
TEST_F(ConsoleFiles, MoveAcrossFileSystems) {
  struct stat a {}, b {};
  // Equal device numbers mean one file system, where a plain rename would do and the copying path
  // would go untested.
  if (::stat("/dev/shm", &b) != 0 || ::stat(dir.c_str(), &a) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string content(300000, 'A');
  const std::string src = Put("big.ab1", content);
  const fs::path dst = fs::path("/dev/shm") / ("console_move_" + std::to_string(::getpid()) + ".ab1");
  EXPECT_TRUE(MoveFileTo(src, dst.string()));
  EXPECT_FALSE(fs::exists(src));
  EXPECT_EQ(Read(dst), content);
  // The target lies outside the fixture's folder, so TearDown would not remove it.
  fs::remove(dst);
}
