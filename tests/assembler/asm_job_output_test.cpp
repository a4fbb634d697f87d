// The contig written as FASTA pieces, one file and one report per piece, and the
// banners of a job.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "job_matrix.h"
#include "kestro/seams.h"
#include "kestro/whole_file.h"
#include "test_data.h"

namespace {

namespace fs = std::filesystem;
using namespace jobtest;

struct SilentBeeper : IBeeper {
  void Beep(int, int) override {}
};

std::string FastaBases(const fs::path& p) {
  const std::string text = testdata::ReadAll(p.string());
  const size_t eol = text.find('\n');
  std::string bases;
  for (char c : text.substr(eol == std::string::npos ? text.size() : eol + 1))
    if (c != '\r' && c != '\n') bases += c;
  return bases;
}

std::vector<std::string> LinesFrom(const TRamLog& log, const std::string& first) {
  const auto& lines = log.Lines();
  auto it = std::find(lines.begin(), lines.end(), first);
  return {it, lines.end()};
}

struct ContigJob {
  TAsmJobAbst job;
  fs::path dir;
  explicit ContigJob(const std::string& name, const std::string& contig) : dir(testdata::ScratchDir(name)) {
    job.ProjName = (dir / "Contig.TolvoProj").string();
    job.ContigPrefix = "";
    job.ContigExt = ".FASTA";
    job.BatchType = baBatchFold;  // no boxes
    job.AddLine(Line("ACGT", 0));
    job.AddLine(ContigLine(contig));
    job.Contig()->SetFileName(job.ContigFullName());
  }
};

TEST(AsmJobOutput, ContigNames) {
  TAsmJobAbst job;
  job.ProjName = "/out/run/Contig.TolvoProj";
  job.ContigPrefix = "";
  job.ContigExt = ".FASTA";
  EXPECT_EQ(job.ContigName(), "Contig.FASTA");
  EXPECT_EQ(job.ContigFullName(), "/out/run/Contig.FASTA");
  job.ContigPrefix = "P_";
  EXPECT_EQ(job.ContigName(), "P_Contig.FASTA");
  job.ProjName = "";
  EXPECT_THROW(job.ContigFullName(), std::exception);
}

// A C - G T . . T T A: two pieces, each reported with its own file.
TEST(AsmJobOutput, PiecesWrittenWithTheirReports) {
  ContigJob c("contig_pieces", "AC-GT..TTA");
  EXPECT_TRUE(c.job.SaveContig(false));
  EXPECT_EQ(FastaBases(c.dir / "Contig.FASTA"), "ACGT");
  EXPECT_EQ(FastaBases(c.dir / "Contig-2.FASTA"), "TTA");
  EXPECT_FALSE(fs::exists(c.dir / "Contig-3.FASTA"));
  const auto second = LinesFrom(c.job.Log, "#3#  CONTIG 2");
  ASSERT_GE(second.size(), 8u) << c.job.Log.RawText();
  EXPECT_EQ(second[1], "#3#    Name: Contig-2");
  EXPECT_EQ(second[2], "#3#    Length (before vector removal): 3 bases");
  EXPECT_EQ(second[3], "#3#    Vectors removed: none.");
  EXPECT_EQ(second[4], "#3#    Quality ");
  EXPECT_EQ(second[5], "#3#       No. of ambiguities (before automatic error correction): 0");
  EXPECT_EQ(second[6], "#3#       Mismatch ratio: 0%");
  EXPECT_EQ(second[7], "#4#    Contig saved as: " + (c.dir / "Contig-2.FASTA").string());
  const auto first = LinesFrom(c.job.Log, "#3#  CONTIG 1");
  EXPECT_EQ(first[2], "#3#    Length (before vector removal): 4 bases");
  EXPECT_EQ(first[7], "#4#    Contig saved as: " + (c.dir / "Contig.FASTA").string());
}

TEST(AsmJobOutput, ReverseAndGapOnlyPieces) {
  ContigJob c("contig_reverse", "AACG.--.GGT");
  EXPECT_TRUE(c.job.SaveContig(true));
  EXPECT_EQ(FastaBases(c.dir / "Contig.FASTA"), "CGTT");
  EXPECT_EQ(FastaBases(c.dir / "Contig-2.FASTA"), "");  // only gaps: an empty piece
  EXPECT_EQ(FastaBases(c.dir / "Contig-3.FASTA"), "ACC");
  EXPECT_NE(c.job.Log.RawText().find("#3#    Length (before vector removal): 0 bases"), std::string::npos);

  ContigJob none("contig_none", "....");
  EXPECT_FALSE(none.job.SaveContig(false));
  EXPECT_TRUE(fs::is_empty(none.dir));
}

// A piece that cannot be written fails the save and is reported with its own path;
// the other pieces are still written.
TEST(AsmJobOutput, OneFailedPieceFailsTheSave) {
  seams::SetBeeper(std::make_unique<SilentBeeper>());
  ContigJob c("contig_fail", "ACGT.TTA.GGCC");
  fs::create_directories(c.dir / "Contig-2.FASTA");  // a folder takes the name
  EXPECT_FALSE(c.job.SaveContig(false));
  EXPECT_EQ(FastaBases(c.dir / "Contig.FASTA"), "ACGT");
  EXPECT_EQ(FastaBases(c.dir / "Contig-3.FASTA"), "GGCC");
  const auto second = LinesFrom(c.job.Log, "#3#  CONTIG 2");
  ASSERT_GE(second.size(), 2u);
  // the usual explanation, with the system's reason under its first line
  const std::string path = (c.dir / "Contig-2.FASTA").string();
  EXPECT_EQ(second[1].rfind("#6#    Cannot save the contig: Cannot write to \"" + path + "\"", 0), 0u) << second[1];
  const std::size_t reason = second[1].find("\"" + path + "\": " + std::strerror(EISDIR));
  EXPECT_LT(reason, second[1].find("Possilbe cause:")) << second[1];
  seams::SetBeeper(nullptr);
}

// Pieces an earlier run wrote beyond this run's last one go, and the log names each; names
// that only look like pieces, and a folder of a piece's name, stay.
TEST(AsmJobOutput, EarlierPiecesBeyondTheLastAreRemoved) {
  ContigJob c("contig_earlier", "ACGT.TTA");
  for (const char* name : {"Contig-3.FASTA", "Contig-12.FASTA", "Contig-03.FASTA", "Contig-3.FASTA.bak",
                           "contig-3.FASTA", "Contig-3.fasta", "Other-3.FASTA"})
    ASSERT_TRUE(WriteFileAtomic((c.dir / name).string(), ">old\nACGT\n"));
  fs::create_directories(c.dir / "Contig-4.FASTA");
  EXPECT_TRUE(c.job.SaveContig(false));
  EXPECT_EQ(FastaBases(c.dir / "Contig-2.FASTA"), "TTA");
  EXPECT_FALSE(fs::exists(c.dir / "Contig-3.FASTA"));
  EXPECT_FALSE(fs::exists(c.dir / "Contig-12.FASTA"));
  for (const char* kept : {"Contig-03.FASTA", "Contig-3.FASTA.bak", "contig-3.FASTA", "Contig-3.fasta", "Other-3.FASTA",
                           "Contig-4.FASTA"})
    EXPECT_TRUE(fs::exists(c.dir / kept)) << kept;
  const auto tail = LinesFrom(c.job.Log, "#3#    Removed a contig piece of an earlier run: " +
                                             (c.dir / "Contig-12.FASTA").string());
  ASSERT_GE(tail.size(), 2u) << c.job.Log.RawText();
  EXPECT_EQ(tail[1], "#3#    Removed a contig piece of an earlier run: " + (c.dir / "Contig-3.FASTA").string());
}

// A save that fails (here a folder takes a piece's name, as a full disk would fail it)
// removes nothing of an earlier run: its pieces are all the user may still have.
TEST(AsmJobOutput, AFailedSaveKeepsTheEarlierPieces) {
  seams::SetBeeper(std::make_unique<SilentBeeper>());
  struct Case {
    const char* contig;
    const char* inTheWay;
    const char* earlier;
  };
  for (const Case& k :
       {Case{"ACGT", "Contig.FASTA", "Contig-2.FASTA"}, Case{"ACGT.TTA", "Contig-2.FASTA", "Contig-3.FASTA"}}) {
    ContigJob c(std::string("contig_failed_") + k.inTheWay, k.contig);
    fs::create_directories(c.dir / k.inTheWay);
    ASSERT_TRUE(WriteFileAtomic((c.dir / k.earlier).string(), ">old\nACGT\n"));
    EXPECT_FALSE(c.job.SaveContig(false));
    EXPECT_EQ(FastaBases(c.dir / k.earlier), "ACGT") << k.inTheWay;
    EXPECT_EQ(c.job.Log.RawText().find("Removed a contig piece"), std::string::npos) << k.inTheWay;
  }
  seams::SetBeeper(nullptr);
}

TEST(AsmJobOutput, MismatchRatioCutToOneDecimal) {
  struct Case {
    int bases, mismatches;
    const char* shown;
    bool warned;
    int uncovered = 0;  // "." columns after the bases
  };
  // The percentage is cut, never rounded: 1 % exactly is no warning, 1.04 % shows as 1.0 and is.
  // Only covered columns count: 2 of 100 bases is 2 %, however many "." columns follow.
  for (const Case& k : {Case{100, 1, "1", false}, Case{2500, 26, "1.0", true}, Case{100, 0, "0", false},
                        Case{1000, 19, "1.9", true}, Case{100, 2, "2", true, 100}}) {
    ContigJob c("contig_ratio", std::string(static_cast<size_t>(k.bases), 'A') +
                                    std::string(static_cast<size_t>(k.uncovered), '.'));
    for (int i = 1; i <= k.mismatches; ++i) c.job.Contig()->setMismatch(i, msMisUnsolved);
    c.job.TotalMismatches = k.mismatches;
    ASSERT_TRUE(c.job.SaveContig(false));
    const std::string log = c.job.Log.RawText();
    EXPECT_NE(log.find(std::string("#3#       Mismatch ratio: ") + k.shown + "%"), std::string::npos) << log;
    EXPECT_EQ(log.find("Mismatch ratio is higher than 1% !") != std::string::npos, k.warned) << k.bases;
  }
}

TEST(AsmJobOutput, Banners) {
  TAsmJobAbst job;
  job.ShowJobEndHeader();  // without a start: measured from 0
  job.Log.Clear();
  job.BatchType = baBatchPtrn;
  job.CurrentSet = 4;
  job.ShowJobStartHeader();
  const auto& l = job.Log.Lines();
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[2], "#7#    " + std::string(33, '='));
  EXPECT_EQ(l[3], "#7#       SEQUENCE ASSEMBLY STARTED");
  EXPECT_EQ(l[4], "#7#         [Set 4]");
  EXPECT_EQ(l[7], "#3#    (Press and hold Escape to abort the job)");
  job.ShowJobEndHeader();
  EXPECT_EQ(job.Log.Lines()[10], "#7#         SEQUENCE ASSEMBLY DONE    ");
  EXPECT_EQ(job.Log.Lines()[11].rfind("#3#            Time: ", 0), 0u);
}

}  // namespace
