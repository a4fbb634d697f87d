/*
 * Checks saving and loading of text files byte by byte in scratch folders. Saving either replaces
 * the file or appends to it, may write a UTF-8 mark and raises EFileError on failure. LoadText
 * also raises and converts what it reads to UTF-8, whereas LoadRawText leaves the bytes alone,
 * returns false on failure and shows a box, which the tests collect through fakes::Boxes.
 */
#include "kestro/text_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kestro/file_error.h"
#include "seam_fakes.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// The struct is zeroed first, so a failed stat gives 0 and not a random number.
ino_t Inode(const std::string& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_ino;
}
}  // namespace

TEST(TextFiles, SaveTextUtf8CreatesFolderWritesBomAndAppendsWithout) {
  const auto dir = testdata::ScratchDir("save_utf8");
  const std::string f = (dir / "new/sub/notes.txt").string();
  // The first flag chooses overwriting, the second asks for the mark; the two missing folders are
  // created on the way.
  SaveTextUtf8(f, "\xC3\xA9t\xC3\xA9", true, true);
  EXPECT_EQ(testdata::ReadAll(f), "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9");
  SaveTextUtf8(f, "+more", false, true);  // append: never a second mark
  EXPECT_EQ(testdata::ReadAll(f), "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9+more");
  SaveTextUtf8(f, "", true, false);
  EXPECT_EQ(testdata::ReadAll(f), "");
  SaveRawText((dir / "fresh.txt").string(), "x", false);  // missing file: created
  EXPECT_EQ(testdata::ReadAll((dir / "fresh.txt").string()), "x");
}

// Replacing a file goes through a new file renamed over it: a hard link to the old file
// keeps the old content whole, and no temporary file is left behind.
TEST(TextFiles, OverwriteReplacesThroughRename) {
  const auto dir = testdata::ScratchDir("save_rename");
  const std::string f = (dir / "contig.txt").string();
  SaveRawText(f, "old content", true);
  fs::create_hard_link(f, dir / "backup");
  // The hard link keeps the old inode in use, so its number cannot be given to the new file and
  // the comparison below is reliable.
  const ino_t before = Inode(f);
  SaveRawText(f, "new", true);
  EXPECT_NE(Inode(f), before);
  EXPECT_EQ(testdata::ReadAll(f), "new");
  EXPECT_EQ(testdata::ReadAll((dir / "backup").string()), "old content");
  // Just contig.txt and backup may remain; a leftover temporary file would make it three.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(TextFiles, BareFileNameMeansCurrentFolder) {
  const auto dir = testdata::ScratchDir("save_bare");
  // The current folder belongs to the whole process, so it is put back before the result is read.
  const auto old = fs::current_path();
  fs::current_path(dir);
  SaveTextUtf8("bare.txt", "abc", true, false);
  // False means append, so the file ends up as "abcdef".
  SaveTextAnsi("bare.txt", "def", false);
  fs::current_path(old);
  EXPECT_EQ(testdata::ReadAll((dir / "bare.txt").string()), "abcdef");
}

TEST(TextFiles, SaveFailuresRaise) {
  const auto dir = testdata::ScratchDir("save_fail");
  EXPECT_THROW(SaveTextUtf8("", "x", true, false), EFileError);
  EXPECT_THROW(SaveTextUtf8("/proc/no_such_dir/x.txt", "x", true, false), EFileError);
  fs::create_directory(dir / "a_folder");
  // A folder in the place of the file must cause an error and stay as it was.
  EXPECT_THROW(SaveRawText((dir / "a_folder").string(), "x", true), EFileError);
  EXPECT_TRUE(fs::is_directory(dir / "a_folder"));
}

TEST(TextFiles, LoadTextDecodesByMarkOrAsWindows1252) {
  // Strings holding zero bytes need an explicit length. The literal is split after \xFE because
  // the following A would be read as another hex digit. The pair D83D DE00 combines to U+1F600,
  // four bytes in UTF-8. A lone E9 is not valid UTF-8, so that text is read as Windows-1252, where
  // 80 is the euro sign and 93 an opening quote.
  const struct { std::string bytes, text; } cases[] = {
      {"plain", "plain"},
      {"\xEF\xBB\xBF\xC3\xA9", "\xC3\xA9"},                        // UTF-8 mark dropped
      {std::string("\xFF\xFE" "A\0\xE9\0", 6), "A\xC3\xA9"},        // UTF-16 LE
      {std::string("\xFE\xFF\0A\xD8\x3D\xDE\x00", 8), "A\xF0\x9F\x98\x80"},  // BE, surrogate pair
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},                   // valid UTF-8 stays
      {"caf\xE9 \x80 \x93", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C"},  // Windows-1252
  };
  const auto dir = testdata::ScratchDir("load_text");
  for (const auto& c : cases) {
    const std::string f = (dir / "t.txt").string();
    std::ofstream(f, std::ios::binary) << c.bytes;
    EXPECT_EQ(LoadText(f), c.text) << c.bytes;
  }
  EXPECT_THROW(LoadText((dir / "missing").string()), EFileError);
  // Line breaks are two bytes per character here, so decoding has to come before splitting.
  std::ofstream((dir / "lines.txt").string(), std::ios::binary) << "\xFF\xFE" << std::string("a\0\r\0\n\0b\0", 8);
  const auto list = LoadTextList((dir / "lines.txt").string());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ((*list)[0], "a");
  EXPECT_EQ((*list)[1], "b");
}

TEST(TextFiles, LoadRawTextReportsFailuresOnceAndDistinctly) {
  const auto dir = testdata::ScratchDir("load_raw");
  const std::string empty = (dir / "empty").string();
  std::ofstream(empty).close();
  const std::string bin = (dir / "bin").string();
  std::ofstream(bin, std::ios::binary) << std::string("\x00\xFF\r\n", 4);
  // Sparse: the size check comes before any read.
  const std::string huge = (dir / "huge").string();
  std::ofstream(huge).close();
  // This size, 2^31 - 1 bytes, is already refused.
  fs::resize_file(huge, 2147483647ULL);

  fakes::Boxes boxes;
  // The old content shows that the output is cleared for an empty file as well.
  std::string data = "stale";
  EXPECT_TRUE(LoadRawText(empty, data));
  EXPECT_EQ(data, "");
  EXPECT_TRUE(LoadRawText(bin, data));
  EXPECT_EQ(data, std::string("\x00\xFF\r\n", 4));
  EXPECT_TRUE(boxes.shown.empty());

  EXPECT_FALSE(LoadRawText(huge, data));
  EXPECT_EQ(data, "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(boxes.shown[0].text,
            "File is larger than 2GB! Only files below 2GB are supported.\r\n" + huge);

  EXPECT_FALSE(LoadRawText((dir / "missing").string(), data));
  EXPECT_FALSE(LoadRawText(dir.string(), data));  // a folder
  // One box for each failure: the huge file, the missing one and the folder.
  EXPECT_EQ(boxes.shown.size(), 3u);
}
