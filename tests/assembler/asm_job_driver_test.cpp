// The assembly driver in one process: overlapping pieces of a real plasmid assemble back
// into it, reads without partners are reported, an abort leaves no contig, gaps move to
// the end of homopolymer runs, and the editor's operations keep the contig in step.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assembler/asm_job.h"
#include "test_data.h"

namespace {

std::string Rc(const std::string& s) {
  std::string r(s.rbegin(), s.rend());
  for (char& c : r) c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
  return r;
}

std::unique_ptr<TVyreObjEx> Read(const std::string& bases, const std::string& name, int offset = 0) {
  auto s = std::make_unique<TVyreObjEx>();
  s->BuildFromScratch(bases, "/reads/" + name + ".fasta", ">" + name);
  s->AsmOffset = offset;
  return s;
}

// A job of pieces of the plasmid: `count` reads of `len` bases, `step` apart, every
// other one reverse-complemented.
void AddPieces(TAsmJob& job, int count, int len, int step) {
  for (int k = 0; k < count; ++k) {
    const std::string piece = testdata::Plasmid().substr(static_cast<std::size_t>(k * step), static_cast<std::size_t>(len));
    job.AddLine(Read(k % 2 ? Rc(piece) : piece, "r" + std::to_string(k)));
  }
  job.InitialFiles = count;
}

std::string ContigText(const TAsmJob& job) {
  return job.ContigExists() ? job.Contig()->Bases() : std::string();
}

bool LogHas(const TAsmJob& job, const std::string& text) { return job.Log.Text().find(text) != std::string::npos; }

}  // namespace

TEST(AsmJobDriver, OverlappingPiecesAssembleIntoTheirSource) {
  for (int threads : {1, 4}) {
    TAsmJob job;
    job.Threads = threads;
    AddPieces(job, 8, 400, 200);
    ASSERT_TRUE(job.StartAssembly(false)) << job.Log.Text();
    EXPECT_EQ(job.LastFailure, TAsmFailure::None);
    const std::string contig = ContigText(job);
    const std::string source = testdata::Plasmid().substr(0, 7 * 200 + 400);
    EXPECT_TRUE(contig == source || contig == Rc(source)) << contig;
    EXPECT_TRUE(LogHas(job, " All samples assembled."));
    EXPECT_EQ(job.InputLines(), 8);
  }
}

TEST(AsmJobDriver, ReadsWithoutNeighboursAreReportedAndTooFewLinesAbandonTheJob) {
  TAsmJob job;
  job.AddLine(Read(testdata::Plasmid().substr(0, 300), "left"));
  job.AddLine(Read(testdata::Plasmid().substr(5000, 300), "far"));
  EXPECT_FALSE(job.StartAssembly(false));
  EXPECT_EQ(job.LastFailure, TAsmFailure::TooFewLines);
  EXPECT_TRUE(LogHas(job, "    Sample 'far' cannot be assembled because it has no neighbors."));
  EXPECT_TRUE(LogHas(job, "              TASK ABORTED         "));
  EXPECT_EQ(job.SmplUnAssem.Count(), 2);
  EXPECT_FALSE(job.ContigExists());
}

TEST(AsmJobDriver, AbortLeavesNoContigAndSaysWhy) {
  TAsmJob job;
  AddPieces(job, 4, 400, 200);
  std::atomic<bool> abort{true};
  job.AbortFlag = &abort;
  EXPECT_FALSE(job.StartAssembly(false));
  EXPECT_EQ(job.LastFailure, TAsmFailure::Aborted);
  EXPECT_TRUE(LogHas(job, "Task aborted"));
  EXPECT_FALSE(job.ContigExists());
}

// Columns 1..4 hold a run of A. Line 0 has its gap at the run's start; line 2 stops
// inside the run. The gap moves to the run's last column, and the short line loses its
// gap without anything written past its end.
TEST(AsmJobDriver, GapsMoveToTheEndOfHomopolymerRuns) {
  TAsmJob job;
  job.AddLine(Read("C-AAAG", "gap"));
  job.AddLine(Read("CAAAAG", "full"));
  job.AddLine(Read("C-AA", "short"));
  job.FixHomopolymerGaps();
  EXPECT_EQ(job.Vyr(0)->Bases(), "CAAA-G");
  EXPECT_EQ(job.Vyr(1)->Bases(), "CAAAAG");
  EXPECT_EQ(job.Vyr(2)->Bases(), "CAA");
}

TEST(AsmJobDriver, RunOfOneColumnAndRunAtTheLastColumnAreLeftAlone) {
  TAsmJob job;
  job.AddLine(Read("C-G", "a"));
  job.AddLine(Read("CAG", "b"));
  job.FixHomopolymerGaps();
  EXPECT_EQ(job.Vyr(0)->Bases(), "C-G");
  TAsmJob tail;
  tail.AddLine(Read("CA-", "a"));
  tail.AddLine(Read("CAA", "b"));
  tail.FixHomopolymerGaps();
  EXPECT_EQ(tail.Vyr(0)->Bases(), "CA-");
}

// A read of the bases with one QV per base, placed at column 0.
std::unique_ptr<TVyreObjEx> ReadWithQVs(const std::string& bases, const std::vector<int>& qvs) {
  auto s = std::make_unique<TVyreObjEx>();
  for (size_t i = 0; i < bases.size(); ++i) s->AppendBaseAtEnd2(bases[i], static_cast<std::uint8_t>(qvs[i]));
  s->SetQVExist(true);
  s->SetFileName("/reads/" + bases + ".scf");
  return s;
}

// Column 2: a gap weighs the lower QV of its read's neighbouring bases (over a run of
// gaps too), so two gaps between bases of QV 62 outweigh one T of QV 27 whose own QV is
// far above the gaps' 1; a gap beside a weak base (10) loses to a T of QV 20, which the
// mean of its neighbours (30) would not.
TEST(AsmJobDriver, GapsInsideReadsWeighTheirFlankingBases) {
  struct Case {
    std::vector<std::pair<std::string, std::vector<int>>> reads;
    std::string contig;
  } cases[] = {
      {{{"AC-GT", {30, 62, 1, 62, 30}}, {"AC--T", {30, 62, 1, 1, 62}}, {"ACTGT", {30, 30, 27, 30, 30}}}, "AC-GT"},
      {{{"AC-GT", {30, 10, 1, 50, 30}}, {"ACTGT", {30, 30, 20, 30, 30}}}, "ACTGT"},
  };
  for (const Case& c : cases) {
    TAsmJob job;
    for (const auto& [bases, qvs] : c.reads) job.AddLine(ReadWithQVs(bases, qvs));
    job.BuildContigLine();
    EXPECT_EQ(ContigText(job), c.contig);
  }
}

TEST(AsmJobDriver, EditorOperationsKeepTheContigInStep) {
  TAsmJob job;
  AddPieces(job, 5, 400, 200);
  ASSERT_TRUE(job.StartAssembly(false)) << job.Log.Text();
  const std::string before = ContigText(job);

  // Removing a middle read leaves every column covered: the contig stays the same.
  job.RemoveSample(job.Vyr(2));
  EXPECT_EQ(job.InputLines(), 4);
  EXPECT_EQ(ContigText(job), before);
  EXPECT_TRUE(LogHas(job, " was manually removed from contig."));

  // Deleting the first line's first bases shortens it; the contig is recomputed.
  const int firstLen = job.Vyr(0)->NoOfBases();
  job.DeleteBases(job.Vyr(0)->AsmOffset, job.Vyr(0)->AsmOffset + 4, false, 0);
  EXPECT_EQ(job.Vyr(0)->NoOfBases(), firstLen - 5);

  // The whole job assembles again from its lines.
  EXPECT_TRUE(job.IntegrateNewSample()) << job.Log.Text();
  EXPECT_TRUE(job.ContigExists());
}

// Three reads of QV 40 in a row, S0 - B - R, where S0's start and R's end are 87 % alike
// copies of a repeat: the two share seed words and pass the neighbour test, so the walk from
// S0 reaches R first, while the pre-contig does not reach it yet, and R is refused. R merges
// once B has grown the pre-contig to it, and no read is left out.
TEST(AsmJobDriver, ReadTriedTooEarlyMergesOnceThePrecontigReachesIt) {
  const std::string p = testdata::Plasmid();
  const std::string copy = p.substr(3000, 150);
  std::string alike = copy;
  for (std::size_t i = 20; i + 3 <= alike.size(); i += 23)
    for (std::size_t k = i; k < i + 3; ++k) alike[k] = alike[k] == 'A' ? 'C' : 'A';
  const std::string g = copy + p.substr(5000, 800) + alike;
  TAsmJob job;
  for (const auto& [from, name] : {std::pair{0, "s0"}, std::pair{600, "r"}, std::pair{300, "b"}}) {
    auto read = Read(g.substr(static_cast<std::size_t>(from), 500), name);
    for (int i = 1; i <= read->NoOfBases(); ++i) read->setQV(i, 40);
    read->SetQVExist(true);
    job.AddLine(std::move(read));
  }
  job.InitialFiles = 3;
  ASSERT_TRUE(job.StartAssembly(false)) << job.Log.Text();
  EXPECT_TRUE(LogHas(job, " All samples assembled.")) << job.Log.Text();
  const std::string contig = ContigText(job);
  EXPECT_TRUE(contig == g || contig == Rc(g)) << contig;
}
