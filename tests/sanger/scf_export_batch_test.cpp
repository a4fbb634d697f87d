// SCF export into a batch of file writes, as a folder's "Convert all" does it: the same
// bytes as the export of one file, and no target touched before the batch commits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import_test_util.h"
#include "kestro/file_batch.h"
#include "kestro/whole_file.h"

using namespace importtest;

// Each source gives two targets, one per value of clean, and all ten wait in the one batch.
TEST(ScfExportBatch, SameBytesAsSingleExportAndOldFilesKeptUntilCommit) {
  const auto dir = testdata::ScratchDir("scf_export_batch");
  const std::string kAbi = testdata::kBioDoc + "/Abi/";
  const std::string files[] = {kAbi + "310.ab1.gz", kAbi + "3100.ab1.gz", kAbi + "3730.ab1.gz",
                               kAbi + "A6_1-DB3.ab1.gz", testdata::kEmbossAbi};
  TFileBatch batch;
  std::vector<std::string> expected;
  for (size_t k = 0; k < std::size(files); ++k) {
    Imported im = Import(testdata::RealFile(files[k]), ViewerImportProfile());
    ASSERT_TRUE(im.ok) << files[k] << im.log->Text();
    for (bool clean : {false, true}) {
      // This name depends on clean alone, so the next source overwrites the file; its bytes must
      // be kept before the loop moves on.
      const std::string single = (dir / ("single" + std::to_string(clean))).string();
      const std::string target = (dir / (std::to_string(k) + (clean ? "c" : "w") + ".scf")).string();
      ASSERT_TRUE(im.sample->ExportToSCF(single, clean));
      // The old content makes an early write visible: the read after the batched export must still
      // give "old".
      ASSERT_TRUE(WriteFileAtomic(target, "old"));
      ASSERT_TRUE(im.sample->ExportToSCF(target, clean, batch));
      EXPECT_EQ(testdata::ReadAll(target), "old");
      expected.push_back(testdata::ReadAll(single));
    }
  }
  std::vector<std::string> errors;
  // The message is evaluated only when the commit fails, so errors may be empty on success.
  ASSERT_TRUE(batch.Commit(&errors)) << errors.front();
  // e must step in the order of the pushes, sources outside and clean inside: source 1 with clean
  // true is expected[3].
  for (size_t k = 0, e = 0; k < std::size(files); ++k)
    for (bool clean : {false, true})
      EXPECT_EQ(testdata::ReadAll((dir / (std::to_string(k) + (clean ? "c" : "w") + ".scf")).string()), expected[e++])
          << files[k] << " clean " << clean;
}
