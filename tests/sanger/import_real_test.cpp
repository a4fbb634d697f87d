// Real ABIF traces through the importer of both programs, checked against Biopython, and
// their SCF and FASTA exports checked against io_lib.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "abif_builder.h"
#include "import_test_util.h"
#include "sanger/abif_reader.h"
#include "sanger/fasta_obj.h"
#include "sanger/trace_view.h"

using namespace importtest;

namespace {

const std::vector<std::string> kTraces = {
    testdata::kBioDoc + "/Abi/310.ab1.gz",  testdata::kBioDoc + "/Abi/3100.ab1.gz",
    testdata::kBioDoc + "/Abi/3730.ab1.gz", testdata::kBioDoc + "/Abi/A6_1-DB3.ab1.gz",
    testdata::kBioDoc + "/Abi/no_smpl1.ab1.gz", testdata::kBioDoc + "/Abi/nonascii_encoding.ab1.gz",
    testdata::kEmbossAbi,
};

// Position s lies on a strict slope of the letter's channel: peak reassignment may move
// a peak stored there to the nearby top.
bool OnSlope(const TVyreImport& s, int pos, char letter) {
  const int ch = ChannelOfLetter(letter);
  if (ch < 0 || pos < 2 || pos >= s.NoOfSamples()) return false;
  const int a = ChannelHeight(s.getSample(pos - 1), ch), b = ChannelHeight(s.getSample(pos), ch),
            c = ChannelHeight(s.getSample(pos + 1), ch);
  return (a < b && b < c) || (a > b && b > c);
}

int CountFixed(const TRamLog& log) {
  int n = 0;
  for (const std::string& l : log.Lines()) n += l.find("Fixed") != std::string::npos;
  return n;
}

// A copy of the packaged trace under its own name in a scratch folder.
std::string Scratch(const std::string& packaged, const std::string& folder) {
  const auto dir = testdata::ScratchDir(folder);
  std::string name = std::filesystem::path(packaged).filename().string();
  if (name.size() > 3 && name.substr(name.size() - 3) == ".gz") name.resize(name.size() - 3);
  const auto to = dir / name;
  std::filesystem::copy_file(testdata::RealFile(packaged), to);
  return to.string();
}

}  // namespace

TEST(ImportRealFiles, AgreeWithBiopythonInBothPrograms) {
  for (const std::string& packaged : kTraces) {
    const std::string path = testdata::RealFile(packaged);
    auto bio = Biopython(path);
    const std::string pbas = bio["PBAS1"];
    const std::vector<int> ploc = Numbers(bio["PLOC1"]);
    const std::vector<int> pcon = Numbers(bio["PCON1"]);
    bool fileHasQvs = false;  // a file without QVs may still hold a tag of zeros
    for (int q : pcon) fileHasQvs = fileHasQvs || q > 1;
    for (const auto& [name, profile] : kProfiles) {
      SCOPED_TRACE(packaged + " " + name);
      Imported im = Import(path, profile);
      ASSERT_TRUE(im.ok) << im.log->Text();
      TVyreImport& s = *im.sample;
      ASSERT_EQ(s.NoOfBases(), static_cast<int>(pbas.size()));
      ASSERT_EQ(ploc.size(), pbas.size());
      const int fixedByReader = CountFixed(*im.log);
      int unexplained = 0;
      for (int i = 1; i <= s.NoOfBases(); ++i) {
        const char file = pbas[static_cast<size_t>(i) - 1];
        // Only N bases may be re-called.
        if (file != 'N') {
          EXPECT_EQ(s.getBase(i), file) << "base " << i;
        }
        const int stored = ploc[static_cast<size_t>(i) - 1] + 1;
        const int peak = s.getPtr2Smpl(i);
        if (peak != stored && !OnSlope(s, stored, file)) ++unexplained;
        EXPECT_LE(std::abs(peak - stored), 5) << "base " << i;
      }
      EXPECT_LE(unexplained, fixedByReader) << "peaks moved without a reason";
      EXPECT_EQ(s.NoOfSamples(), static_cast<int>(Numbers(bio["DATA9"]).size()));
      EXPECT_TRUE(s.QVExist());
      const bool computed = !fileHasQvs || profile.RecomputeQVs;
      EXPECT_EQ(s.QvComputedInternally(), computed);
      for (int i = 1; i <= s.NoOfBases() && !computed; ++i)
        ASSERT_EQ(s.getQV(i), std::min(pcon[static_cast<size_t>(i) - 1], 100)) << "base " << i;
      EXPECT_EQ(s.OrigLength, s.NoOfBases());
      EXPECT_GE(s.NoOfGoodBases(), 1);
    }
  }
}

TEST(ImportRealFiles, NonTracesAreRefusedWithTheirMessages) {
  const struct {
    std::string file, message;
  } cases[] = {
      {testdata::kBioDoc + "/Abi/empty.ab1.gz", "than 10 bases!"},
      {testdata::kBioDoc + "/Abi/fake.ab1", "The size of this ABI file is invalid!"},
      {testdata::kBioDoc + "/Abi/test.fsa.gz", "Unsupported file!"},
  };
  for (const auto& c : cases)
    for (const auto& [name, profile] : kProfiles) {
      SCOPED_TRACE(c.file + " " + name);
      Imported im = Import(testdata::RealFile(c.file), profile);
      EXPECT_FALSE(im.ok);
      EXPECT_NE(im.log->Text().find(c.message), std::string::npos) << im.log->Text();
    }
}

TEST(ImportRealFiles, TraceWithoutFileQvsGetsComputedOnes) {
  for (const auto& [name, profile] : kProfiles) {
    SCOPED_TRACE(name);
    Imported im = Import(testdata::RealFile(testdata::kBioDoc + "/Abi/310.ab1.gz"), profile);
    ASSERT_TRUE(im.ok);
    EXPECT_TRUE(im.sample->QvComputedInternally());
    int good = 0;
    for (int i = 1; i <= im.sample->NoOfBases(); ++i) good += im.sample->getQV(i) >= 20;
    EXPECT_GE(good, 100);  // an old, weak read: about 120 of its 868 bases reach 20
    EXPECT_LT(im.sample->NoOfGoodBases(), im.sample->NoOfBases());
  }
}

// Not a check of quality: prints how the computed QVs follow the instrument's.
TEST(ImportRealFiles, ComputedQvsAgainstFileQvs) {
  for (const char* file : {"3730.ab1.gz", "3100.ab1.gz", "A6_1-DB3.ab1.gz"}) {
    const std::string path = testdata::RealFile(testdata::kBioDoc + "/Abi/" + file);
    Imported viewer = Import(path, ViewerImportProfile()), console = Import(path, ConsoleImportProfile());
    ASSERT_TRUE(viewer.ok && console.ok);
    const int n = viewer.sample->NoOfBases();
    ASSERT_EQ(n, console.sample->NoOfBases());
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
      const double x = viewer.sample->getQV(i), y = console.sample->getQV(i);
      sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
    }
    const double cov = sxy - sx * sy / n, vx = sxx - sx * sx / n, vy = syy - sy * sy / n;
    const double r = cov / std::sqrt(vx * vy);
    std::cout << "QVs " << file << ": bases " << n << ", Pearson r " << r << ", mean computed - file "
              << (sx - sy) / n << " (computed mean " << sx / n << ", file mean " << sy / n << ")\n";
    EXPECT_TRUE(std::isfinite(r));
  }
}

TEST(ImportRealFiles, ScfExportMatchesIoLibConversion) {
  for (const std::string& packaged : kTraces) {
    SCOPED_TRACE(packaged);
    const std::string ab1 = Scratch(packaged, "scf_export");
    Imported im = Import(ab1, ViewerImportProfile());
    ASSERT_TRUE(im.ok) << im.log->Text();
    TVyreImport& s = *im.sample;
    const std::string ours = s.ExportToSCF(false);
    ASSERT_FALSE(ours.empty());
    const std::string theirs = ab1 + ".iolib.scf";
    testdata::RunCommand("convert_trace -in_format abi -out_format scf < '" + ab1 + "' > '" + theirs + "'");

    const std::vector<ScfBase> a = ScfDumpBases(ours), b = ScfDumpBases(theirs);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(ExtractSeq(ours), s.Bases());
    int moved = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      // io_lib writes an N as "-"; ours may have been re-called.
      if (b[i].letter != 'N' && b[i].letter != '-') {
        EXPECT_EQ(a[i].letter, b[i].letter) << "base " << i;
      }
      // Same stored index, unless reassignment moved the peak off a slope to its top.
      if (a[i].peak != b[i].peak) {
        ++moved;
        EXPECT_TRUE(OnSlope(s, b[i].peak + 1, b[i].letter)) << "base " << i;
        EXPECT_LE(std::abs(a[i].peak - b[i].peak), 5) << "base " << i;
      }
    }
    EXPECT_LT(moved, static_cast<int>(a.size()) / 2);

    // Cut to the good bases: io_lib reads exactly the clean range, peaks rising.
    const std::string clean = ab1 + ".clean.scf";
    ASSERT_TRUE(s.ExportToSCF(clean, true));
    EXPECT_EQ(ExtractSeq(clean), s.GoodBasesNoVector());
    const std::vector<ScfBase> c = ScfDumpBases(clean);
    for (size_t i = 1; i < c.size(); ++i) EXPECT_LT(c[i - 1].peak, c[i].peak);
  }
}

TEST(ImportRealFiles, FastaExportWholeAndClean) {
  const std::string ab1 = Scratch(testdata::kBioDoc + "/Abi/3730.ab1.gz", "fasta_export");
  Imported im = Import(ab1, ViewerImportProfile());
  ASSERT_TRUE(im.ok);
  TVyreImport& s = *im.sample;
  for (bool clean : {false, true}) {
    SCOPED_TRACE(clean);
    const std::string out = ab1 + (clean ? ".clean.fasta" : ".fasta");
    int left = 0;
    s.ExportAsFASTA(out, clean, left);
    const std::string expected = clean ? s.GoodBasesNoVector() : s.Bases();
    EXPECT_EQ(left, static_cast<int>(expected.size()));
    const std::string bio = testdata::RunCommand(
        testdata::kPython + " -c \"import sys; from Bio import SeqIO; r = SeqIO.read(sys.argv[1], 'fasta'); "
                            "print(r.id); print(r.seq)\" '" + out + "'");
    EXPECT_EQ(bio, "3730\n" + expected + "\n");
  }
  EXPECT_LT(s.GoodBasesNoVector().size(), s.Bases().size());
}

namespace {
// Everything an import leaves in the sample: cells byte for byte, trace records, counts.
std::string SampleBytes(const TVyreImport& s) {
  std::string out = std::to_string(s.NoOfBases()) + "/" + std::to_string(s.NoOfSamples()) + "\n";
  const auto cells = s.Cells();
  out.append(reinterpret_cast<const char*>(cells.data()), cells.size_bytes());
  const std::vector<RSample> records = s.Trace().Records();
  out.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(RSample));
  return out;
}
}  // namespace

// The importer leaves the channels in the file's bytes and decodes them straight into the
// trace; the reader's own decoded channels given to AssignAbi must give the same sample:
// the real traces, and a built one whose channels differ in length.
TEST(ImportRealFiles, ChannelsLeftInTheFileGiveWhatDecodedChannelsGive) {
  std::vector<std::string> paths;
  for (const std::string& packaged : kTraces) paths.push_back(testdata::RealFile(packaged));
  abif_test::TAbifBuilder uneven = abif_test::SmallTrace(30, 400);
  uneven.Remove("DATA", 10);
  uneven.Shorts("DATA", 10, std::vector<std::uint16_t>(357, 40));
  paths.push_back((testdata::ScratchDir("import_uneven") / "uneven.ab1").string());
  std::ofstream(paths.back(), std::ios::binary) << uneven.Build();
  for (const std::string& path : paths)
    for (const auto& [name, profile] : kProfiles) {
      SCOPED_TRACE(path + " " + name);
      const Imported fromFile = Import(path, profile);
      ASSERT_TRUE(fromFile.ok) << fromFile.log->RawText();

      const std::string bytes = testdata::ReadAll(path);
      TRamLog readerLog, sampleLog;
      TAbiObj abi(readerLog);
      ASSERT_TRUE(abi.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, path));
      ASSERT_EQ(abi.PointsInFile(1), nullptr);
      TVyreImport decoded(&sampleLog, profile);
      ASSERT_TRUE(decoded.AssignAbi(abi, true)) << sampleLog.RawText();
      EXPECT_TRUE(SampleBytes(*fromFile.sample) == SampleBytes(decoded));
      EXPECT_EQ(fromFile.sample->Bases(), decoded.Bases());
    }
}

// Damaged copies (cut short, bytes of the directory changed) import alike both ways, or
// are refused alike: the channels left in the file are read within their checked extents.
TEST(ImportRealFiles, DamagedCopiesImportAlikeFromTheFileAndFromDecodedChannels) {
  std::mt19937 rng(24);
  const std::string whole = testdata::ReadAll(testdata::RealFile(kTraces[2]));  // the 3730 trace
  const std::uint32_t dirAt = (std::uint8_t(whole[26]) << 24) | (std::uint8_t(whole[27]) << 16) |
                              (std::uint8_t(whole[28]) << 8) | std::uint8_t(whole[29]);
  const std::string path = (testdata::ScratchDir("import_damaged") / "damaged.ab1").string();
  for (int round = 0; round < 120; ++round) {
    std::string copy = whole;
    if (round % 3 == 0) {
      copy.resize(rng() % whole.size());
    } else {
      for (int c = 1 + static_cast<int>(rng() % 4); c > 0; --c)
        copy[dirAt + rng() % (copy.size() - dirAt)] = static_cast<char>(rng() % 3 == 0 ? 0xFF : rng());
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << copy;
    SCOPED_TRACE("round " + std::to_string(round));
    const Imported fromFile = Import(path, ViewerImportProfile());
    TRamLog readerLog, sampleLog;
    TAbiObj abi(readerLog);
    const bool loaded = abi.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size()}, path);
    TVyreImport decoded(&sampleLog, ViewerImportProfile());
    const bool ok = loaded && decoded.AssignAbi(abi, true);
    ASSERT_EQ(fromFile.ok, ok) << fromFile.log->RawText();
    if (ok) {
      ASSERT_TRUE(SampleBytes(*fromFile.sample) == SampleBytes(decoded));
    }
  }
}

// A file refused after its trace was sized (more bases than samples) leaves zero heights,
// not those of the file the sample held before.
TEST(ImportRealFiles, RefusedFileLeavesNoHeightsOfTheFileBefore) {
  const auto dir = testdata::ScratchDir("import_refused");
  const std::string crowded = (dir / "crowded.ab1").string();
  std::ofstream(crowded, std::ios::binary) << abif_test::SmallTrace(20, 12).Build();
  TRamLog log;
  TVyreImport sample(&log, ViewerImportProfile());
  ASSERT_TRUE(sample.ImportChromatogram(testdata::RealFile(kTraces[2])));
  EXPECT_FALSE(sample.ImportChromatogram(crowded));
  EXPECT_NE(log.Text().find("more bases (20) than trace samples (12)"), std::string::npos) << log.Text();
  ASSERT_EQ(sample.NoOfSamples(), 12);
  for (const RTracePoint& p : sample.Trace()) ASSERT_EQ(HighestHeight(p), 0);
}
