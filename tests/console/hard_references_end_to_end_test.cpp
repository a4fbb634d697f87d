// Plates from references that are hard to assemble: a plasmid with two AT-rich stretches of
// TATA runs, poly-T runs and random A/T (alike on both strands and alike each other), and a
// chloroplast stretch with tandem look-alike repeats. Each must give one contig over the
// reference, true to it where an independent aligner lays it, with every read in it: no
// join of a region to its own reverse complement, no skipped stretch, no read left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_program.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {

// A/T stretch of n letters from a fixed generator: TA runs, T runs and random A/T pieces.
std::string AtRich(int n, unsigned seed) {
  const auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  std::string s;
  while (static_cast<int>(s.size()) < n) {
    switch (next(3)) {
      case 0: for (unsigned k = 5 + next(16); k > 0; --k) s += "TA"; break;
      case 1: s += std::string(8 + next(13), 'T'); break;
      default: for (unsigned k = 10 + next(31); k > 0; --k) s += next(2) ? 'A' : 'T';
    }
  }
  s.resize(static_cast<std::size_t>(n));
  return s;
}

fs::path WriteFasta(const fs::path& dir, const std::string& name, const std::string& seq) {
  const fs::path path = dir / (name + ".fasta");
  std::ofstream(path) << ">" << name << "\n" << seq << "\n";
  return path;
}

struct RJudged {
  int contigs = 0;
  long length = 0, refStart = 0, refEnd = 0;
  double identity = 0;
};

// Simulates 800-base reads of the reference (or of its region), assembles them and judges
// the contig with scripts/contig_identity.py.
RJudged AssembleAndJudge(const fs::path& dir, const fs::path& reference, int reads, int seed,
                         const std::vector<std::string>& region, std::string& out) {
  std::vector<std::string> args = {"--reference", reference.string(), "--out", (dir / "reads").string(),
                                   "--reads", std::to_string(reads), "--seed", std::to_string(seed),
                                   "--min-len", "800", "--max-len", "800", "--failed", "0"};
  args.insert(args.end(), region.begin(), region.end());
  const RProgramRun sim = RunProgram(READ_SIMULATOR, args);
  EXPECT_EQ(sim.ExitCode, 0) << sim.Err;
  const RProgramRun r = RunProgram(TOLVO_CONSOLE, {"--InputFolder=" + (dir / "reads" / "scf").string(),
                                                   "--OutputFolder=" + (dir / "out").string()});
  EXPECT_EQ(r.ExitCode, 0) << r.Out;
  out = r.Out;
  std::istringstream lines(testdata::RunCommand(testdata::kPython + " " + PROJECT_SOURCE_DIR +
                                                "/scripts/contig_identity.py '" +
                                                (dir / "reads" / "reference.fasta").string() + "' '" +
                                                (dir / "out" / "Contig.FASTA").string() + "'"));
  RJudged j;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream f(line);
    std::string file, record, strand;
    long columns, identical;
    f >> file >> record >> j.length >> strand >> j.refStart >> j.refEnd >> columns >> identical >> j.identity;
    ++j.contigs;
  }
  return j;
}

void ExpectTrueSingleContig(const RJudged& j, long referenceLength, const std::string& out) {
  EXPECT_EQ(j.contigs, 1);
  EXPECT_GE(j.identity, 99.9);
  EXPECT_GE(j.refEnd - j.refStart, referenceLength * 97 / 100) << "span " << j.refStart << "-" << j.refEnd;
  // a skipped stretch or a reverse-complemented join makes the contig shorter than its span
  EXPECT_LE(std::labs(j.length - (j.refEnd - j.refStart)), 10) << "contig of " << j.length << " bases";
  EXPECT_NE(out.find(" All samples assembled."), std::string::npos) << out;
}

}  // namespace

TEST(HardReferences, PlasmidWithAtRichStretchesMakesOneTrueContig) {
  const std::string p = testdata::Plasmid();
  const std::string ref = p.substr(0, 3000) + AtRich(1100, 7) + p.substr(3000, 4000) + AtRich(1200, 11) + p.substr(7000);
  const fs::path dir = testdata::ScratchDir("hard_at_plasmid");
  std::string out;
  const RJudged j = AssembleAndJudge(dir, WriteFasta(dir, "at_plasmid", ref), 384, 1, {}, out);
  ExpectTrueSingleContig(j, static_cast<long>(ref.size()), out);
}

TEST(HardReferences, ChloroplastStretchWithLookAlikeRepeatsMakesOneTrueContig) {
  const fs::path dir = testdata::ScratchDir("hard_chloroplast");
  const fs::path fasta = dir / "chloroplast.fasta";
  testdata::RunCommand(testdata::kPython + " -c \"from Bio import SeqIO; import gzip; r = SeqIO.read(gzip.open('" +
                       testdata::kBioDoc + "/GenBank/NC_000932.gb.gz', 'rt'), 'genbank'); open('" + fasta.string() +
                       "', 'w').write('>NC_000932\\n' + str(r.seq) + '\\n')\"");
  std::string out;
  const RJudged j = AssembleAndJudge(dir, fasta, 384, 31, {"--region", "40000", "30000"}, out);
  ExpectTrueSingleContig(j, 30000, out);
}
