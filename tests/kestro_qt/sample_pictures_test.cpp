/*
 * Renders a real chromatogram to BMP files and images, then compares sizes and single pixels with
 * the sample's own data. Sample positions and bases count from 1 but image columns from 0, which
 * is why the column formulas subtract 1. Refused arguments and a failed write are covered too,
 * with a look at what is left on disk.
 */
#include "kestro_qt/sample_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kestro/ram_log.h"
#include "sanger/vyre_import.h"
#include "test_data.h"

namespace {
// A real trace of Biopython's test files.
std::unique_ptr<TVyreImport> RealTrace(TRamLog& log) {
  auto sample = std::make_unique<TVyreImport>(&log);
  const std::string path = testdata::RealFile(testdata::kBioDoc + "/Abi/310.ab1.gz");
  // EXPECT is used because ASSERT needs a function that returns void; on failure the import log is
  // printed.
  EXPECT_TRUE(sample->ImportChromatogram(path)) << log.Text();
  return sample;
}

// "width height" as ImageMagick reads the file (its policy allows up to 16384 wide).
std::string Identify(const std::string& path) {
  const std::string out = testdata::RunCommand("identify -format '%m %w %h' '" + path + "'");
  // Tests the prefix only, so a format name such as BMP3 passes too.
  EXPECT_EQ(out.rfind("BMP", 0), 0u) << out;
  return out.substr(out.find(' ') + 1);
}

// Counts pixels that differ from the ground colour; x1 and y1 are exclusive. Columns are clipped
// to the image but rows are not, so callers must keep y within the height.
int PixelsInBand(const QImage& image, int x0, int x1, int y0, int y1, QRgb ground) {
  int count = 0;
  for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x)
    for (int y = y0; y < y1; ++y) count += image.pixel(x, y) != ground;
  return count;
}
}  // namespace

TEST(SamplePictures, ChromaOfARealTraceIsABmpAsWideAsTheTrace) {
  TRamLog log;
  auto sample = RealTrace(log);
  const int n = sample->NoOfSamples();
  ASSERT_GT(n, 1000);
  const auto dir = testdata::ScratchDir("chroma_bmp");
  const std::string path = (dir / "trace.bmp").string();
  SaveChromaAsBmp(*sample, path);
  EXPECT_EQ(Identify(path), std::to_string(n) + " 300");

  const QImage image(QString::fromStdString(path), "BMP");
  ASSERT_EQ(image.width(), n);
  // T is drawn last, so every T point is red.
  for (int s = 1; s <= n; ++s) {
    // The baseline is row 230 with one row per 30 units: a height of 3000 lands on row 130. From
    // 6930 up the row is negative, outside the image, and is skipped.
    const int y = 230 - sample->getSample(s).HeightT / 30;
    if (y >= 0) {
      ASSERT_EQ(image.pixel(s - 1, y), qRgb(255, 0, 0)) << "position " << s;
    }
  }
  // Letters and numbers sit under the positions that carry a base, nothing else below 240.
  const int first = sample->getPtr2Smpl(1);
  EXPECT_GT(PixelsInBand(image, first - 1, first + 8, 250, 264, qRgb(255, 255, 255)), 0);
  EXPECT_GT(PixelsInBand(image, first - 1, first + 8, 265, 280, qRgb(255, 255, 255)), 0);
  EXPECT_EQ(PixelsInBand(image, 0, first - 1, 240, 300, qRgb(255, 255, 255)), 0);
  // Rows 231 to 248, between baseline and letters, stay blank over the full width.
  EXPECT_EQ(PixelsInBand(image, 0, n, 231, 249, qRgb(255, 255, 255)), 0);
}

TEST(SamplePictures, DebugPictureIsSavedBesideTheSampleFile) {
  TRamLog log;
  auto sample = RealTrace(log);
  const auto dir = testdata::ScratchDir("debug_bmp");
  sample->SetFileName((dir / "read.ab1").string());
  const int n = sample->NoOfSamples();
  constexpr int kX = 1, kY = 8;
  // With an empty name the target is derived from the sample's file name: read.ab1 gives read.bmp
  // in the same folder.
  DebugToBmpSave(*sample, "", true, kY, kX);
  const std::string path = (dir / "read.bmp").string();
  EXPECT_EQ(Identify(path), std::to_string(kX * n + 20) + " 300");

  const QImage image(QString::fromStdString(path), "BMP");
  for (int s = 1; s <= n; s += 7) {
    // The baseline is row 286, 14 above the bottom. At 8 units per row a height of 800 lands on
    // row 186; columns start 10 in from the left.
    const int y = 300 - 14 - sample->getSample(s).HeightT / kY;
    if (y >= 0) {
      ASSERT_EQ(image.pixel(10 + (s - 1) * kX, y), qRgb(192, 192, 192)) << "position " << s;
    }
  }
  // The link of base 1 runs from its peak down to the first cell.
  const QImage noLinks = DebugToBmp(*sample, false, kY, kX);
  const QImage links = DebugToBmp(*sample, true, kY, kX);
  const int x1 = 10 + (sample->getPtr2Smpl(1) - 1) * kX;
  // The ground of this picture is black, so other colours are counted: none in rows 54 and 55
  // without links, some with them.
  EXPECT_EQ(PixelsInBand(noLinks, x1, x1 + 1, 54, 56, qRgb(0, 0, 0)), 0);
  EXPECT_GT(PixelsInBand(links, x1, x1 + 1, 54, 56, qRgb(0, 0, 0)), 0);

  const std::string named = (dir / "named.bmp").string();
  DebugToBmpSave(*sample, named, false, 1, 1);
  EXPECT_EQ(Identify(named), std::to_string(n + 20) + " 300");
  const QImage wide = DebugToBmp(*sample, true, 1, 3);
  EXPECT_EQ(wide.width(), 3 * n + 20);
}

TEST(SamplePictures, RefusedWithoutTraceTooWideOrWithBadScales) {
  TRamLog log;
  TVyreImport plain(&log);
  plain.BuildFromScratch("ACGTACGTACGTACGT", "plain.fasta", "");
  const auto dir = testdata::ScratchDir("refused_bmp");
  const std::string path = (dir / "x.bmp").string();
  // A sample built from letters alone has no trace to draw.
  EXPECT_THROW(SaveChromaAsBmp(plain, path), std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(path));

  auto sample = RealTrace(log);
  EXPECT_THROW(DebugToBmp(*sample, true, 0, 1), std::invalid_argument);
  EXPECT_THROW(DebugToBmp(*sample, true, 1, 0), std::invalid_argument);
  EXPECT_THROW(DebugToBmp(*sample, true, 1, 1 << 30), std::invalid_argument);  // no huge image
}

TEST(SamplePictures, AFailedWriteThrowsAndLeavesTheTargetAlone) {
  TRamLog log;
  auto sample = RealTrace(log);
  const auto dir = testdata::ScratchDir("failed_bmp");
  // A folder with content under the target's name cannot be replaced by a file, so the save has to
  // fail.
  std::filesystem::create_directories(dir / "taken.bmp" / "inside");
  EXPECT_THROW(SaveChromaAsBmp(*sample, (dir / "taken.bmp").string()), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.bmp" / "inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
}
