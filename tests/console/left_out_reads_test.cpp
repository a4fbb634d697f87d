// Reads that do not reach the contig are each named, with why, on standard output and in
// "AssemblyLog.txt": a file that cannot be loaded, a read without neighbours and the reads
// of other contigs beyond a coverage gap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_program.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {

std::string Rc(const std::string& s) {
  std::string r(s.rbegin(), s.rend());
  for (char& c : r) c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
  return r;
}

void WriteFasta(const fs::path& p, const std::string& bases) {
  std::ofstream(p, std::ios::binary) << ">" << p.stem().string() << "\n" << bases << "\n";
}

// One amplicon of the plasmid read from both ends: 450 bases forward from its start and
// 450 bases reverse from its end, overlapping in the middle.
void AmpliconPair(const fs::path& dir, const std::string& name, int start, int length) {
  const std::string amplicon = testdata::Plasmid().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  WriteFasta(dir / (name + "_F.fasta"), amplicon.substr(0, 450));
  WriteFasta(dir / (name + "_R.fasta"), Rc(amplicon.substr(amplicon.size() - 450)));
}

}  // namespace

// Four amplicon pairs in one folder: the first two amplicons overlap and make the contig
// (4 reads); the other two pairs lie far away and are each a contig of their own.
TEST(LeftOutReads, EveryReadOutsideTheContigIsNamedWithItsReason) {
  const fs::path dir = testdata::ScratchDir("left_out_reads");
  AmpliconPair(dir, "amp1", 0, 700);
  AmpliconPair(dir, "amp2", 500, 700);
  AmpliconPair(dir, "amp3", 3000, 700);
  AmpliconPair(dir, "amp4", 6000, 700);
  std::string junk;
  for (int i = 0; i < 300; ++i) junk += "ACGT"[(i * 7 + i / 5) % 4];
  WriteFasta(dir / "lone.fasta", junk);
  std::ofstream(dir / "broken.scf", std::ios::binary) << "not a trace";
  const fs::path out = dir / "out";
  const RProgramRun r = RunProgram(TOLVO_CONSOLE, {"--InputFolder=" + dir.string(), "--OutputFolder=" + out.string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Out;
  const std::string log = testdata::ReadAll((out / "AssemblyLog.txt").string());

  const std::string beyond = ": beyond a coverage gap (it belongs to a different contig)";
  const std::string named[] = {
      "   * broken.scf: failed screening (the file could not be loaded)",
      "   * lone.fasta: no neighbour (it overlaps no other read)",
      "   * amp4_R.fasta" + beyond, "   * amp4_F.fasta" + beyond,
      "   * amp3_R.fasta" + beyond, "   * amp3_F.fasta" + beyond,
  };
  const std::size_t list = r.Out.find("  The following samples were not assembled:\n");
  ASSERT_NE(list, std::string::npos) << r.Out;
  std::size_t at = list;
  for (const std::string& line : named) {
    const std::size_t found = r.Out.find("\n" + line + "\n", list);
    EXPECT_NE(found, std::string::npos) << line << "\n" << r.Out;
    EXPECT_GE(found, at) << line << ": out of order";
    at = found;
    const std::size_t inLog = log.find("\r\n" + line);
    EXPECT_TRUE(inLog != std::string::npos && (log.compare(inLog + 2 + line.size(), 2, "\r\n") == 0 ||
                                               inLog + 2 + line.size() == log.size()))
        << line;
  }
  for (const char* read : {"amp1_F", "amp1_R", "amp2_F", "amp2_R"})
    EXPECT_EQ(r.Out.find(std::string("   * ") + read), std::string::npos) << read << " is in the contig";
  // Where each read of another contig was taken out.
  for (const char* read : {"amp3_F", "amp3_R", "amp4_F", "amp4_R"})
    EXPECT_NE(r.Out.find(std::string("    Sample '") + read + "' is left out: it belongs to a different contig"),
              std::string::npos)
        << read;
  EXPECT_NE(r.Out.find(" Only 4 of "), std::string::npos) << r.Out;
}
