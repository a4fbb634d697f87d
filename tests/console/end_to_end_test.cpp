// Simulated reads of a packaged plasmid, assembled by TolvoConsole: one contig that an
// independent aligner finds at least 99.9 % identical to the reference where the reads
// cover it, and the same bytes on every run and on any number of threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "log_stamps.h"
#include "run_program.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {

const std::string kPlasmid = testdata::kBioDoc + "/GenBank/NC_005816.fna.gz";

// read_simulator's folder for the plasmid: scf/, fasta/, reference.fasta.
fs::path Simulate(const std::string& name, int reads, int seed) {
  const fs::path dir = testdata::ScratchDir(name);
  const RProgramRun r = RunProgram(READ_SIMULATOR, {"--reference", testdata::RealFile(kPlasmid), "--out",
                                                    (dir / "reads").string(), "--reads", std::to_string(reads),
                                                    "--seed", std::to_string(seed)});
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  return dir;
}

RProgramRun Assemble(const fs::path& in, const fs::path& out, int threads) {
  fs::remove_all(out);
  return RunProgram(TOLVO_CONSOLE, {"--InputFolder=" + in.string(), "--OutputFolder=" + out.string()},
                    {"TOLVO_THREADS=" + std::to_string(threads)});
}


struct RIdentity {
  int contigs = 0;
  double identity = 0;
  long refStart = 0, refEnd = 0;
};

// scripts/contig_identity.py: one line per contig record.
RIdentity Identity(const fs::path& reference, const fs::path& contig) {
  std::istringstream lines(testdata::RunCommand(testdata::kPython + " " + PROJECT_SOURCE_DIR +
                                                "/scripts/contig_identity.py '" + reference.string() + "' '" +
                                                contig.string() + "'"));
  RIdentity id;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    std::string file, record, strand;
    long length, columns, identical;
    f >> file >> record >> length >> strand >> id.refStart >> id.refEnd >> columns >> identical >> id.identity;
    ++id.contigs;
  }
  return id;
}

}  // namespace

TEST(EndToEnd, SimulatedTracesMakeOneContigTrueToTheReference) {
  for (int seed : {1, 2}) {
    // About 10x: enough for reads that cover the plasmid without a gap.
    const fs::path dir = Simulate("e2e_scf_" + std::to_string(seed), 130, seed);
    const RProgramRun r = Assemble(dir / "reads" / "scf", dir / "out", 0);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    ASSERT_TRUE(fs::exists(dir / "out" / "Contig.FASTA")) << r.Out;
    EXPECT_FALSE(fs::exists(dir / "out" / "Contig-2.FASTA")) << "the reads should make one contig";
    EXPECT_TRUE(fs::exists(dir / "out" / "AssemblyLog.txt"));
    const RIdentity id = Identity(dir / "reads" / "reference.fasta", dir / "out" / "Contig.FASTA");
    EXPECT_EQ(id.contigs, 1);
    EXPECT_GE(id.identity, 99.9) << "seed " << seed;
    EXPECT_GT(id.refEnd - id.refStart, 9000) << "seed " << seed;
  }
}

// Plates of traces made as scripts/run.sh makes them (the simulator's defaults: reads of
// 500 to 1,000 bases, 5 % failed reads). More reads must not make a worse contig: every
// column follows the weight of the reads covering it.
TEST(EndToEnd, PlatesStayTrueToTheReferenceAsCoverageRises) {
  struct Plate {
    int reads, seed;
  } plates[] = {{96, 7}, {130, 1}, {384, 11}};
  double first = 0;
  for (const Plate& p : plates) {
    const std::string name = std::to_string(p.reads) + " reads, seed " + std::to_string(p.seed);
    const fs::path dir = Simulate("e2e_plate_" + std::to_string(p.reads), p.reads, p.seed);
    const RProgramRun r = Assemble(dir / "reads" / "scf", dir / "out", 0);
    ASSERT_EQ(r.ExitCode, 0) << name << r.Out;
    const RIdentity id = Identity(dir / "reads" / "reference.fasta", dir / "out" / "Contig.FASTA");
    EXPECT_EQ(id.contigs, 1) << name;
    EXPECT_GE(id.identity, 99.98) << name;
    EXPECT_GT(id.refEnd - id.refStart, 7000) << name;
    // Every read that is not in the contig is named in the closing list.
    const std::size_t only = r.Out.find("\n Only ");
    const std::size_t list = r.Out.find("  The following samples were not assembled:\n");
    if (only != std::string::npos) {
      std::istringstream counts(r.Out.substr(only + 7));
      int assembled = 0, total = 0;
      std::string of;
      counts >> assembled >> of >> total;
      ASSERT_NE(list, std::string::npos) << name;
      int named = 0;
      for (std::size_t at = r.Out.find("\n   * ", list); at != std::string::npos; at = r.Out.find("\n   * ", at + 1))
        ++named;
      EXPECT_EQ(named, total - assembled) << name;
    }
    if (p.reads == 96) first = id.identity;
    if (p.reads == 384) {
      EXPECT_GE(id.identity, first) << "384 reads against 96";
    }
  }
}

TEST(EndToEnd, SimulatedFastaReadsAssembleToo) {
  const fs::path dir = Simulate("e2e_fasta", 96, 3);
  const RProgramRun r = Assemble(dir / "reads" / "fasta", dir / "out", 0);
  ASSERT_EQ(r.ExitCode, 0) << r.Out;
  const RIdentity id = Identity(dir / "reads" / "reference.fasta", dir / "out" / "Contig.FASTA");
  EXPECT_GE(id.contigs, 1);
  EXPECT_GT(id.refEnd - id.refStart, 5000);
}

TEST(EndToEnd, SameBytesOnEveryRunAndOnAnyNumberOfThreads) {
  const fs::path dir = Simulate("e2e_repeat", 96, 4);
  std::string contig, log;
  for (int threads : {1, 8, 8, 3}) {
    const RProgramRun r = Assemble(dir / "reads" / "scf", dir / "out", threads);
    ASSERT_EQ(r.ExitCode, 0) << r.Out;
    const std::string c = testdata::ReadAll((dir / "out" / "Contig.FASTA").string());
    const std::string l = testdata::ReadAll((dir / "out" / "AssemblyLog.txt").string());
    if (contig.empty()) {
      contig = c;
      log = l;
      continue;
    }
    EXPECT_TRUE(c == contig) << threads << " threads: the contig differs";
    EXPECT_TRUE(testlog::WithoutTimes(l) == testlog::WithoutTimes(log)) << threads << " threads: the log differs";
  }
}
