// The read simulator: reproducible, true to its reference, with the quality profile of a
// capillary read, and SCF files that an independent reader and our importer agree on.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <sstream>

#include "readsim/sim_output.h"
#include "readsim/sim_reads.h"
#include "sanger/import_profile.h"
#include "sanger/vyre_stream.h"
#include "test_data.h"

namespace {

double MeanQv(const RSimRead& r, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += r.Called[i].QV;
  return sum / static_cast<double>(to - from);
}

}  // namespace

TEST(ReadSimulator, SameSeedSameReadsOtherSeedOtherReads) {
  RSimParams p;
  p.Reads = 12;
  const auto a = SimulateReads(testdata::Plasmid(), p), b = SimulateReads(testdata::Plasmid(), p);
  p.Seed = 2;
  const auto c = SimulateReads(testdata::Plasmid(), p);
  ASSERT_EQ(a.size(), 12u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Bases(), b[i].Bases());
    EXPECT_EQ(a[i].Start, b[i].Start);
  }
  EXPECT_NE(a[0].Bases(), c[0].Bases());
}

// Without errors every read is its stretch of the reference on its strand; both strands
// and some failed reads occur, and every length lies in the asked range.
TEST(ReadSimulator, ErrorFreeReadsAreTheReferenceOnBothStrands) {
  RSimParams p;
  p.Reads = 200;
  p.ErrorScale = 0;
  p.FailedFraction = 0.1;
  int forward = 0, reverse = 0, failed = 0;
  for (const RSimRead& r : SimulateReads(testdata::Plasmid(), p)) {
    EXPECT_GE(r.Called.size(), 500u);
    EXPECT_LE(r.Called.size(), 1000u);
    if (r.Failed) {
      ++failed;
      EXPECT_LE(MeanQv(r, 0, r.Called.size()), 12);
      continue;
    }
    const std::string stretch = testdata::Plasmid().substr(r.Start, r.End - r.Start);
    EXPECT_EQ(r.Bases(), r.Reverse ? ReverseComplement(stretch) : stretch) << r.Name;
    ++(r.Reverse ? reverse : forward);
  }
  EXPECT_GT(forward, 60);
  EXPECT_GT(reverse, 60);
  EXPECT_GT(failed, 5);
  EXPECT_LT(failed, 40);
}

// Poor start, good middle, falling end: in the QVs and in the errors made.
TEST(ReadSimulator, QualityIsPoorAtTheStartGoodInTheMiddleAndFallsAtTheEnd) {
  EXPECT_GT(SimErrorProbability(0, 800), 0.25);
  EXPECT_LT(SimErrorProbability(400, 800), 0.001);
  EXPECT_GT(SimErrorProbability(799, 800), 0.08);
  RSimParams p;
  p.Reads = 60;
  p.FailedFraction = 0;
  p.MinLen = p.MaxLen = 800;
  int errors = 0;
  for (const RSimRead& r : SimulateReads(testdata::Plasmid(), p)) {
    EXPECT_LT(MeanQv(r, 0, 10), 12) << r.Name;
    EXPECT_GT(MeanQv(r, 200, 500), 24) << r.Name;
    EXPECT_LT(MeanQv(r, 780, 800), 18) << r.Name;
    errors += r.Errors;
  }
  // Expected errors per 800-base read: about 3 in the start, 0.4 in the middle, 5 at the end.
  EXPECT_GT(errors, 60 * 5);
  EXPECT_LT(errors, 60 * 15);
}

// io_lib's scf_dump reads back the bases, peak positions and the called base's
// probability (the QV); our importer trims the poor start and end away.
TEST(ReadSimulator, ScfFilesReadBackByIoLibAndTrimmedByOurImporter) {
  RSimParams p;
  p.Reads = 3;
  p.FailedFraction = 0;
  const auto reads = SimulateReads(testdata::Plasmid(), p);
  const auto dir = testdata::ScratchDir("readsim_scf");
  WriteSimulation(dir.string(), testdata::Plasmid(), reads, p.Seed);
  for (const RSimRead& r : reads) {
    const std::string path = (dir / "scf" / (r.Name + ".scf")).string();
    std::istringstream dump(testdata::RunCommand("scf_dump '" + path + "'"));
    std::string line;
    while (std::getline(dump, line) && line != "[Bases]") {
    }
    std::string bases;
    int prev = -1;
    for (std::size_t i = 0; std::getline(dump, line) && !line.empty(); ++i) {
      std::istringstream f(line);
      char base;
      int pos, pa, pc, pg, pt;
      f >> base >> pos >> pa >> pc >> pg >> pt;
      bases += base;
      EXPECT_GT(pos, prev);
      prev = pos;
      ASSERT_LT(i, r.Called.size());
      EXPECT_EQ(pa + pc + pg + pt, r.Called[i].QV) << r.Name << " base " << i;
    }
    EXPECT_EQ(bases, r.Bases());

    TRamLog log;
    TVyreStream s(&log, ConsoleImportProfile());
    s.EngTrim1 = REngTrim{60, 16, 20};
    ASSERT_TRUE(s.ImportChromatogram(path)) << log.Text();
    EXPECT_EQ(s.Bases(), r.Bases());
    EXPECT_GT(s.GoodQVStart(), 10);
    EXPECT_LT(s.LastGoodBase(), static_cast<int>(r.Called.size()) - 20);
    EXPECT_GT(s.NoOfGoodBases(), static_cast<int>(r.Called.size()) / 2);
  }
  EXPECT_EQ(testdata::ReadAll((dir / "fasta" / "sim_0001.fasta").string()),
            FastaRecord("sim_0001", reads[0].Bases()));
}
