// Loading a folder of real files into the job: what is taken, what is refused and
// counted as invalid, what is passed over, and the lines the log gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "assembler/asm_job_abst.h"
#include "sanger/scf_fixture.h"
#include "test_data.h"

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::string BioFile(const std::string& rel) { return testdata::RealFile(testdata::kBioDoc + "/" + rel); }

bool HasLine(const TRamLog& log, const std::string& raw) {
  const auto& lines = log.Lines();
  return std::find(lines.begin(), lines.end(), raw) != lines.end();
}

int IndexOf(const TRamLog& log, const std::string& raw) {
  const auto& lines = log.Lines();
  const auto it = std::find(lines.begin(), lines.end(), raw);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// FASTA, multi-FASTA (3 records), GenBank, a real ABIF trace, an SCF made from it by the
// independent converter, a broken trace, a trace named ".fsa", a project file, the log
// and the contig pieces of an earlier run, and a file of another kind.
struct FixtureFolder {
  fs::path dir;
  std::vector<std::string> files;
  explicit FixtureFolder(const std::string& name) : dir(testdata::ScratchDir(name)) {
    WriteText(dir / "a.fasta", ">read a\nACGTTGCAACGTTAGCUAGCTAGGCTAAXCGTAGCT\n");
    fs::copy_file(BioFile("Fasta/f002"), dir / "multi.fasta");
    fs::copy_file(BioFile("GenBank/HM138502.gbk.gz"), dir / "HM138502.gbk");
    fs::copy_file(BioFile("Abi/310.ab1.gz"), dir / "310.ab1");
    scftest::ConvertToScf((dir / "310.ab1").string(), dir);  // 310.ab1.scf
    WriteText(dir / "broken.ab1", "ABIF\x00\x65 and then nothing useful");
    fs::copy_file(BioFile("Abi/3730.ab1.gz"), dir / "fragments.fsa");
    WriteText(dir / "old.TolvoProj", "TolvoProjectFile");
    WriteText(dir / "AssemblyLog.txt", "ACGTACGTACGTACGTACGTACGTACGT\n");
    WriteText(dir / "Contig.FASTA", ">Contig\nACGTACGTACGTACGTACGTACGTACGTAAAA\n");
    WriteText(dir / "Contig-2.FASTA", ">Contig\nTTTTACGTACGTACGTACGTACGTACGT\n");
    WriteText(dir / "notes.doc", "not a sequence");
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
  }
};

TEST(AsmJobLoading, FixtureFolderLoadsWithLogAndInvalidCount) {
  FixtureFolder f("job_fixture");
  TAsmJobAbst job;
  job.InvalidFileOp = opNothing;
  job.ProjName = (f.dir / "Contig.TolvoProj").string();
  job.ContigPrefix = "";
  job.ContigExt = ".FASTA";
  std::vector<std::string> progress;
  job.OnAsmblProgress = [&](const std::string& s) { progress.push_back(s); };
  job.LoadSamples(f.files);

  std::vector<std::string> names;
  for (int i = 0; i < job.Count(); ++i) names.push_back(job.getVyr(i)->ShortName());
  // a.fasta, three records of multi.fasta, the GenBank record, the trace and its SCF
  EXPECT_EQ(job.Count(), 7) << testing::PrintToString(names);
  EXPECT_EQ(job.InitialFiles, 9);  // the seven samples and the two files that failed
  ASSERT_EQ(job.SmplInvalid.Count(), 2);
  EXPECT_EQ(fs::path(job.SmplInvalid[0]).filename(), "broken.ab1");
  EXPECT_EQ(fs::path(job.SmplInvalid[1]).filename(), "fragments.fsa");
  EXPECT_EQ(job.InvalidSmples, 0);
  EXPECT_EQ(progress.size(), f.files.size());
  EXPECT_NE(progress[0].find("Current task: Importing sample "), std::string::npos);

  const TRamLog& log = job.Log;
  EXPECT_TRUE(HasLine(log, "#3#   Loading input samples: ")) << log.RawText();
  EXPECT_TRUE(HasLine(log, "#3#    " + (f.dir / "310.ab1").string()));
  EXPECT_TRUE(HasLine(log, "#5#    Sample cannot be loaded. Removed from current job."));
  EXPECT_TRUE(HasLine(log, "#5#  2 invalid sample(s) detected."));
  EXPECT_NE(log.RawText().find("This is not a text file"), std::string::npos);
  // The broken file did not end the run: the files after it were loaded and logged.
  EXPECT_LT(IndexOf(log, "#3#    " + (f.dir / "broken.ab1").string()),
            IndexOf(log, "#3#    " + (f.dir / "multi.fasta").string()));
  // The run's own outputs are no reads, the project file and the .doc are passed over.
  for (const char* skipped : {"Contig.FASTA", "Contig-2.FASTA", "AssemblyLog.txt", "old.TolvoProj", "notes.doc"}) {
    EXPECT_FALSE(HasLine(log, "#3#    " + (f.dir / skipped).string())) << skipped;
    for (const auto& n : names) EXPECT_NE(n, skipped);
  }
  EXPECT_FALSE(fs::exists(f.dir / "Invalid samples"));
}

TEST(AsmJobLoading, LettersAreCleanedAtLoading) {
  const auto dir = testdata::ScratchDir("job_letters");
  // A chromatogram whose calls hold "-", "X" and lower case: unknown bases become N.
  WriteText(dir / "calls.scf", scftest::MakeFile("ACG-TXacgtACGTAC"));
  WriteText(dir / "rna.fasta", ">rna\nACGUUGCAACGUUAGC\n");
  TAsmJobAbst job;
  job.InvalidFileOp = opNothing;
  job.RecallNPeaks = false;  // else the N calls are called again from the trace
  job.LoadSamples({(dir / "calls.scf").string(), (dir / "rna.fasta").string()});
  ASSERT_EQ(job.Count(), 2) << job.Log.RawText();
  EXPECT_EQ(job.getVyr(0)->Bases(), "ACGNTNACGTACGTAC");
  EXPECT_EQ(job.getVyr(1)->Bases(), "ACGTTGCAACGTTAGC");
}

TEST(AsmJobLoading, ReferenceRules) {
  FixtureFolder f("job_reference");
  TAsmJobAbst job;
  job.InvalidFileOp = opNothing;
  job.LoadReference((f.dir / "multi.fasta").string());  // refused by content
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(job.Reference(), "");
  EXPECT_TRUE(HasLine(job.Log, "#6# You cannot use multiFasta/multiGbk files as reference!"));
  EXPECT_TRUE(HasLine(job.Log, "#5#Cannot load reference file: " + (f.dir / "multi.fasta").string()));

  job.LoadSamples({(f.dir / "a.fasta").string()});
  job.LoadReference((f.dir / "310.ab1").string());
  ASSERT_TRUE(job.RefExists());
  EXPECT_EQ(job.Reference(), (f.dir / "310.ab1").string());
  EXPECT_EQ(job.getVyr(0)->ShortName(), "310.ab1");
  EXPECT_EQ(job.getVyr(1)->ShortName(), "a.fasta");
  job.LoadReference((f.dir / "HM138502.gbk").string());  // replaces it
  EXPECT_EQ(job.Count(), 2);
  EXPECT_EQ(job.getVyr(0)->ShortName(), "HM138502.gbk");
  job.LoadReference("");
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(job.Count(), 1);
}

// Output names are known by name wherever they lie (an earlier run may have written into
// the input folder before this one writes elsewhere), and the reference file, loaded or
// refused, is never also a read; each is named in the log.
TEST(AsmJobLoading, OwnOutputNamesAndTheReferenceAreNoReads) {
  FixtureFolder f("job_no_reads");
  TAsmJobAbst job;
  job.InvalidFileOp = opNothing;
  job.ProjName = (testdata::ScratchDir("job_no_reads_out") / "Contig.TolvoProj").string();
  job.ContigPrefix = "";
  job.ContigExt = ".FASTA";
  job.LoadReference((f.dir / "multi.fasta").string());  // refused as a reference
  fs::create_symlink(f.dir / "a.fasta", f.dir / "a_link.fasta");
  job.LoadReference((f.dir / "a_link.fasta").string());
  job.LoadSamples({(f.dir / "a.fasta").string(), (f.dir / "Contig.FASTA").string(),
                   (f.dir / "Contig-2.FASTA").string(), (f.dir / "310.ab1").string()});
  ASSERT_TRUE(job.RefExists());
  ASSERT_EQ(job.Count(), 2) << job.Log.RawText();
  EXPECT_EQ(job.getVyr(1)->ShortName(), "310.ab1");
  EXPECT_EQ(job.InitialFiles, 1);
  for (const char* name : {"Contig.FASTA", "Contig-2.FASTA"})
    EXPECT_TRUE(HasLine(job.Log, "#2#    Output of an earlier run, not loaded: " + (f.dir / name).string())) << name;
  EXPECT_TRUE(HasLine(job.Log, "#2#    The reference file, not loaded as a read: " + (f.dir / "a.fasta").string()))
      << job.Log.RawText();

  job.LoadReference((f.dir / "multi.fasta").string());
  EXPECT_FALSE(job.RefExists());
  job.LoadSamples({(f.dir / "multi.fasta").string()});
  EXPECT_EQ(job.Count(), 1);  // 310.ab1: none of the refused reference's records
  EXPECT_TRUE(HasLine(job.Log, "#2#    The reference file, not loaded as a read: " + (f.dir / "multi.fasta").string()));
}

TEST(AsmJobLoading, SideFolderNeverReplacesAFile) {
  FixtureFolder f("job_side");
  const fs::path invalid = f.dir / "Invalid samples";
  fs::create_directories(invalid);
  WriteText(invalid / "broken.ab1", "kept");
  TAsmJobAbst job;
  job.ProjName = (f.dir / "Contig.TolvoProj").string();
  job.LoadSamples({(f.dir / "broken.ab1").string(), (f.dir / "fragments.fsa").string()});
  EXPECT_EQ(job.InvalidSmples, 2);
  EXPECT_EQ(testdata::ReadAll((invalid / "broken.ab1").string()), "kept");
  EXPECT_EQ(testdata::ReadAll((invalid / "fragments.fsa").string()),
            testdata::ReadAll((f.dir / "fragments.fsa").string()));
  EXPECT_TRUE(HasLine(job.Log, "#4#  Invalid samples copied to \"" + invalid.string() + "/\" folder")) << job.Log.RawText();

  job.InvalidFileOp = opMove;
  WriteText(f.dir / "moved.ab1", "x");
  EXPECT_FALSE(job.ApplyInvalidFileOp((f.dir / "moved.ab1").string(), (invalid / "broken.ab1").string()));
  EXPECT_TRUE(fs::exists(f.dir / "moved.ab1"));
  EXPECT_EQ(testdata::ReadAll((invalid / "broken.ab1").string()), "kept");
}

}  // namespace
