// The sample class of the own sample file: real traces through the file and back, older
// files taken over with their log, refused files leaving the sample untouched.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "kestro/assertion.h"
#include "kestro/file_error.h"
#include "sanger/vyre_stream.h"
#include "scf_fixture.h"
#include "vyre_file_builder.h"

namespace {

using namespace vyrefile;

// Exercises the sample class on top of the file format: a sample is imported or filled from bytes,
// written out, read into a second object and compared. Byte equality of the second writing is the
// strictest check, since it covers the stored fields at once. The tests also look at what loading
// adds to the plain record: older logs are appended, derived colours are set up, and inconsistent
// ranges and links are repaired with a log line. Refused files and failed saves must leave the
// sample and the folder as they were.
bool LogHas(const TRamLog& log, const std::string& tag, const std::string& text) {
  for (const auto& line : log.Lines())
    if (line.rfind(tag, 0) == 0 && line.find(text) != std::string::npos) return true;
  return false;
}

std::string Written(TVyreStream& s) {
  TKestroMemStream m;
  s.WriteToStream(&m);
  return m.Bytes();
}

bool ReadBytes(TVyreStream& s, const std::string& bytes) {
  TKestroMemStream m;
  m.PushData(bytes);
  return s.ReadFromStream(&m);
}

// Gives each trace twice, as the ABI file and as an SCF conversion written into dir, so both
// import paths are covered.
std::vector<std::string> RealTraces(const std::filesystem::path& dir) {
  std::vector<std::string> files;
  for (const auto& abi : scftest::RealAbiFiles()) {
    files.push_back(testdata::RealFile(abi));
    files.push_back(scftest::ConvertToScf(abi, dir));
  }
  return files;
}

TEST(VyreStream, RealTracesRoundTripByteIdentical) {
  const auto dir = testdata::ScratchDir("vyre_stream_real");
  for (const std::string& path : RealTraces(dir)) {
    TRamLog log;
    TVyreStream s(&log);
    // A failed import is recorded and the loop goes on, so one bad trace does not hide the results
    // for the others.
    if (!s.ImportChromatogram(path)) {
      ADD_FAILURE() << path << "\n" << log.RawText();
      continue;
    }
    // Cell colours are part of the stored record, so they are computed before saving.
    s.ComputeColors();
    // The whole file name is kept in front of ".vyr", so an ABI file and its SCF conversion do not
    // overwrite each other.
    const std::string file = (dir / (std::filesystem::path(path).filename().string() + ".vyr")).string();
    s.SaveToFile(file);
    const std::string bytes = testdata::ReadAll(file);
    EXPECT_EQ(bytes, Written(s));

    TRamLog log2;
    TVyreStream back(&log2);
    ASSERT_TRUE(back.LoadFromFile(file)) << log2.RawText();
    EXPECT_EQ(log2.Count(), 0) << log2.RawText();
    // After loading, the sample is named after the file it was read from; the name it had when
    // saved survives as StoredFileName.
    EXPECT_EQ(back.FileName(), file);
    EXPECT_EQ(back.StoredFileName, s.FileName());
    EXPECT_EQ(back.Comment(), s.Comment());
    EXPECT_EQ(back.Bases(), s.Bases()) << path;
    EXPECT_EQ(back.GoodBases(), s.GoodBases()) << path;
    EXPECT_EQ(back.NoOfSamples(), s.NoOfSamples());
    EXPECT_EQ(back.ParentType(), s.ParentType());
    EXPECT_EQ(back.AutoContigColor(), s.AutoContigColor());
    EXPECT_EQ(back.ColorESolvedGray(), s.ColorESolvedGray());
    EXPECT_EQ(Bytes5(back.ToVyreData()), Bytes5(s.ToVyreData())) << path;
    EXPECT_EQ(Written(back), bytes) << path;
  }
}

TEST(VyreStream, OlderFileTakenOverWithItsLog) {
  for (TVyreVersion v : {TVyreVersion::v3_00_21, TVyreVersion::v4_00_00, TVyreVersion::v4_00_01}) {
    ROldFile f;
    f.Version = v;
    f.Disk.BasesNr = 8;
    f.Disk.NoOfSamples = 90;
    f.Disk.GoodQVStart = 2;
    f.Disk.GoodQVEnd = 6;
    f.Disk.ParentObject = bfSCF;
    f.Disk.ColorBkg = 0x00FA0505;  // blue 250, green 5, red 5
    f.Disk.ColorESolvedB = 4122085;
    f.Disk.ContigClass = 'A';
    f.Strings[0] = "old.scf";
    f.Strings[5] = "#3#first stored\r\n#5#second stored";
    f.Cells = OldCells(v, 8);
    f.Trace = Trace(90);
    TRamLog log;
    log.AddInfo("before");
    TVyreStream s(&log);
    // Any non-null address will do here, since the test only wants to see the pointer reset to
    // null. It is no real detector, so the test relies on loading not calling through it.
    s.Vectors.Detector = reinterpret_cast<TVectorDetectorBase*>(&log);
    ASSERT_TRUE(ReadBytes(s, f.Build())) << log.RawText();
    const std::string name(VyreVersionText(v));
    // The stored log is split into its lines and added behind what the caller's log already held,
    // with the tags kept.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#3#before", "#3#first stored", "#5#second stored"})) << name;
    EXPECT_EQ(s.StoredFileName, "old.scf");
    EXPECT_EQ(s.ParentType(), bfSCF);
    EXPECT_EQ(s.NoOfBases(), 8);
    // Cells 1 to 8 take SomeCell(1) to SomeCell(8), which gives C, G, T, N, -, A, C, G. The good
    // range 2 to 6 is then "GTN-A".
    EXPECT_EQ(s.Bases(), "CGTN-ACG");
    EXPECT_EQ(s.GoodQVStart(), 2) << name;
    EXPECT_EQ(s.LastGoodBase(), 6) << name;
    EXPECT_EQ(s.GoodBases(), "GTN-A");
    EXPECT_EQ(s.NoOfSamples(), 90);
    EXPECT_EQ(s.getSample(90).HeightA, 90);
    EXPECT_EQ(s.getSample(8).Ptr2Base, 8);
    EXPECT_EQ(s.getSample(90).Ptr2Base, 0);  // no base 90: the link is cleared
    EXPECT_EQ(s.ContigClass, 'A');
    EXPECT_EQ(s.AutoContigColor(), 0x00FF0000u) << name;  // derived through the colour setter
    EXPECT_EQ(s.Vectors.Detector, nullptr);
    EXPECT_EQ(s.getSnpOrig(3), v == TVyreVersion::v3_00_21 ? '\0' : 'T') << name;
    // Index 3 stores SnpOrig 'T' but mutation code 0. Version 4.00.00 has no mutation byte and
    // derives a difference from the 'T', while 4.00.01 takes the stored 0.
    EXPECT_EQ(s.CellIsMutDiff(3), v == TVyreVersion::v4_00_00) << name;
  }
}

// Files of every version from a separate writer that packs the layouts field by field.
TEST(VyreStream, FilesOfAnIndependentWriter) {
  const auto dir = testdata::ScratchDir("vyre_stream_seeds");
  // Needs bash and the script in the source tree. Because the script does not use the encoders
  // under test, an error shared by reader and writer would show here.
  testdata::RunCommand(std::string("bash '") + PROJECT_SOURCE_DIR + "/fuzz/ownfmt_fuzz_seeds.sh' '" + dir.string() + "'");
  const struct {
    std::string file;
    std::string bases, good;
    int samples;
    char snp3;
    TCtgMutation mut3, mut5;
    size_t logLines;
  } cases[] = {
      {"seed_v5.vyr", "CGTNACGTAA", "GTNACGTAA", 60, 'T', mtNone, mtIndel, 0},
      {"seed_v5_notrace.vyr", "CGT", "GT", 0, 'T', mtNone, mtNone, 0},
      {"seed_v3.vyr", "CGTNACGTAA", "GTNACGTA", 40, 0, mtNone, mtNone, 2},
      {"seed_v400.vyr", "CGTNAC", "GTNA", 20, 'T', mtDifference, mtNone, 2},
      {"seed_v401.vyr", "CGTNACGTAA", "GTNACGTA", 0, 'T', mtNone, mtIndel, 2},
  };
  for (const auto& c : cases) {
    TRamLog log;
    TVyreStream s(&log);
    ASSERT_TRUE(s.LoadFromFile((dir / c.file).string())) << c.file << "\n" << log.RawText();
    EXPECT_EQ(static_cast<size_t>(log.Count()), c.logLines) << c.file << "\n" << log.RawText();
    EXPECT_EQ(s.Bases(), c.bases) << c.file;
    EXPECT_EQ(s.GoodBases(), c.good) << c.file;
    EXPECT_EQ(s.NoOfSamples(), c.samples) << c.file;
    // Without a trace there is no last position to look at.
    if (c.samples) {
      EXPECT_EQ(s.getSample(c.samples).HeightT, 4 * c.samples) << c.file;
    }
    EXPECT_EQ(s.getSnpOrig(3), c.snp3) << c.file;
    EXPECT_EQ(s.Cell(3).CtgMutation, c.mut3) << c.file;
    EXPECT_EQ(s.Cell(2).Ptr2Smpl, 10) << c.file;
    // One seed has three bases, so cells 4 and 5 exist only in the longer ones.
    if (s.NoOfBases() >= 5) {
      EXPECT_EQ(s.Cell(5).CtgMutation, c.mut5) << c.file;
      EXPECT_EQ(s.getQV(4), 24) << c.file;
      EXPECT_TRUE(s.getBookmark(4)) << c.file;
    }
    EXPECT_EQ(s.ColorBkg(), 16250871u) << c.file;
  }
}

// Comments go through the header rules only when they are no one-line header yet, so a
// sample's comment comes back as it was written.
TEST(VyreStream, CommentsComeBackAsWritten) {
  // An empty comment becomes "> ", and "  a\r\nb  " is trimmed, with CR and LF each turned into a
  // space. Spaces at the end of an existing one-line header stay.
  const struct {
    std::string stored, read;
  } cases[] = {
      {"> ", "> "}, {">x ", ">x "}, {"", "> "}, {"  a\r\nb  ", "> a  b"}, {">a\rb", ">a b"},
  };
  for (const auto& c : cases) {
    RVyreData d = RichData(3, 0);
    d.Comment = c.stored;
    TRamLog log;
    TVyreStream s(&log);
    ASSERT_TRUE(ReadBytes(s, Bytes5(d)));
    EXPECT_EQ(s.Comment(), c.read) << c.stored;
    // A second trip starts from the converted comment and must not change it further.
    TVyreStream again(&log);
    ASSERT_TRUE(ReadBytes(again, Written(s)));
    EXPECT_EQ(again.Comment(), c.read) << c.stored;
  }
}

TEST(VyreStream, DamagedGoodRangeIsRepairedWithAWarning) {
  const struct {
    std::vector<int> trimmed;  // 1-based cells marked trimmed in a file of 6 bases
    std::string good;
  } cases[] = {
      {{1, 3, 6}, "TN-A"},          // a gap inside the range
      {{1, 2, 3, 4, 5}, "GTN-AC"},  // only the last base good
  };
  for (const auto& c : cases) {
    RVyreData d = RichData(6, 0);
    // RichData trims some cells itself, so its marks are removed before those of the case are set.
    for (RCell5& cell : d.Cells) cell.Trimmed = false;
    for (int i : c.trimmed) d.Cells[i].Trimmed = true;
    TRamLog log;
    TVyreStream s(&log);
    // With 1, 3 and 6 trimmed, the range runs from the first to the last good cell, 2 to 5, and
    // takes in the trimmed cell 3. With only cell 6 good, the whole sample becomes the range.
    ASSERT_TRUE(ReadBytes(s, Bytes5(d)));
    EXPECT_TRUE(LogHas(log, "#5#", "good-quality range")) << log.RawText();
    EXPECT_EQ(s.GoodBases(), c.good);
  }
}

// A peak or a position's base that points outside the sample is cleared on loading;
// kept, it sent the edits and QV steps to memory outside the arrays.
TEST(VyreStream, LinksOutsideTheSampleAreCleared) {
  // Valid links are positions up to 400 and bases up to 30, so 401 and 31 are the first values
  // past the end. Peak 84 is the correct one, 12 * 7, and leaves the base link as the single
  // fault.
  const struct {
    int peak7, base100;  // cell 7's peak, position 100's base
  } cases[] = {{-5, 0}, {INT32_MAX, 0}, {401, 0}, {84, INT32_MAX}, {84, -3}, {84, 31}};
  for (const auto& c : cases) {
    RVyreData d = RichData(30, 400);
    // Clears RichData's own links so that the sample holds just the pairs made below, base i at
    // position 12 * i.
    for (RSample& t : d.Trace) t.Ptr2Base = 0;
    for (int i = 1; i <= 30; ++i) {
      d.Cells[i].Ptr2Smpl = 12 * i;
      d.Trace[static_cast<size_t>(12 * i)].Ptr2Base = i;
    }
    d.Cells[7].Ptr2Smpl = c.peak7;
    d.Trace[100].Ptr2Base = c.base100;
    TRamLog log;
    // The clearing is reported under #1#, a level below the warnings, so the log is set to keep
    // verbose lines.
    log.SetVerbosity(lvVerbose);
    TVyreStream s(&log);
    ASSERT_TRUE(ReadBytes(s, Bytes5(d))) << log.RawText();
    const std::string what = std::to_string(c.peak7) + "/" + std::to_string(c.base100);
    EXPECT_TRUE(LogHas(log, "#1#", "pointed outside the sample")) << what << log.RawText();
    // A valid peak must survive; only one outside the sample is set to 0.
    EXPECT_EQ(s.Cell(7).Ptr2Smpl, c.peak7 == 84 ? 84 : 0) << what;
    EXPECT_EQ(s.getSample(100).Ptr2Base, 0) << what;
    // These edits follow the links between cells and trace. Two inserted bases make 30 into 32,
    // and reversing leaves the count alone.
    s.InsertBase('A', 20, 8);
    s.AppendBaseAtBeg('C', 20);
    s.Reverse();
    EXPECT_EQ(s.NoOfBases(), 32) << what;
  }
}

TEST(VyreStream, RefusedFileLeavesTheSampleAsItWas) {
  TRamLog log;
  TVyreStream s(&log);
  ASSERT_TRUE(ReadBytes(s, Bytes5(RichData(5, 10))));
  const std::string before = Written(s);
  std::string damaged = Bytes5(RichData(9, 30));
  // Just the last byte is missing, so nearly the whole file parses before the refusal. A reader
  // that filled the sample as it went along would already have changed it.
  damaged.resize(damaged.size() - 1);
  EXPECT_FALSE(ReadBytes(s, damaged));
  EXPECT_TRUE(LogHas(log, "#6#", "Damaged sample file: ")) << log.RawText();
  EXPECT_EQ(Written(s), before);

  const auto dir = testdata::ScratchDir("vyre_stream_missing");
  // A missing file is reported by a false return and a log line naming it, not by an exception.
  EXPECT_FALSE(s.LoadFromFile((dir / "none.vyr").string()));
  EXPECT_TRUE(LogHas(log, "#6#", "none.vyr")) << log.RawText();
}

TEST(VyreStream, CallerErrorsAndSaving) {
  TRamLog log;
  TVyreStream s(&log);
  EXPECT_THROW(s.WriteToStream(nullptr), EAssertionFailed);
  TKestroMemStream m;
  EXPECT_THROW(s.WriteToStream(&m), std::out_of_range);  // no cells

  ASSERT_TRUE(ReadBytes(s, Bytes5(RichData(5, 10))));
  const auto dir = testdata::ScratchDir("vyre_stream_save");
  EXPECT_THROW(s.Save(), EFileError);  // read from a stream: no file of its own
  EXPECT_THROW(s.SaveToFolder(dir.string()), EFileError);
  // The folder part of the name is ignored by SaveToFolder, which uses the short name inside the
  // given folder.
  s.SetFileName("/elsewhere/sample.vyr");
  s.SaveToFolder(dir.string());
  EXPECT_EQ(testdata::ReadAll((dir / s.ShortName()).string()), Written(s));
  EXPECT_THROW(s.SaveToFile((dir / "no such folder" / "x.vyr").string()), EFileError);
  // The one entry is the sample saved above; the failed save must not have added anything.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
}

// A name stored inside a file never decides where a write goes: Save writes to the file
// the sample came from, and the stored name is written back as it was.
TEST(VyreStream, StoredFileNameIsOnlyText) {
  const auto dir = testdata::ScratchDir("vyre_stream_stored_name");
  // Two levels deep, so that a stored "../../x.vyr" or "b/../../y.vyr", if followed from the
  // file's folder, would land inside dir and be counted below.
  std::filesystem::create_directories(dir / "a" / "b");
  for (const std::string stored : {"../../x.vyr", "/tmp/x_stored_name.vyr", "b/../../y.vyr", ".."}) {
    RVyreData d = RichData(5, 10);
    d.FileName = stored;
    const std::string file = (dir / "a" / "b" / "in.vyr").string();
    {
      // The inner block closes the stream, so the bytes are on disk before the file is loaded.
      std::ofstream out(file, std::ios::binary);
      out << Bytes5(d);
    }
    TRamLog log;
    TVyreStream s(&log);
    ASSERT_TRUE(s.LoadFromFile(file)) << log.RawText();
    EXPECT_EQ(s.FileName(), file);
    EXPECT_EQ(s.StoredFileName, stored);
    // Changes a base, so the file read back proves that Save really wrote to it: cell 1 was 'G'
    // before.
    s.setBase(1, 'T');
    s.Save();
    EXPECT_EQ(testdata::ReadAll(file), Written(s)) << stored;
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir), {}), 3) << stored;  // a, b, in.vyr
    EXPECT_FALSE(std::filesystem::exists("/tmp/x_stored_name.vyr"));
    TVyreStream back(&log);
    ASSERT_TRUE(back.LoadFromFile(file));
    EXPECT_EQ(back.StoredFileName, stored);
    EXPECT_EQ(back.getBase(1), 'T');
  }
}

}  // namespace
