/*
 * Runs the folder and file helpers on real files in scratch folders and checks their return values
 * together with the message boxes they raise. A test that expects a message creates a fakes::Boxes
 * before the call and then reads its shown list, so that object has to be alive while the helper
 * runs. Checks on missing rights go through a forked child that reports by exit code. Files filled
 * by Touch are read back after a write probe to show that the probe left them alone.
 */
#include "kestro/folder_utils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "kestro/file_error.h"
#include "seam_fakes.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// Runs the check in a child process without the superuser's rights, which would let
// every file look writable.
bool AsUnprivileged(const std::function<bool()>& check) {
  // The child leaves through _exit, so it neither runs the remaining tests nor flushes the
  // parent's buffered output a second time. Its exit code carries the answer: 1 for true, 0 for
  // false, 2 when the rights could not be dropped.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first: once setuid has given up root, setgid would be refused.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(check() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that died or ended with 2 returns false below, which an EXPECT_FALSE caller would take
  // for the wanted answer; this check makes the test fail in that case.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << "cannot drop rights";
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// The temporary stream is closed at the end of the statement, so the content is in the file before
// the caller goes on. An existing file is overwritten.
void Touch(const fs::path& p, const std::string& content = "") {
  std::ofstream(p, std::ios::binary) << content;
}
}  // namespace

TEST(FolderUtils, PresenceTests) {
  const auto dir = testdata::ScratchDir("presence");
  Touch(dir / "f.txt");
  fs::create_directory_symlink(dir, dir.parent_path() / "presence_link");
  const std::string d = dir.string();
  EXPECT_TRUE(FolderIsPresent(d));
  EXPECT_TRUE(FolderIsPresent(d + "/"));
  EXPECT_TRUE(FolderIsPresent((dir.parent_path() / "presence_link").string()));
  // A trailing slash is tolerated but a trailing blank is not: it makes a different name, and
  // nothing trims it.
  EXPECT_FALSE(FolderIsPresent(d + " "));
  EXPECT_FALSE(FolderIsPresent(""));
  EXPECT_FALSE(FolderIsPresent(d + "/f.txt"));
  EXPECT_FALSE(PathIsFolder(d + "/f.txt"));
  EXPECT_TRUE(PathIsFolder(d));
  EXPECT_TRUE(FileExists(d + "/f.txt"));
  EXPECT_FALSE(FileExists(d));
}

TEST(FolderUtils, ExistsWithMsgShowsOneFittingBox) {
  const struct { std::string path; TMsgKind kind; std::string text; } cases[] = {
      {"", TMsgKind::Info, "No folder specified!"},
      {"abc", TMsgKind::Error, "A relative path was provided instead of a full path!\r\nabc"},
      {"/no/such/folder", TMsgKind::Error, "Folder does not exist:\r\n/no/such/folder"},
  };
  // A new recorder for each case makes a size of 1 mean that this call alone raised one box.
  for (const auto& c : cases) {
    fakes::Boxes boxes;
    EXPECT_FALSE(FolderExistsWithMsg(c.path));
    ASSERT_EQ(boxes.shown.size(), 1u) << c.path;
    EXPECT_EQ(boxes.shown[0].kind, c.kind);
    EXPECT_EQ(boxes.shown[0].text, c.text);
  }
  // The root folder exists and adds no box, so the two entries counted below come from the two
  // file checks, in call order.
  fakes::Boxes boxes;
  EXPECT_TRUE(FolderExistsWithMsg("/"));
  EXPECT_FALSE(FileExistsWithMsg(""));
  EXPECT_FALSE(FileExistsWithMsg("/no/x.ab1"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, "No file specified!");
  EXPECT_EQ(boxes.shown[1].text, "File \"/no/x.ab1\" does not exist");
}

TEST(FolderUtils, EnsureFolderCreatesNestedLevelsOnce) {
  const auto dir = testdata::ScratchDir("ensure");
  const std::string nested = (dir / "a/b/c").string();
  // The result tells three outcomes apart: 0 when the folder was already there, 1 when it was
  // created, -1 when that failed. Three new levels still give 1, not 3.
  EXPECT_EQ(EnsureFolder(dir.string()), 0);
  EXPECT_EQ(EnsureFolder(nested), 1);
  EXPECT_TRUE(FolderIsPresent(nested));
  EXPECT_EQ(EnsureFolder(nested), 0);
  Touch(dir / "file");
  // A regular file stands where a parent folder is needed, so nothing can be created below it.
  EXPECT_EQ(EnsureFolder((dir / "file/sub").string()), -1);
  EXPECT_THROW(EnsureFolder(""), std::logic_error);

  fakes::Boxes boxes;
  EXPECT_FALSE(EnsureFolderWithMsg((dir / "file/sub").string()));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this compares a
  // prefix and leaves the rest of the explanation free.
  EXPECT_EQ(boxes.shown[0].text.rfind("Cannot create folder: " + (dir / "file/sub").string() +
                                         "\r\nProbably you are trying",
                                     0),
            0u);
}

// A failure must never look like an empty file, and must be reported once.
TEST(FolderUtils, GetFileSizeTellsFailureFromEmptyFile) {
  const auto dir = testdata::ScratchDir("size");
  Touch(dir / "empty");
  Touch(dir / "five", "12345");
  fakes::Boxes boxes;
  EXPECT_EQ(GetFileSize((dir / "empty").string()), 0);
  EXPECT_EQ(GetFileSize((dir / "five").string()), 5);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(FileSizeText((dir / "five").string()), "5 bytes");
  EXPECT_EQ(GetFileSize((dir / "missing").string()), -1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "File \"" + (dir / "missing").string() + "\" does not exist");
}

TEST(FolderUtils, FileIsInUseSeesLocksOfOthers) {
  const auto dir = testdata::ScratchDir("in_use");
  const std::string f = (dir / "trace.ab1").string();
  Touch(f, "x");
  EXPECT_FALSE(FileIsInUse(f));
  // flock ties the lock to this open file description, not to the process, so the test itself can
  // play the other user of the file. Closing fd releases the lock, which the check after it relies
  // on.
  const int fd = ::open(f.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(FileIsInUse(f));
  ::close(fd);
  EXPECT_FALSE(FileIsInUse(f));
  try {
    FileIsInUse(f + ".no");
    ADD_FAILURE() << "no exception";
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "File does not exist!\r\n" + f + ".no");
  }
}

TEST(FolderUtils, CanWriteToPath) {
  const auto dir = testdata::ScratchDir("can_write");
  Touch(dir / "keep.txt", "data");
  EXPECT_TRUE(CanWriteToPath(dir.string()));
  EXPECT_FALSE(fs::exists(dir / "WriteAccessTest.DeleteMe"));
  EXPECT_TRUE(CanWriteToPath((dir / "keep.txt").string()));
  EXPECT_EQ(testdata::ReadAll((dir / "keep.txt").string()), "data");
  EXPECT_TRUE(CanWriteToPath((dir / "new.txt").string()));
  EXPECT_FALSE(fs::exists(dir / "new.txt"));
  EXPECT_FALSE(CanWriteToPath((dir / "missing/new.txt").string()));
  Touch(dir / "readonly.txt", "data");
  fs::permissions(dir / "readonly.txt", fs::perms(0444));
  fs::create_directory(dir / "ro_folder");
  fs::permissions(dir / "ro_folder", fs::perms(0555));
  // When the tests run as root the child has another user id, so the scratch folder is opened to
  // everyone; otherwise the one check that expects true would fail.
  fs::permissions(dir, fs::perms(0777));
  EXPECT_TRUE(AsUnprivileged([&] { return CanWriteToPath(dir.string()); }));
  EXPECT_FALSE(AsUnprivileged([&] { return CanWriteToPath((dir / "readonly.txt").string()); }));
  EXPECT_FALSE(AsUnprivileged([&] { return CanWriteToPath((dir / "ro_folder").string()); }));
  EXPECT_FALSE(AsUnprivileged([&] { return CanWriteToPath((dir / "ro_folder/new.txt").string()); }));
  EXPECT_EQ(testdata::ReadAll((dir / "readonly.txt").string()), "data");

  const auto old = fs::current_path();
  // The current folder belongs to the whole process and is put back before the next check.
  fs::current_path(dir);
  EXPECT_TRUE(CanWriteToPath("bare.txt"));  // a bare name means the current folder
  fs::current_path(old);

  fakes::Boxes boxes;
  EXPECT_FALSE(CanWriteWithMsg("/no/such/folder/x"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, CannotWriteExplanation("/no/such/folder/x"));
  // The prefix has 19 + 4 + 15 + 2 = 40 characters, line breaks included; a change of wording has
  // to change the length as well.
  EXPECT_EQ(CannotWriteExplanation("p").substr(0, 40), "Cannot write to \"p\"\r\n\r\nPossilbe cause:\r\n");
}
