/*
 * Checks the path helpers on literal strings and, for the free-name search, on a scratch folder.
 * The string cases touch no disk. FolderOfPath has two ways to report a bad path, an empty result
 * or an EFileError, chosen by its second argument, and both are covered.
 */
#include "kestro/path_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kestro/file_error.h"
#include "test_data.h"

TEST(PathUtils, WithTrailingDelimiter) {
  EXPECT_EQ(WithTrailingDelimiter(""), "");
  EXPECT_EQ(WithTrailingDelimiter("/a/b"), "/a/b/");
  EXPECT_EQ(WithTrailingDelimiter("/a/b/"), "/a/b/");
}

TEST(PathUtils, FolderOfPath) {
  const struct { const char* path; const char* folder; } cases[] = {
      {"/data/run1/a.ab1", "/data/run1/"},
      {"/data/run1/", "/data/run1/"},
      {"/a.ab1", "/"},
      {"a.ab1", ""},
      {"rel/a.ab1", "rel/"},
      {"/data/*.ab1", "/data/"},  // wildcards are valid
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfPath(c.path, false), c.folder) << c.path;
  EXPECT_EQ(FolderOfPath("", true), "");
  // The explicit length 6 keeps the embedded zero byte in the string; a plain literal would end at
  // "/a" and test a valid path.
  EXPECT_EQ(FolderOfPath(std::string("/a\0b/c", 6), true), "");
  try {
    FolderOfPath("", false);
    ADD_FAILURE() << "no exception";
  } catch (const EFileError& e) {
    EXPECT_STREQ(e.what(), "The path is invalid!\r\n");
  }
}

TEST(PathUtils, NamesAndSubFolders) {
  EXPECT_EQ(FileNameOfStoredPath("C:\\runs\\x.scf"), "x.scf");
  EXPECT_EQ(FileNameOfStoredPath("/runs/x.scf"), "x.scf");
  EXPECT_EQ(FileNameOfStoredPath("x.scf"), "x.scf");
  EXPECT_EQ(InsertSubFolder("/runs/x.scf", "trimmed/"), "/runs/trimmed/x.scf");
  EXPECT_EQ(InsertSubFolder("x.scf", "trimmed/"), "trimmed/x.scf");
}

TEST(PathUtils, NextFreeFolderNameSkipsExistingFolders) {
  const auto dir = testdata::ScratchDir("next_free");
  const std::string d = dir.string();
  EXPECT_EQ(NextFreeFolderName(d, "New Folder"), d + "/New Folder");
  std::filesystem::create_directory(dir / "New Folder");
  std::filesystem::create_directory(dir / "New Folder 1");
  // The plain name and number 1 are taken, so 2 is the first free one. A trailing delimiter on the
  // parent must not double the slash.
  EXPECT_EQ(NextFreeFolderName(d, "New Folder"), d + "/New Folder 2");
  EXPECT_EQ(NextFreeFolderName(d + "/", "New Folder"), d + "/New Folder 2");
  EXPECT_FALSE(std::filesystem::exists(dir / "New Folder 2"));  // nothing created
}

TEST(PathUtils, ReplaceBadFileNameChars) {
  EXPECT_EQ(ReplaceBadFileNameChars(" a:b?c", '_'), "a_b_c");
  EXPECT_EQ(ReplaceBadFileNameChars("\"*/:<>?\\|x", '-'), "---------x");
  // Tab and the control byte each become an underscore, while the trailing space is trimmed
  // instead of replaced.
  EXPECT_EQ(ReplaceBadFileNameChars("a\tb\x01 ", '_'), "a_b_");
  EXPECT_EQ(ReplaceBadFileNameChars("\xC3\xA9t\xC3\xA9", '_'), "\xC3\xA9t\xC3\xA9");  // UTF-8 kept
  EXPECT_TRUE(HasBadFileNameChars("a/b"));
  EXPECT_FALSE(HasBadFileNameChars("Run-1.0"));
}
