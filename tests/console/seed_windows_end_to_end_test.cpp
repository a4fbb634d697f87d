// The alignments against the pre-contig scored only in the windows the reads' words point
// to give the same contig and log as every matrix scored whole (TOLVO_WHOLE_MATRIX).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "log_stamps.h"
#include "run_program.h"
#include "test_data.h"

namespace fs = std::filesystem;

TEST(EndToEnd, WindowedAlignmentsGiveTheWholeMatrixContig) {
  const fs::path dir = testdata::ScratchDir("e2e_windows");
  const RProgramRun sim = RunProgram(
      READ_SIMULATOR, {"--reference", testdata::RealFile(testdata::kBioDoc + "/GenBank/NC_005816.fna.gz"), "--out",
                       (dir / "reads").string(), "--reads", "120", "--min-len", "800", "--max-len", "800", "--seed",
                       "7"});
  ASSERT_EQ(sim.ExitCode, 0) << sim.Err;
  std::string contig[2], log[2];
  for (int whole : {0, 1}) {
    const fs::path out = dir / "out";  // one folder, so the paths in the logs agree
    fs::remove_all(out);
    std::vector<std::string> env{"TOLVO_THREADS=4"};
    if (whole) env.push_back("TOLVO_WHOLE_MATRIX=1");
    const RProgramRun r = RunProgram(
        TOLVO_CONSOLE, {"--InputFolder=" + (dir / "reads" / "scf").string(), "--OutputFolder=" + out.string()}, env);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    contig[whole] = testdata::ReadAll((out / "Contig.FASTA").string());
    log[whole] = testlog::WithoutTimes(testdata::ReadAll((out / "AssemblyLog.txt").string()));
  }
  EXPECT_GT(contig[0].size(), 5000u);
  EXPECT_TRUE(contig[0] == contig[1]) << "the windowed contig differs from the whole-matrix one";
  EXPECT_TRUE(log[0] == log[1]) << "the logs differ";
}
