// The job's project file: a job written and read back is the same job; a damaged file is
// refused with the reason in the log and leaves the job empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "assembler/asm_job.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {

// The name goes into both the path and the ">" text, so "a.fasta" gives /data/a.fasta and
// ">a.fasta". The bases are passed in directly, so no such file has to exist on disk.
std::unique_ptr<TVyreObjEx> Line(const std::string& bases, const std::string& name, int offset) {
  auto s = std::make_unique<TVyreObjEx>();
  s->BuildFromScratch(bases, "/data/" + name, ">" + name);
  s->AsmOffset = offset;
  return s;
}

// Adds all lines first, because the calls after them pick lines by index: 0 and 1 are samples, 2
// is the contig. The round trip test compares several of these values with literals (33, "pre",
// 18, 0x123456), so a value changed here must be changed there too.
void FillJob(TAsmJobPersist& job) {
  job.AddLine(Line("ACGTACGTAA", "a.fasta", 4));
  job.AddLine(Line("CGTACGTAAC", "b.fasta", 7));
  job.AddLine(Line("ACGTAAC", "Contig.FASTA", 0));
  job.Vyr(2)->IsContig = true;
  job.Vyr(1)->setQV(3, 33);
  job.SetEditCounter(1);
  job.EditContigBase(2, 'T', msMisSolved);
  job.SmplUnAssem.Add("/data/c.ab1");
  job.SmplInvalid.Add("/data/d.scf");
  job.ContigPrefix = "pre";
  job.ContigExt = ".FASTA";
  job.EngAsm = REngAsm{18, 65, 20};
  job.ColorVector = 0x123456;
  job.Log.AddWarn("a warning");
}

}  // namespace

TEST(AsmJobPersist, SavedJobReadsBackTheSame) {
  const fs::path dir = testdata::ScratchDir("persist_roundtrip");
  const std::string file = (dir / "p.TolvoProj").string();
  TAsmJob job;
  FillJob(job);
  ASSERT_TRUE(job.SaveToFile(file));

  TAsmJob back;
  ASSERT_TRUE(back.LoadFromFile(file)) << back.Log.Text();
  // The contig counts as a saved line: two samples and one contig make 3.
  EXPECT_EQ(back.FSavedVyrs, 3);
  ASSERT_EQ(back.Count(), 3);
  for (int line = 0; line < 3; ++line) {
    EXPECT_EQ(back.Vyr(line)->Bases(), job.Vyr(line)->Bases());
    EXPECT_EQ(back.Vyr(line)->AsmOffset, job.Vyr(line)->AsmOffset);
  }
  EXPECT_EQ(back.Vyr(0)->FileName(), job.Vyr(0)->FileName());
  // The contig is named after the project it came back from, not after the stored path.
  EXPECT_EQ(back.Vyr(2)->FileName(), (dir / "prep.FASTA").string());
  EXPECT_EQ(back.Vyr(1)->getQV(3), 33);
  EXPECT_EQ(back.EditCounter(), job.EditCounter());
  EXPECT_EQ(back.EditMx()[1].EdtBase, job.EditMx()[1].EdtBase);
  EXPECT_EQ(back.SmplUnAssem.Lines(), job.SmplUnAssem.Lines());
  EXPECT_EQ(back.SmplInvalid.Lines(), job.SmplInvalid.Lines());
  EXPECT_EQ(back.ContigPrefix, "pre");
  EXPECT_EQ(back.EngAsm.WordSize, 18);
  EXPECT_EQ(back.ColorVector, 0x123456u);
  EXPECT_EQ(back.ViewerType, viContigAsm);
  EXPECT_NE(back.Log.Text().find("a warning"), std::string::npos);
  // The sample is stored as /data/a.fasta, so a match here shows that letter case is ignored. The
  // next check does the same for the contig, under the name it got on loading.
  EXPECT_TRUE(back.CheckDuplicateSample("/DATA/A.FASTA"));
  EXPECT_TRUE(back.CheckSampleIsContig((dir / "PREP.fasta").string()));
}

// Paths inside a project are only names: the side folders leave the files they name where
// they are, and the contig is written inside the project's folder whatever its stored name.
TEST(AsmJobPersist, StoredPathsNeverDecideWhereFilesGo) {
  const fs::path dir = testdata::ScratchDir("persist_paths");
  const fs::path outside = dir / "elsewhere" / "victim.fasta";
  fs::create_directories(outside.parent_path());
  // The temporary stream closes at the end of the statement, so the 13 bytes are written before
  // the job is built.
  std::ofstream(outside) << ">victim\nACGT\n";
  const fs::path project = dir / "projects" / "p.TolvoProj";
  fs::create_directories(project.parent_path());

  TAsmJob job;
  job.AddLine(Line("ACGTACGTAA", "a.fasta", 0));
  job.AddLine(Line("ACGTACGTAA", "Contig.FASTA", 0));
  job.Vyr(1)->IsContig = true;
  // From here on the sample, the contig, the unassembled list and the prefix all point into
  // "elsewhere", each a different way for a stored name to lead out of the project's folder.
  job.Vyr(0)->SetFileName(outside.string());
  job.Vyr(1)->SetFileName((dir / "elsewhere" / "evil.FASTA").string());
  job.SmplUnAssem.Add(outside.string());
  // Put before the project's name, this would lead to projects/../elsewhere/p.FASTA. Loading must
  // turn it into an empty prefix and say so in the log.
  job.ContigPrefix = "../elsewhere/";
  job.ContigExt = ".FASTA";
  ASSERT_TRUE(job.SaveToFile(project.string()));

  TAsmJob back;
  ASSERT_TRUE(back.LoadFromFile(project.string())) << back.Log.Text();
  EXPECT_EQ(back.ContigPrefix, "");
  EXPECT_NE(back.Log.Text().find("the contig is named inside the project's folder"), std::string::npos);
  back.InvalidFileOp = opMove;
  back.BatchType = baManual;
  back.ReportUnassembledSamples();
  back.SetAsideSecondContig(*back.Vyr(0));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_NE(back.Log.Text().find("Not moved: the file was not read in this session: " + outside.string()),
            std::string::npos)
      << back.Log.Text();

  // With the prefix emptied, the contig's name is just "p" plus ".FASTA", next to the project.
  ASSERT_TRUE(back.SaveContig(false)) << back.Log.Text();
  EXPECT_TRUE(fs::exists(project.parent_path() / "p.FASTA"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "evil.FASTA"));
  // ">victim" and its newline take 8 bytes, "ACGT" and its newline 5: the file still has its full
  // length.
  EXPECT_EQ(fs::file_size(outside), 13u);
}

TEST(AsmJobPersist, DamagedFileLeavesTheJobEmptyWithTheReason) {
  const fs::path dir = testdata::ScratchDir("persist_damaged");
  const std::string file = (dir / "p.TolvoProj").string();
  TAsmJob job;
  FillJob(job);
  ASSERT_TRUE(job.SaveToFile(file));
  std::string bytes = testdata::ReadAll(file);

  // The last sample's stream cut short: the two before it would read.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 40);
  TAsmJob back;
  EXPECT_FALSE(back.LoadFromFile(file));
  EXPECT_EQ(back.Count(), 0);
  EXPECT_NE(back.Log.Text().find("p.TolvoProj"), std::string::npos) << back.Log.Text();

  // The same job object is used again after the failed load, so a refusal must leave it fit for
  // another try.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a project at all, just some text";
  EXPECT_FALSE(back.LoadFromFile(file));
  EXPECT_NE(back.Log.Text().find("  p.TolvoProj is not a valid project file!"), std::string::npos);
}

// The smallest sample offset, 4, is taken from each sample: 4, 7, 5 become 0, 3, 1. If the last
// line's 0 took part in the minimum, nothing would move.
TEST(AsmJobPersist, NormalizeOffsetsLeavesTheContigLine) {
  TAsmJob job;
  job.AddLine(Line("ACGT", "a", 4));
  job.AddLine(Line("ACGT", "b", 7));
  job.AddLine(Line("ACGT", "c", 5));
  job.AddLine(Line("ACGTACGTACGT", "Contig.FASTA", 0));
  job.NormalizeOffsets();
  EXPECT_EQ(job.Vyr(0)->AsmOffset, 0);
  EXPECT_EQ(job.Vyr(1)->AsmOffset, 3);
  EXPECT_EQ(job.Vyr(2)->AsmOffset, 1);
  EXPECT_EQ(job.Vyr(3)->AsmOffset, 0);
}
