// The universal importer: a mixed folder of real and made files through both programs'
// profiles and every build type, the record limit, failures kept inside one file, and
// who owns the samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "kestro/assertion.h"
#include "sanger/multi_fasta.h"
#include "sanger/universal_importer.h"
#include "sanger/vector_detector.h"
#include "sanger/vyre_stream.h"
#include "scf_fixture.h"
#include "seq_test_util.h"
#include "test_data.h"

namespace {

namespace fs = std::filesystem;
using seqtest::Contains;

// A sample with a log of its own, as the console's sample class has.
struct OwnLog {
  TRamLog log;
};
// The log sits in a base listed before TVyreStream, so it is constructed before its address is
// passed on and destroyed after the stream. As a member of this class it would come to life too
// late.
class OwnLogSample : private OwnLog, public TVyreStream {
public:
  OwnLogSample() : TVyreStream(&log, ConsoleImportProfile()) {}
};

std::unique_ptr<TVyreObj> NewOwnLogSample(TRamLog&) { return std::make_unique<OwnLogSample>(); }

struct Program {
  const char* name;
  RImporterProfile profile;
};
std::vector<Program> Programs() {
  return {{"viewer", ViewerImporterProfile()}, {"console", ConsoleImporterProfile(NewOwnLogSample)}};
}

// An importer as each program makes it: the viewer lends its window's log.
struct Rig {
  // Declared before imp and so destroyed after it, because the viewer's importer is given this
  // log's address.
  TRamLog windowLog;
  std::unique_ptr<TUniversalImporter> imp;
  explicit Rig(const RImporterProfile& p, TBuildType build = btAll) {
    windowLog.SetVerbosity(lvVerbose);
    // The pairing is strict: a console profile must come with no log and a viewer profile with
    // one, or the constructor throws std::invalid_argument.
    imp = std::make_unique<TUniversalImporter>(p.Console() ? nullptr : &windowLog, p);
    imp->BuildVyres = build;
  }
  TUniversalImporter* operator->() { return imp.get(); }
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Records are numbered from 0 and hold 24 bases each (8 letters three times), so Fasta(3) ends
// with ">read 2".
std::string Fasta(int records) {
  std::string out;
  for (int i = 0; i < records; ++i) out += ">read " + std::to_string(i) + "\n" + Repeat("ACGTTGCA", 3) + "\n";
  return out;
}

// The log lines added since `from`.
std::vector<std::string> LinesFrom(const TRamLog& log, size_t from) {
  const auto& l = log.Lines();
  // Clamped because a start beyond the log's present length would form an iterator past the end;
  // the result is then empty.
  return {l.begin() + static_cast<std::ptrdiff_t>(std::min(from, l.size())), l.end()};
}
// The tag must open the line, since rfind from position 0 can match nowhere else, while text may
// stand anywhere in it. Empty text matches each tagged line, so the tag alone decides.
bool HasLine(const std::vector<std::string>& lines, const std::string& tag, const std::string& text) {
  for (const auto& line : lines)
    if (line.rfind(tag, 0) == 0 && Contains(line, text)) return true;
  return false;
}

struct MixedFile {
  const char* name;
  // What AppendSamples returns: 1 for an imported file, -1 for a failed one. A third value, 0 for
  // a file over the record limit, does not occur in this table.
  int result;
  int items;  // records in the file
  bool chroma;
  const char* logText;  // expected in an error line, when the import fails
};

// The items of the good files add up to 14, two of them chromatograms. So btAll ends with 14
// samples, btNone with 14 records, and btOnlyChroma with 2 samples and 12 records. gone.fasta is
// listed here but not written to the folder.
const MixedFile kMixed[] = {
    {"310.ab1", 1, 1, true, ""},
    {"3730.scf", 1, 1, true, ""},
    {"one.fasta", 1, 1, false, ""},
    {"three.fas", 1, 3, false, ""},
    {"plain.seq", 1, 1, false, ""},
    {"plain.txt", 1, 1, false, ""},
    {"cor6_6.gb", 1, 6, false, ""},
    {"notes.xyz", -1, 0, false, "    Unsupported file!  "},
    {"fake.ab1", -1, 0, false, ""},
    {"broken.scf", -1, 0, false, ""},
    {"gone.fasta", -1, 0, false, "    File does not exist: "},
};

fs::path MixedFolder() {
  // Built on the first call and shared by later tests in the same process, so tests may read the
  // folder but must not change its files.
  static const fs::path dir = [] {
    const fs::path d = testdata::ScratchDir("importer_mixed");
    fs::copy_file(testdata::RealFile(testdata::kBioDoc + "/Abi/310.ab1.gz"), d / "310.ab1");
    fs::rename(scftest::ConvertToScf(testdata::kBioDoc + "/Abi/3730.ab1.gz", d), d / "3730.scf");
    WriteText(d / "one.fasta", ">first read\n" + Repeat("ACGT", 10) + "\n");
    WriteText(d / "three.fas", Fasta(3));
    WriteText(d / "plain.seq", Repeat("GATTACA", 5) + "\n");
    WriteText(d / "plain.txt", Repeat("CCGGAATT", 4) + "\n");
    WriteText(d / "cor6_6.gb", testdata::ReadAll(testdata::RealFile(testdata::kBioDoc + "/GenBank/cor6_6.gb.gz")));
    WriteText(d / "notes.xyz", "ACGT\n");
    fs::copy_file(testdata::RealFile(testdata::kBioDoc + "/Abi/fake.ab1"), d / "fake.ab1");
    // The length 8 is given because the literal holds zero bytes; without it the string would end
    // after ".scf". With "junk" the file has 12 bytes, far fewer than the 128 of an SCF header.
    WriteText(d / "broken.scf", std::string(".scf\0\0\0\x05", 8) + "junk");
    return d;
  }();
  return dir;
}

TEST(UniversalImporter, MixedFolderThroughEveryBuildType) {
  const fs::path dir = MixedFolder();
  for (const Program& prog : Programs()) {
    for (TBuildType build : {btAll, btOnlyChroma, btNone}) {
      SCOPED_TRACE(std::string(prog.name) + " build " + std::to_string(build));
      Rig rig(prog.profile, build);
      int vyres = 0, records = 0;
      for (const MixedFile& f : kMixed) {
        SCOPED_TRACE(f.name);
        const std::string path = (dir / f.name).string();
        // The console's log is emptied at the start of each file, so its new lines begin at 0. The
        // viewer's log keeps growing, and its count before the import marks where this file's
        // lines begin.
        const size_t before = prog.profile.Console() ? 0 : static_cast<size_t>(rig->RamLog().Count());
        EXPECT_EQ(rig->AppendSamples(path, true), f.result);
        const auto lines = LinesFrom(rig->RamLog(), before);
        if (f.result == 1) {
          EXPECT_FALSE(HasLine(lines, "#6#", "")) << rig->RamLog().RawText();
          // The build type decides which list a file's items join: btAll makes samples of them
          // all, btOnlyChroma of chromatograms alone, btNone of none. One of the two running
          // totals then grows by the file's items.
          const bool asSamples = build == btAll || (build == btOnlyChroma && f.chroma);
          (asSamples ? vyres : records) += f.items;
        } else {
          EXPECT_TRUE(HasLine(lines, "#6#", f.logText)) << rig->RamLog().RawText();
          if (*f.logText) { EXPECT_TRUE(HasLine(lines, "#6#", path)); }
        }
        EXPECT_EQ(rig->Vyres(), vyres);
        EXPECT_EQ(rig->Records(), records);
      }
      for (int i = 0; i < rig->Vyres(); ++i) {
        TVyreObj* s = rig->getVyr(i);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->NoOfBases(), kMinSampleBases);
        EXPECT_NE(dynamic_cast<TVyreStream*>(s), nullptr);
        if (prog.profile.Console()) { EXPECT_NE(dynamic_cast<OwnLogSample*>(s), nullptr); }
      }
      for (int i = 0; i < rig->Records(); ++i) {
        const TFastaRec rec = rig->GetRecord(i);
        EXPECT_EQ(rec.Comment.substr(0, 1), ">");
        EXPECT_GE(rec.Bases.size(), 20u);
        EXPECT_EQ(fs::path(rec.ParentName).parent_path(), dir);
      }
    }
  }
}

// A chromatogram kept as a record carries the sample's bases and comment.
TEST(UniversalImporter, ChromatogramAsRecordMatchesTheSample) {
  const std::string path = (MixedFolder() / "310.ab1").string();
  TRamLog log;
  TVyreStream direct(&log, ViewerImportProfile());
  ASSERT_TRUE(direct.ImportChromatogram(path));
  Rig rig(ViewerImporterProfile(), btNone);
  ASSERT_EQ(rig->ImportSamples(path, true), 1);
  ASSERT_EQ(rig->Records(), 1);
  EXPECT_EQ(rig->Vyres(), 0);
  EXPECT_EQ(rig->GetRecord(0).Bases, direct.Bases());
  EXPECT_EQ(rig->GetRecord(0).Comment, direct.Comment());

  rig->UseNameAsComment = true;
  ASSERT_EQ(rig->ImportSamples(path, true), 1);
  EXPECT_EQ(rig->GetRecord(0).Comment, ">310");
}

// The report of one chromatogram kept as a sample shows its bases; an empty importer
// reports no bases instead of failing.
TEST(UniversalImporter, PropertiesOfOneSampleAndOfNothing) {
  const std::string path = (MixedFolder() / "310.ab1").string();
  Rig rig(ViewerImporterProfile(), btOnlyChroma);
  EXPECT_EQ(rig->Properties().find("Number of bases"), std::string::npos);
  ASSERT_EQ(rig->ImportSamples(path, true), 1);
  ASSERT_EQ(rig->Vyres(), 1);
  const std::string props = rig->Properties();
  EXPECT_TRUE(Contains(props, "Number of bases: " + std::to_string(rig->getVyr(0)->Bases().size()))) << props;
}

// Record comments are FASTA headers: kept when they start with ">", "> " put in front
// otherwise (GenBank records have no comment of their own), or made from the file name.
TEST(UniversalImporter, RecordComments) {
  const struct {
    const char* file;
    bool useName;
    const char* comment;
  } cases[] = {
      {"one.fasta", false, ">first read"}, {"plain.seq", false, "> plain"}, {"cor6_6.gb", false, "> "},
      {"one.fasta", true, ">one"},         {"cor6_6.gb", true, ">cor6_6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Rig rig(ViewerImporterProfile(), btOnlyChroma);
    rig->UseNameAsComment = c.useName;
    ASSERT_EQ(rig->ImportSamples((MixedFolder() / c.file).string(), true), 1);
    EXPECT_EQ(rig->GetRecord(0).Comment, c.comment);
  }
}

// The viewer's samples are own-format samples: saved and read back unchanged.
TEST(UniversalImporter, ViewerSamplesSaveInOwnFormat) {
  const fs::path dir = testdata::ScratchDir("importer_own_format");
  Rig rig(ViewerImporterProfile());
  ASSERT_EQ(rig->ImportSamples((MixedFolder() / "3730.scf").string(), true), 1);
  auto* sample = dynamic_cast<TVyreStream*>(rig->getVyr(0));
  ASSERT_NE(sample, nullptr);
  const std::string file = (dir / "3730.vyr").string();
  sample->SaveToFile(file);
  TRamLog log;
  TVyreStream back(&log);
  ASSERT_TRUE(back.LoadFromFile(file)) << log.RawText();
  EXPECT_EQ(back.Bases(), sample->Bases());
  back.SaveToFile((dir / "again.vyr").string());
  EXPECT_EQ(testdata::ReadAll((dir / "again.vyr").string()), testdata::ReadAll(file));
}

// The limit is inclusive: with 400, a file of 400 records passes and one of 401 is dropped whole,
// with result 0 and a "#5#" line instead of the -1 of a failure. It also holds under btOnlyChroma,
// where the records would not become samples. Under btNone it does not apply: 401 records pass a
// limit of 400, and the six of cor6_6.gb pass a limit of 5.
TEST(UniversalImporter, RecordLimit) {
  const fs::path dir = testdata::ScratchDir("importer_limit");
  WriteText(dir / "400.fasta", Fasta(400));
  WriteText(dir / "401.fasta", Fasta(401));
  const std::string gb = testdata::RealFile(testdata::kBioDoc + "/GenBank/cor6_6.gb.gz");
  fs::copy_file(gb, dir / "cor6_6.gb");
  struct Case {
    const char* file;
    TBuildType build;
    int maxim;
    int result, vyres, records;
  } cases[] = {
      {"400.fasta", btAll, 400, 1, 400, 0},     {"400.fasta", btOnlyChroma, 400, 1, 0, 400},
      {"401.fasta", btAll, 400, 0, 0, 0},       {"401.fasta", btOnlyChroma, 400, 0, 0, 0},
      {"401.fasta", btNone, 400, 1, 0, 401},    {"cor6_6.gb", btAll, 5, 0, 0, 0},
      {"cor6_6.gb", btOnlyChroma, 6, 1, 0, 6},  {"cor6_6.gb", btNone, 5, 1, 0, 6},
  };
  for (const Program& prog : Programs()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(prog.name) + " " + c.file + " build " + std::to_string(c.build));
      Rig rig(prog.profile, c.build);
      rig->MaximImport = c.maxim;
      EXPECT_EQ(rig->ImportSamples((dir / c.file).string(), true), c.result);
      EXPECT_EQ(rig->Vyres(), c.vyres);
      EXPECT_EQ(rig->Records(), c.records);
      const std::string warning = "    This file contains more than " + std::to_string(c.maxim) +
                                  " samples. Dropped. Note: You can change this threshold in the Settings window";
      EXPECT_EQ(HasLine(rig->RamLog().Lines(), "#5#", warning), c.result == 0) << rig->RamLog().RawText();
    }
  }
  Rig viewer(ViewerImporterProfile());
  viewer->MaximImport = 0;
  // A limit of 0 breaks a precondition, so the assertion leaves AppendSamples instead of becoming
  // a -1 like a failure inside a file.
  EXPECT_THROW(viewer->AppendSamples((dir / "400.fasta").string(), true), EAssertionFailed);
}

// Whatever goes wrong inside one file stays there: -1, one error line (or the console's
// error box when memory runs out), and nothing of that file kept.
TEST(UniversalImporter, FailureInsideAFileIsContained) {
  const fs::path dir = MixedFolder();
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* text;
  } cases[] = {
      {"exception", [] { throw std::runtime_error("disk gone"); }, "Cannot import this file: disk gone  "},
      {"memory", [] { throw std::bad_alloc(); }, "Not enough resources available to process this file.  "},
  };
  for (const Program& prog : Programs()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(prog.name) + " " + c.name);
      int made = 0;
      RImporterProfile p = prog.profile;
      // Copied before p.NewSample is replaced; calling through p.NewSample inside the lambda would
      // call the lambda itself again.
      const TSampleFactory inner = p.NewSample;
      // Fails when making the second sample of a file, after the first was kept.
      p.NewSample = [&](TRamLog& log) {
        // Call 1 is for 310.ab1, call 2 for the first record of three.fas and call 3 for its
        // second, so the failure comes when one sample of that file already exists.
        if (++made == 3) c.fail();
        return inner(log);
      };
      seqtest::BoxRecorder boxes;
      Rig rig(p, btAll);
      ASSERT_EQ(rig->AppendSamples((dir / "310.ab1").string(), true), 1);
      const std::string path = (dir / "three.fas").string();
      EXPECT_EQ(rig->AppendSamples(path, true), -1);
      EXPECT_EQ(rig->Vyres(), 1);
      EXPECT_NE(rig->getVyr(0), nullptr);
      // Only the console running out of memory shows a box; the other three combinations log an
      // error line with the path after the text.
      const bool boxed = prog.profile.Console() && std::string(c.name) == "memory";
      EXPECT_EQ(HasLine(rig->RamLog().Lines(), "#6#", std::string(c.text) + path), !boxed) << rig->RamLog().RawText();
      ASSERT_EQ(boxes.boxes.size(), boxed ? 1u : 0u);
      if (boxed) { EXPECT_TRUE(Contains(boxes.boxes[0], "Not enough resources")); }
    }
  }
}

TEST(UniversalImporter, SamplesBelongToWhoeverTakesThem) {
  const fs::path dir = MixedFolder();
  for (const Program& prog : Programs()) {
    SCOPED_TRACE(prog.name);
    // The log and the pointers live outside the block below, so they outlast the importer. The log
    // comes first and is thus destroyed last, after the samples that may refer to it.
    TRamLog windowLog;
    std::unique_ptr<TVyreObj> kept;
    std::vector<std::unique_ptr<TVyreObj>> rest;
    std::string keptBases;
    {
      auto imp = std::make_unique<TUniversalImporter>(prog.profile.Console() ? nullptr : &windowLog, prog.profile);
      ASSERT_EQ(imp->AppendSamples((dir / "310.ab1").string(), true), 1);
      ASSERT_EQ(imp->AppendSamples((dir / "three.fas").string(), true), 1);
      ASSERT_EQ(imp->Vyres(), 4);
      kept = imp->TakeVyr(0);
      // Taking or freeing a sample empties its entry without shifting the others, so index 1 is
      // still the first record of three.fas.
      EXPECT_EQ(imp->getVyr(0), nullptr);
      imp->FreeVyr(1);
      EXPECT_EQ(imp->getVyr(1), nullptr);
      imp->FreeVyr(1);  // freeing an empty entry again is harmless
      // Of four entries, 0 was taken and 1 freed. The two empty ones are left out, and the
      // remaining two, "read 1" and "read 2", come over in order.
      rest = imp->TakeAllVyrs();
      EXPECT_EQ(imp->Vyres(), 0);
      ASSERT_EQ(rest.size(), 2u);
      ASSERT_EQ(imp->AppendSamples((dir / "three.fas").string(), true), 1);
      imp->FreeVyr(2);
      imp->Clear();  // frees what is still listed, once
      EXPECT_EQ(imp->Count(), 0);
      ASSERT_EQ(imp->AppendSamples((dir / "three.fas").string(), true), 1);
      keptBases = kept->Bases();
      // the importer goes with samples still listed: they go with it
    }
    EXPECT_EQ(kept->Bases(), keptBases);
    EXPECT_GT(kept->NoOfBases(), 100);
    // The log must still be usable: the console's sample has its own, the viewer's sample the
    // window log, which is still alive.
    kept->RamLog().AddInfo("still mine");
    EXPECT_EQ(rest[1]->Comment(), ">read 2");
  }
}

TEST(UniversalImporter, ConsoleKeepsItsOwnLogPerFile) {
  const fs::path dir = MixedFolder();
  Rig rig(ConsoleImporterProfile(NewOwnLogSample));
  EXPECT_EQ(rig->AppendSamples((dir / "notes.xyz").string(), true), -1);
  EXPECT_EQ(rig->AppendSamples((dir / "broken.scf").string(), true), -1);
  const auto& lines = rig->RamLog().Lines();
  EXPECT_FALSE(HasLine(lines, "#6#", "Unsupported"));  // emptied at the start of each file
  ASSERT_FALSE(lines.empty());
  // The fourth character must be a space: the tag, such as "#6#", takes three, and then the
  // indentation starts.
  for (const auto& line : lines) EXPECT_EQ(line.substr(0, 4), line.substr(0, 3) + " ") << line;  // sample's lines indented
  EXPECT_TRUE(rig.windowLog.Lines().empty());
  EXPECT_THROW(TUniversalImporter(&rig.windowLog, ConsoleImporterProfile(NewOwnLogSample)), std::invalid_argument);
  EXPECT_THROW(TUniversalImporter(nullptr, ViewerImporterProfile()), std::invalid_argument);
}

// Three records of known bases and comments, as the sequence viewer holds them.
struct RecordRig : Rig {
  // btNone keeps the sequences as records. They have 15, 16 and 16 bases, lengths that the
  // wrapping and vector checks rely on.
  RecordRig() : Rig(ViewerImporterProfile(), btNone) {
    const fs::path dir = testdata::ScratchDir("importer_records");
    path = (dir / "three.fasta").string();
    WriteText(path, ">first\n" + Repeat("ACT", 5) + "\n>second one\n" + Repeat("GGCC", 4) + "\n>third\n" +
                        Repeat("AATT", 4) + "\n");
    // A fatal ASSERT returns from its function and cannot be used in a constructor, hence EXPECT.
    EXPECT_EQ(imp->ImportSamples(path, true), 1);
  }
  std::string path;
};

TEST(UniversalImporter, RecordsAsTextObjectsAndReport) {
  RecordRig rig;
  ASSERT_EQ(rig->Records(), 3);
  EXPECT_EQ(rig->GetRecord(0).Comment, ">first");
  EXPECT_EQ(rig->GetAsMultiFasta(), ">first\r\n" + Repeat("ACT", 5) + "\r\n\r\n>second one\r\n" + Repeat("GGCC", 4) +
                                         "\r\n\r\n>third\r\n" + Repeat("AATT", 4) + "\r\n\r\n");
  rig->WrapAfter = 8;
  rig->ExtraSeparator = false;
  rig->AddComments = false;
  // Wrapped at 8, the 15 bases make lines of 8 and 7. The 16 bases make two full lines, and the
  // break after a full line plus the one ending the record leave an empty line, even with
  // ExtraSeparator off.
  EXPECT_EQ(rig->GetAsMultiFasta(), "ACTACTAC\r\nTACTACT\r\nGGCCGGCC\r\nGGCCGGCC\r\n\r\nAATTAATT\r\nAATTAATT\r\n\r\n");

  const auto multi = rig->GetAsMultiFastaObj();
  ASSERT_EQ(multi->Count(), 3);
  EXPECT_EQ(multi->getFasta(1).Bases(), Repeat("GGCC", 4));
  EXPECT_EQ(multi->getFasta(1).FileName(), rig.path);

  const auto sample = rig->GetRecordAsVyre(0);
  EXPECT_EQ(sample->Bases(), Repeat("ACT", 5));
  EXPECT_EQ(sample->FileName(), "three");

  EXPECT_TRUE(Contains(rig->Properties(), "File contains 3 samples\r\nFile size: "));
  // Removal moves the last record into the gap instead of shifting the rest: first, second, third
  // becomes third, second. Order is not kept, so an index held across a removal may name another
  // record.
  rig->RemoveRecord(0);
  EXPECT_EQ(rig->GetRecord(0).Bases, Repeat("AATT", 4));
  EXPECT_EQ(rig->LastItem(), 2);
  // Index 1 is now "second one", so "third" is what remains, and Properties turns from the file
  // summary to the report of that one record.
  rig->RemoveRecord(1);
  EXPECT_EQ(rig->Records(), 1);
  const std::string props = rig->Properties();
  EXPECT_TRUE(Contains(props, "Number of bases: 16\r\nGC: 0%.    AT: 100%\r\n\r\n>third\r\n" + Repeat("AATT", 4)))
      << props;

  // There are two kinds of refusal: a bad index gives std::out_of_range, while asking for the kind
  // of item the build type does not make fails an assertion.
  EXPECT_THROW(rig->GetRecord(1), std::out_of_range);
  EXPECT_THROW(rig->getVyr(0), EAssertionFailed);
  // The remaining record was not removed, yet under btAll GetRecord refuses because of the build
  // type.
  rig->BuildVyres = btAll;
  EXPECT_THROW(rig->GetRecord(0), EAssertionFailed);
}

TEST(UniversalImporter, GcReportCutsDecimals) {
  Rig rig(ViewerImporterProfile(), btNone);
  const fs::path dir = testdata::ScratchDir("importer_gc");
  WriteText(dir / "gc.fasta", ">gc\n" + Repeat("ACT", 6) + "\n");
  ASSERT_EQ(rig->ImportSamples((dir / "gc.fasta").string(), true), 1);
  // Six C in 18 bases are 33.333...%, shown with one decimal, and AT is 66.666...%, shown with
  // two; rounding would give 66.67.
  EXPECT_TRUE(Contains(rig->Properties(), "GC: 33.3%.    AT: 66.66%")) << rig->Properties();
}

TEST(UniversalImporter, RemoveVectors) {
  RecordRig rig;
  rig->RemoveVectors();
  EXPECT_TRUE(HasLine(rig.windowLog.Lines(), "#6#", "Vector processor is NIL!"));

  TVectorDetector detector;
  detector.Add("pUC-end", "ACTACTA", true);
  detector.RebuildSearchLists();
  rig->Vectors.Detector = &detector;
  rig->RemoveVectors();
  // The 15 bases ACTACTACTACTACT start with the 7 of ACTACTA; cutting those leaves the last 8.
  EXPECT_EQ(rig->GetRecord(0).Bases, "CTACTACT");
  EXPECT_EQ(rig->GetRecord(0).DetectedVectors, "pUC-end");
  EXPECT_EQ(rig->GetRecord(1).DetectedVectors, "");

  Rig samples(ViewerImporterProfile(), btAll);
  ASSERT_EQ(samples->ImportSamples(rig.path, true), 1);
  samples->Vectors.Detector = &detector;
  samples->RemoveVectors();
  // The importer's detector must have reached the sample itself, which then reports its own finds.
  EXPECT_EQ(samples->getVyr(0)->Vectors.Detector, &detector);
  EXPECT_TRUE(Contains(samples->getVyr(0)->DetectedVectors(), "pUC-end"));
}

}  // namespace
