// SCF files made here, through the importer and back out: peak numbering, repairs of
// stored peaks, QVs from probabilities, short samples, gaps and clean exports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "import_test_util.h"
#include "sanger/cell_trace_ops.h"
#include "sanger/invariant.h"
#include "sanger/peak_placement.h"
#include "sanger/scf_reader.h"
#include "sanger/scf_writer.h"

using namespace importtest;

namespace {

constexpr int kSpacing = 10;
const std::string kLetters = "ACGTTGCAACGTACGTTGCAACGTACGTAC";  // 30 bases

// An SCF whose base i peaks at sample kSpacing * i (0-based), a triangle in its channel.
struct ScfRecipe {
  std::string letters = kLetters;
  const char* version = "3.00";
  std::uint8_t prob = 40;  // probability of the called letter
  std::uint8_t otherProb = 0;  // of the three others
  std::vector<std::pair<int, std::uint32_t>> peaks;  // base, stored index overrides
  std::string comments = "NAME=synthetic\r\nMACH=test\r\n";
};

std::string WriteScf(const ScfRecipe& recipe, const std::string& name = "s.scf") {
  TRamLog log;
  TScfWriter w(&log);
  const int n = static_cast<int>(recipe.letters.size());
  std::memcpy(w.H.Version, recipe.version, 4);
  w.H.SampleSize = 2;
  w.SetNrOfSamples(kSpacing * (n + 1));
  w.SetNoOfBases(n);
  auto traces = w.Traces();
  for (int i = 1; i <= n; ++i) {
    TBase_v30& b = w.BaseArray[static_cast<size_t>(i)];
    b = TBase_v30{};
    b.Base = recipe.letters[static_cast<size_t>(i) - 1];
    b.Ptr2Smpl = static_cast<std::uint32_t>(kSpacing * i);
    b.prob_A = b.prob_C = b.prob_G = b.prob_T = recipe.otherProb;
    const int ch = std::string("ACGT").find(b.Base);
    if (ch < 0) continue;
    (&b.prob_A)[ch] = recipe.prob;
    for (int d = -4; d <= 4; ++d) (*traces[static_cast<size_t>(ch)])[static_cast<size_t>(kSpacing * i + d)] =
        static_cast<std::uint16_t>(1000 - 200 * std::abs(d));
  }
  for (auto [base, index] : recipe.peaks) w.BaseArray[static_cast<size_t>(base)].Ptr2Smpl = index;
  w.Comments = recipe.comments;
  const std::string path = (testdata::ScratchDir("import_scf") / name).string();
  w.SaveToFile(path);
  return path;
}

template <class F>
ScfRecipe With(F change) {
  ScfRecipe recipe;
  change(recipe);
  return recipe;
}

bool LogHas(const TRamLog& log, const std::string& part) { return log.RawText().find(part) != std::string::npos; }

}  // namespace

TEST(PeakPlacement, PlacesEveryPeakInsideTheTraceRising) {
  const struct {
    const char* what;
    std::vector<std::int64_t> in, out;
  } cases[] = {
      {"in range", {0, 10, 20, 30}, {0, 10, 20, 30}},
      {"beyond the end, inside", {0, 10, 999, 30}, {0, 10, 20, 30}},
      {"beyond the end, last", {0, 10, 20, 999}, {0, 10, 20, 60}},
      {"before the start", {0, 0, 20, 30}, {0, 10, 20, 30}},
      {"same as the previous", {0, 10, 10, 10, 40}, {0, 10, 11, 12, 40}},
      {"falling", {0, 10, 30, 20, 40}, {0, 10, 30, 31, 40}},
      {"no room left at the end", {0, 98, 99, 100, 100}, {0, 97, 98, 99, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::int64_t> pos = c.in;
    PlacePeaks(pos, 100);
    EXPECT_EQ(pos, c.out);
  }
  std::vector<std::int64_t> tooMany = {0, 1, 2, 3};
  EXPECT_THROW(PlacePeaks(tooMany, 2), std::runtime_error);
}

// File sample k is trace position k + 1, and so is a peak stored as k; the export
// stores it back as k.
TEST(ImportScf, PeaksAndTraceKeepTheirFilePlacesBothWays) {
  const std::string path = WriteScf({});
  for (const auto& [name, profile] : kProfiles) {
    SCOPED_TRACE(name);
    Imported im = Import(path, profile);
    ASSERT_TRUE(im.ok) << im.log->Text();
    TVyreImport& s = *im.sample;
    EXPECT_EQ(s.Bases(), kLetters);
    EXPECT_EQ(s.Version(), "3.00");
    EXPECT_EQ(s.CommentOrig, "NAME=synthetic\r\nMACH=test\r\n");
    for (int i = 1; i <= s.NoOfBases(); ++i) {
      const int p = s.getPtr2Smpl(i);
      ASSERT_EQ(p, kSpacing * i + 1) << "base " << i;
      EXPECT_EQ(ChannelHeight(s.getSample(p), ChannelOfLetter(kLetters[static_cast<size_t>(i) - 1])), 1000);
    }

    const std::string out = path + "." + name + ".scf";
    ASSERT_TRUE(s.ExportToSCF(out, false));
    TRamLog log;
    TScfRead back(&log);
    ASSERT_TRUE(back.LoadFromFile(out));
    EXPECT_EQ(std::string(back.H.Version, 4), "3.00");
    EXPECT_EQ(back.Comments, s.CommentOrig);
    ASSERT_EQ(back.NoOfBases(), kLetters.size());
    for (std::uint32_t i = 1; i <= back.NoOfBases(); ++i) EXPECT_EQ(back.BaseArray[i].Ptr2Smpl, kSpacing * i);
    EXPECT_EQ(back.TraceA[kSpacing * 1], 1000);  // base 1 is A
  }
}

TEST(ImportScf, StoredPeaksThatCannotBeLinkedAsTheyAre) {
  const int samples = kSpacing * (static_cast<int>(kLetters.size()) + 1);
  {  // beyond the trace end: between the neighbours' peaks, not at position 1
    Imported im = Import(WriteScf(With([](ScfRecipe& x) { x.peaks = {{5, 100000}, {30, 5000}}; })), ViewerImportProfile());
    ASSERT_TRUE(im.ok) << im.log->Text();
    EXPECT_EQ(im.sample->getPtr2Smpl(5), kSpacing * 5 + 1);
    EXPECT_EQ(im.sample->getPtr2Smpl(30), (kSpacing * 29 + 1 + samples + 1) / 2);
  }
  {  // two bases on one sample: the second moves one on
    Imported im = Import(WriteScf(With([](ScfRecipe& x) { x.peaks = {{8, kSpacing * 7}}; })), ViewerImportProfile());
    ASSERT_TRUE(im.ok);
    EXPECT_GT(im.sample->getPtr2Smpl(8), im.sample->getPtr2Smpl(7));
  }
  // More bases than samples cannot be linked: refused with the assigner's line.
  TRamLog log;
  TScfObj scf(&log);
  std::memcpy(scf.H.Version, "3.00", 4);
  scf.SetNrOfSamples(12);
  scf.SetNoOfBases(20);
  for (int i = 1; i <= 20; ++i) scf.BaseArray[static_cast<size_t>(i)].Base = 'A';
  for (const auto& [name, profile] : kProfiles) {
    SCOPED_TRACE(name);
    TRamLog sampleLog;
    TVyreImport s(&sampleLog, profile);
    EXPECT_FALSE(s.AssignScf(scf));
    EXPECT_EQ(sampleLog.Lines().back(), "#6#SCF file cannot be imported. Please report this error to us.");
  }
}

TEST(ImportScf, ProbabilitiesBecomeQvsOfAnyVersion) {
  const struct {
    const char* version;
    std::uint8_t prob;
    int qv;
  } cases[] = {{"3.00", 40, 40}, {"3.10", 0, 0}, {"3.10", 2, 2}, {"3.10", 40, 40}, {"3.10", 200, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.prob));
    RImportProfile keep = ConsoleImportProfile();
    Imported im = Import(WriteScf(With([&](ScfRecipe& x) { x.version = c.version, x.prob = c.prob; })), keep);
    ASSERT_TRUE(im.ok) << im.log->Text();
    EXPECT_EQ(im.sample->Version(), c.version);
    if (c.qv > 1) {
      EXPECT_FALSE(im.sample->QvComputedInternally());
      for (int i = 1; i <= im.sample->NoOfBases(); ++i) ASSERT_EQ(im.sample->getQV(i), c.qv);
    } else {  // no QVs in the file: computed
      EXPECT_TRUE(im.sample->QvComputedInternally());
    }
  }
}

TEST(ImportScf, ShortSamplesDifferBetweenThePrograms) {
  for (int n : {10, 11}) {
    const std::string path = WriteScf(With([n](ScfRecipe& x) { x.letters = kLetters.substr(0, static_cast<size_t>(n)); }));
    for (const auto& [name, profile] : kProfiles) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
      Imported im = Import(path, profile);
      const bool warned = LogHas(*im.log, "#5#This sample has less than 10 bases!");
      EXPECT_EQ(warned, n == 10);
      EXPECT_EQ(im.ok, n == 11 || profile.Console());
      if (n == 10 && profile.Console()) {
        EXPECT_FALSE(im.sample->QvComputedInternally());  // imported untouched
        EXPECT_EQ(im.sample->OrigLength, 10);
      }
    }
  }
}

// Each path that is no file to read is named for what it is; a FIFO is never waited on.
TEST(ImportScf, NamesThatCannotBeImported) {
  namespace fs = std::filesystem;
  const auto dir = testdata::ScratchDir("import_names");
  fs::create_directories(dir / "folder.ab1");
  fs::create_directories(dir / "folder.scf");
  fs::create_symlink(dir / "loop2.scf", dir / "loop1.scf");
  fs::create_symlink(dir / "loop1.scf", dir / "loop2.scf");
  fs::create_symlink(dir / "loop1.scf", dir / "loop.ab1");
  fs::create_symlink(dir / "gone.ab1", dir / "broken.ab1");
  fs::create_symlink("/dev/zero", dir / "zero.ab1");
  fs::create_symlink("/dev/zero", dir / "zero.scf");
  ASSERT_EQ(::mkfifo((dir / "pipe.ab1").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe.scf").c_str(), 0600), 0);
  const struct {
    const char* file;
    std::string line;
  } cases[] = {
      {"missing.scf", "File does not exist!"},
      {"missing.ab1", "File does not exist!"},
      {"folder.ab1", "Not a file to read (folder)!"},
      {"folder.scf", "Not a file to read (folder)!"},
      {"loop1.scf", "Not a file to read (link loop)!"},
      {"loop.ab1", "Not a file to read (link loop)!"},
      {"broken.ab1", "Not a file to read (broken link)!"},
      {"zero.ab1", "Not a file to read (device)!"},
      {"zero.scf", "Not a file to read (device)!"},
      {"pipe.ab1", "Not a file to read (FIFO)!"},
      {"pipe.scf", "Not a file to read (FIFO)!"},
      {"reads.fasta", "Unsupported file!"},
  };
  for (const auto& c : cases)
    for (const auto& [name, profile] : kProfiles) {
      SCOPED_TRACE(std::string(c.file) + " " + name);
      Imported im = Import((dir / c.file).string(), profile);
      EXPECT_FALSE(im.ok);
      EXPECT_TRUE(LogHas(*im.log, "#6#" + c.line)) << im.log->RawText();
    }
}

// A sample read from SCF writes each base's QV into its letter's column and keeps the
// file's other three; a letter outside ACGT gets its QV in all four.
TEST(ExportScf, ProbabilityColumnsOfAnScfSample) {
  const std::string letters = "ACGTNACGTTNGCA";
  const std::string path = WriteScf(With([&](ScfRecipe& x) {
    x.letters = letters;
    x.otherProb = 7;
  }));
  Imported im = Import(path, ConsoleImportProfile());
  ASSERT_TRUE(im.ok) << im.log->Text();
  TVyreImport& s = *im.sample;
  ASSERT_EQ(s.Bases(), letters);
  for (int i = 1; i <= s.NoOfBases(); ++i) s.setQV(i, 10 + i);
  ASSERT_TRUE(s.ExportToSCF(path + ".probs.scf", false));
  TRamLog log;
  TScfRead back(&log);
  ASSERT_TRUE(back.LoadFromFile(path + ".probs.scf"));
  ASSERT_EQ(back.Bases(), letters);
  for (std::uint32_t i = 1; i <= back.NoOfBases(); ++i) {
    SCOPED_TRACE(i);
    const TBase_v30& b = back.BaseArray[i];
    const int column = static_cast<int>(std::string("ACGT").find(b.Base));
    const std::uint8_t probs[4] = {b.prob_A, b.prob_C, b.prob_G, b.prob_T};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(probs[k], column < 0 || k == column ? 10 + i : 7u) << "column " << k;
  }
}

TEST(ExportScf, GapsAreNotWrittenAndCleanExportKeepsTheCommentBlock) {
  const std::string path = WriteScf({});
  Imported im = Import(path, ConsoleImportProfile());
  ASSERT_TRUE(im.ok);
  TVyreImport& s = *im.sample;
  s.ReplaceBase2Gap(3);
  ASSERT_TRUE(s.ExportToSCF(path + ".gap.scf", false));
  TRamLog log;
  TScfRead back(&log);
  ASSERT_TRUE(back.LoadFromFile(path + ".gap.scf"));
  EXPECT_EQ(back.NoOfBases(), kLetters.size() - 1);
  EXPECT_EQ(back.Bases(), kLetters.substr(0, 2) + kLetters.substr(3));

  // Trim to bases 6..25: the viewer's clone holds them with 8 samples of margin and the
  // file's comments.
  Imported whole = Import(path, ViewerImportProfile());
  TVyreImport& w = *whole.sample;
  w.SetGoodQVStart(6);
  w.SetLastGoodBase(25);
  auto clone = w.CloneAndTrim();
  EXPECT_EQ(clone->NoOfBases(), 20);
  EXPECT_EQ(clone->CommentOrig, w.CommentOrig);
  EXPECT_EQ(clone->NoOfSamples(), w.getPtr2Smpl(25) - w.getPtr2Smpl(6) + 17);
  EXPECT_EQ(clone->getPtr2Smpl(1), 9);
  EXPECT_EQ(LinkProblem(clone->Cells(), clone->Trace()), "");
  ASSERT_TRUE(w.ExportToSCF(path + ".clean.scf", true));
  ASSERT_TRUE(back.LoadFromFile(path + ".clean.scf"));
  EXPECT_EQ(back.Bases(), kLetters.substr(5, 20));
  EXPECT_EQ(back.Comments, w.CommentOrig);
  EXPECT_EQ(back.BaseArray[1].Ptr2Smpl, 8u);

  // A clean range shorter than a sample may be: nothing written, a warning instead.
  w.SetGoodQVStart(6);
  w.SetLastGoodBase(12);
  const std::string shortName = path + ".short.scf";
  EXPECT_FALSE(w.ExportToSCF(shortName, true));
  EXPECT_FALSE(std::filesystem::exists(shortName));
  EXPECT_TRUE(LogHas(*whole.log, "#5#The clean part of s.scf has fewer than 11 bases."));
  // Without QVs a clean export writes the whole sample.
  w.SetQVExist(false);
  EXPECT_TRUE(w.ExportToSCF(shortName, true));
  ASSERT_TRUE(back.LoadFromFile(shortName));
  EXPECT_EQ(back.NoOfBases(), kLetters.size());
}

// An imported ABIF sample's columns: each base's peak (0-based), letter and QV in its
// letter's column only (all four 0 for a letter without a channel), with odd letters at
// every place of a block of eight; a gap shifts the later bases; a peak outside the trace
// is refused before anything is written.
TEST(ExportScf, ColumnsOfAnAbifSample) {
  Imported im = Import(testdata::kEmbossAbi, ViewerImportProfile());
  ASSERT_TRUE(im.ok) << im.log->Text();
  TVyreImport& s = *im.sample;
  ASSERT_GT(s.NoOfBases(), 40);
  const char kOdd[] = "NacgtnTG";
  for (int i = 1; i <= 24; ++i)
    if (i % 3 == 0) s.setBase(i + i / 8, kOdd[(i / 3) % 8]);
  s.setBase(s.NoOfBases(), 'n');
  auto check = [&](const std::string& name, int gap) {
    SCOPED_TRACE(name);
    const std::string out = (testdata::ScratchDir("import_scf") / name).string();
    ASSERT_TRUE(s.ExportToSCF(out, false));
    TRamLog log;
    TScfRead back(&log);
    ASSERT_TRUE(back.LoadFromFile(out));
    ASSERT_EQ(back.NoOfBases(), static_cast<std::uint32_t>(s.NoOfBases() - (gap > 0)));
    for (int i = 1, j = 1; i <= s.NoOfBases(); ++i) {
      if (i == gap) continue;
      SCOPED_TRACE(i);
      const TBase_v30& b = back.BaseArray[static_cast<std::size_t>(j++)];
      EXPECT_EQ(b.Base, s.getBase(i));
      EXPECT_EQ(b.Ptr2Smpl + 1, static_cast<std::uint32_t>(s.getPtr2Smpl(i)));
      const int column = static_cast<int>(std::string("ACGT").find(s.getBase(i)));
      const std::uint8_t probs[4] = {b.prob_A, b.prob_C, b.prob_G, b.prob_T};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(probs[k], k == column ? s.getQV(i) : 0) << "column " << k;
    }
  };
  check("columns.scf", 0);
  s.ReplaceBase2Gap(13);
  check("columns_gap.scf", 13);
  s.setPtr2Smpl(30, s.NoOfSamples() + 1);
  const std::string refused = (testdata::ScratchDir("import_scf") / "refused.scf").string();
  std::filesystem::remove(refused);
  EXPECT_THROW(s.ExportToSCF(refused, false), EInvariant);
  EXPECT_FALSE(std::filesystem::exists(refused));
}
