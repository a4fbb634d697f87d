// The alignments against the pre-contig scored only in the windows the reads' words point
// to give the same contig and log as every matrix scored whole (TOLVO_WHOLE_MATRIX).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "log_stamps.h"
#include "run_program.h"
#include "test_data.h"

namespace fs = std::filesystem;

// Simulates one set of reads with a fixed seed, assembles it twice, and compares the two results;
// only the environment variable differs between the runs.
TEST(EndToEnd, WindowedAlignmentsGiveTheWholeMatrixContig) {
  const fs::path dir = testdata::ScratchDir("e2e_windows");
  const RProgramRun sim = RunProgram(
      READ_SIMULATOR, {"--reference", testdata::RealFile(testdata::kBioDoc + "/GenBank/NC_005816.fna.gz"), "--out",
                       (dir / "reads").string(), "--reads", "120", "--min-len", "800", "--max-len", "800", "--seed",
                       "7"});
  ASSERT_EQ(sim.ExitCode, 0) << sim.Err;
  // Index 0 is the reference run. Index 1 also makes the program print its window counts on
  // standard error, which are parsed below.
  const char* modes[] = {"TOLVO_WHOLE_MATRIX=1", "TOLVO_WINDOW_COUNTS=1"};
  std::string contig[2], log[2];
  long tried = 0, decided = 0;
  for (int mode = 0; mode < 2; ++mode) {
    const fs::path out = dir / "out";  // one folder, so the paths in the logs agree
    // Without this, files of the first run could be read back as the result of the second.
    fs::remove_all(out);
    const RProgramRun r = RunProgram(
        TOLVO_CONSOLE, {"--InputFolder=" + (dir / "reads" / "scf").string(), "--OutputFolder=" + out.string()},
        {"TOLVO_THREADS=4", modes[mode]});
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    contig[mode] = testdata::ReadAll((out / "Contig.FASTA").string());
    log[mode] = testlog::WithoutTimes(testdata::ReadAll((out / "AssemblyLog.txt").string()));
    if (mode == 1) {
      const std::size_t at = r.Err.find("windows: ");
      ASSERT_NE(at, std::string::npos) << r.Err;
      ASSERT_EQ(std::sscanf(r.Err.c_str() + at, "windows: %ld tried, %ld decided", &tried, &decided), 2);
    }
  }
  // Two empty or tiny contigs would also be equal, so the size is checked first.
  EXPECT_GT(contig[0].size(), 5000u);
  EXPECT_TRUE(contig[1] == contig[0]) << "the windows' contig differs from the whole-matrix one";
  EXPECT_TRUE(log[1] == log[0]) << "the logs differ";
  EXPECT_GT(decided, 0) << "the windows should decide some of these (" << tried << " tried)";
  // Together with the check above, 0 < decided < tried shows that both the windowed path and the
  // fallback to the whole matrix were taken.
  EXPECT_LT(decided, tried) << "some reads should take the whole matrix";
}
