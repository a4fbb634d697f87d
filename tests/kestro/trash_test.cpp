/*
 * Checks moving files to the freedesktop trash and the shell-style delete, copy, move and rename
 * built around it. The fixture points XDG_DATA_HOME at a scratch folder, so the trash under test
 * is root/data/Trash. A trashed item appears under files, with a matching .trashinfo record of its
 * old place under info. The later tests go through the shell functions, with a notifier that
 * answers No to every question.
 */
#include "kestro/trash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kestro/shell_files.h"
#include "kestro/text_lines.h"
#include "seam_fakes.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// Members are initialised in the order written, so root has to come first: the other paths and the
// variable's value are built from it.
struct TrashFixture : ::testing::Test {
  fs::path root = testdata::ScratchDir("trash");
  fs::path work = root / "work dir";
  fs::path trash = root / "data/Trash";
  fakes::ScopedEnv data{"XDG_DATA_HOME", (root / "data").string()};

  void SetUp() override { fs::create_directories(work); }
  fs::path Make(const std::string& name, const std::string& content) {
    std::ofstream(work / name, std::ios::binary) << content;
    return work / name;
  }
  // Returns the record of one trashed item as lines, given its name under files.
  std::vector<std::string> Info(const std::string& name) {
    return SplitLines(testdata::ReadAll((trash / "info" / (name + ".trashinfo")).string()));
  }
};
}  // namespace

TEST_F(TrashFixture, FileGoesToFilesWithInfoOfItsPlace) {
  // The space and the percent sign are there to test the escaping of the stored path.
  const fs::path f = Make("run 1%.ab1", "trace");
  std::string err;
  ASSERT_TRUE(MoveToFreedesktopTrash(f.string(), &err)) << err;
  EXPECT_FALSE(fs::exists(f));
  EXPECT_EQ(testdata::ReadAll((trash / "files/run 1%.ab1").string()), "trace");
  const auto info = Info("run 1%.ab1");
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0], "[Trash Info]");
  EXPECT_EQ(info[1], "Path=" + TrashInfoEscape(f.string()));
  EXPECT_NE(info[1].find("/work%20dir/run%201%25.ab1"), std::string::npos);
  // The time varies, so only the form is checked: 13 characters of key and 10 of date put the T at
  // index 23.
  ASSERT_EQ(info[2].size(), std::string("DeletionDate=2024-01-31T12:00:00").size());
  EXPECT_EQ(info[2].substr(0, 13), "DeletionDate=");
  EXPECT_EQ(info[2][23], 'T');
}

TEST_F(TrashFixture, SameNameTwiceKeepsBothAndFoldersMoveWhole) {
  ASSERT_TRUE(MoveToFreedesktopTrash(Make("a.txt", "first").string()));
  ASSERT_TRUE(MoveToFreedesktopTrash(Make("a.txt", "second").string()));
  EXPECT_EQ(testdata::ReadAll((trash / "files/a.txt").string()), "first");
  // The number goes after the whole name, extension included, and the info file has to carry the
  // same new name.
  EXPECT_EQ(testdata::ReadAll((trash / "files/a.txt.2").string()), "second");
  EXPECT_EQ(Info("a.txt.2")[1], "Path=" + TrashInfoEscape((work / "a.txt").string()));

  fs::create_directories(work / "folder/sub");
  std::ofstream(work / "folder/sub/x") << "x";
  // The trailing slash leaves no last name part, yet the item must still arrive as "folder".
  ASSERT_TRUE(MoveToFreedesktopTrash((work / "folder/").string()));
  EXPECT_FALSE(fs::exists(work / "folder"));
  EXPECT_TRUE(fs::exists(trash / "files/folder/sub/x"));
  EXPECT_TRUE(fs::exists(trash / "info/folder.trashinfo"));
}

TEST_F(TrashFixture, RefusesWithoutDeleting) {
  EXPECT_FALSE(MoveToFreedesktopTrash(""));
  EXPECT_FALSE(MoveToFreedesktopTrash((work / "missing").string()));
  ASSERT_TRUE(MoveToFreedesktopTrash(Make("b.txt", "b").string()));
  // Items already in the trash and the trash folder itself are refused and stay where they are.
  EXPECT_FALSE(MoveToFreedesktopTrash((trash / "files/b.txt").string()));
  EXPECT_FALSE(MoveToFreedesktopTrash(trash.string()));
  EXPECT_TRUE(fs::exists(trash / "files/b.txt"));
  EXPECT_TRUE(fs::is_empty(work));
  // A stray file in files/ with no info file must not be overwritten.
  std::ofstream(trash / "files/c.txt") << "stray";
  // The info name c.txt is free but the file name is taken, so a name has to be free in both
  // folders.
  ASSERT_TRUE(MoveToFreedesktopTrash(Make("c.txt", "new").string()));
  EXPECT_EQ(testdata::ReadAll((trash / "files/c.txt").string()), "stray");
  EXPECT_EQ(testdata::ReadAll((trash / "files/c.txt.2").string()), "new");
}

TEST_F(TrashFixture, ShellDeleteAsksAndGoesThroughTheShellSeam) {
  const fs::path f = Make("d.txt", "d");
  fakes::Boxes boxes;  // answers every question with No
  // The flags after the path are, in order, use the trash, ask first, and stay silent on errors.
  EXPECT_FALSE(ShellDelete(f.string(), true, true, false));
  EXPECT_TRUE(fs::exists(f));
  EXPECT_TRUE(ShellDelete(f.string(), true, false, false));
  EXPECT_TRUE(fs::exists(trash / "files/d.txt"));
  EXPECT_FALSE(ShellDelete(f.string(), true, false, true));  // gone already, silent
  EXPECT_FALSE(ShellDelete(f.string(), true, false, false));  // gone, with an error box
  // The question is not recorded by the fake, and the silent failure shows nothing, which leaves
  // the one error box.
  EXPECT_EQ(boxes.shown.size(), 1u);
  const fs::path g = Make("e.txt", "e");
  // Without the trash flag the file is deleted for good.
  EXPECT_TRUE(ShellDelete(g.string(), false, false, true));
  EXPECT_FALSE(fs::exists(g));
  EXPECT_FALSE(fs::exists(trash / "files/e.txt"));
}

TEST_F(TrashFixture, FileOperations) {
  // Confirmation is switched off, so a refusal must come from the path itself and not from a
  // question answered No.
  for (const char* refused : {"", "Recycle Bin", "Control Panel", "/net/nethood/x"})
    EXPECT_FALSE(ShellFileOperation(refused, "/tmp", kFoDelete, kFofNoConfirmation)) << refused;
  const fs::path f = Make("f.txt", "f");
  fs::create_directory(work / "into");
  // An existing folder as target receives the file under its own name.
  EXPECT_TRUE(ShellFileOperation(f.string(), (work / "into").string(), kFoCopy, 0));
  EXPECT_EQ(testdata::ReadAll((work / "into/f.txt").string()), "f");
  Make("f.txt", "changed");
  fakes::Boxes boxes;
  // The target already holds f.txt, so overwriting needs consent. After the No, the old copy must
  // still read "f"; the next call skips the question and replaces it.
  EXPECT_FALSE(ShellFileOperation(f.string(), (work / "into").string(), kFoMove, 0));  // asked: No
  EXPECT_EQ(testdata::ReadAll((work / "into/f.txt").string()), "f");
  EXPECT_TRUE(ShellFileOperation(f.string(), (work / "into").string(), kFoMove, kFofNoConfirmation));
  EXPECT_EQ(testdata::ReadAll((work / "into/f.txt").string()), "changed");
  EXPECT_FALSE(fs::exists(f));
  EXPECT_TRUE(ShellFileOperation((work / "into").string(), (work / "renamed").string(), kFoRename, 0));
  EXPECT_TRUE(fs::exists(work / "renamed/f.txt"));
  // The undo flag sends the folder to the trash with its contents instead of deleting it.
  EXPECT_TRUE(ShellFileOperation((work / "renamed").string(), "", kFoDelete, kFofAllowUndo | kFofNoConfirmation));
  EXPECT_TRUE(fs::exists(trash / "files/renamed/f.txt"));
}
