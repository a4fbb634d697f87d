// SCF files made from real ABIF traces by an independent converter, checked against an
// independent SCF dumper, both ways.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <vector>

#include "scf_fixture.h"

namespace {

// One row of the dump's base section. The probabilities stand in the order A, C, G, T and are int
// so that the stream reads them as numbers, not as characters.
struct DumpBase {
  char letter;
  std::uint32_t peak;
  std::array<int, 4> prob;
};

struct Dump {
  std::array<std::vector<std::uint16_t>, 4> traces;
  std::vector<DumpBase> bases;
  std::string comments;
};

// Runs the dumper and sorts its text by section: a line starting with '[' names the section for
// the lines after it, and lines of other sections are dropped.
Dump ScfDump(const std::string& path) {
  std::istringstream in(testdata::RunCommand("scf_dump '" + path + "'"));
  Dump d;
  std::string line, section;
  const std::array<std::string, 4> names = {"[A_Trace]", "[C_Trace]", "[G_Trace]", "[T_Trace]"};
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      section = line;
      continue;
    }
    // Comments are taken before the check for empty lines, so blank lines inside a comment are
    // kept.
    if (section == "[Comments]") {
      d.comments += line + "\n";
      continue;
    }
    if (line.empty()) continue;
    std::istringstream f(line);
    if (section == "[Bases]") {
      DumpBase b{};
      f >> b.letter >> b.peak >> b.prob[0] >> b.prob[1] >> b.prob[2] >> b.prob[3];
      d.bases.push_back(b);
    }
    for (int ch = 0; ch < 4; ++ch)
      if (section == names[ch]) {
        long v = -1;
        f >> v;
        d.traces[ch].push_back(static_cast<std::uint16_t>(v));
      }
  }
  return d;
}

// The letters the reader keeps as they are, in either case; for others, such as U, X or '-', the
// comparison expects N.
bool Accepted(char c) {
  const std::string ok = "ABCDGHKMNRSTVWYabcdghkmnrstvwy";
  return ok.find(c) != std::string::npos;
}

// Compares an object with a dump, base by base. With asRead the dump's raw values first get the
// same repairs as the reader makes; without it they must match exactly. BaseArray counts from 1,
// the dump from 0.
void ExpectSameAsDump(const TScfObj& scf, const Dump& d, bool asRead, const std::string& what) {
  for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(*scf.Traces()[ch], d.traces[ch]) << what << " channel " << ch;
  ASSERT_EQ(scf.NoOfBases(), d.bases.size()) << what;
  // One value above 100 anywhere changes the scale of the whole file, so all bases are searched
  // before the first is compared.
  bool over100 = false;
  for (const auto& b : d.bases)
    for (int p : b.prob) over100 |= p > 100;
  std::uint32_t prev = 0;
  for (std::size_t i = 0; i < d.bases.size(); ++i) {
    const TBase_v30& got = scf.BaseArray[i + 1];
    DumpBase want = d.bases[i];
    if (asRead) {  // the reader's repairs
      if (!Accepted(want.letter)) want.letter = 'N';
      // A peak equal to the one before it moves up by one, measured against the repaired value: 5,
      // 5, 5 becomes 5, 6, 5. As prev starts at 0, a first peak of 0 becomes 1.
      if (want.peak == prev && prev < scf.NrOfSamples()) want.peak = prev + 1;
      prev = want.peak;
      if (over100)
        for (int& p : want.prob) p /= 5;
    }
    EXPECT_EQ(got.Base, want.letter) << what << " base " << i + 1;
    EXPECT_EQ(got.Ptr2Smpl, want.peak) << what << " base " << i + 1;
    const std::array<int, 4> prob = {got.prob_A, got.prob_C, got.prob_G, got.prob_T};
    EXPECT_EQ(prob, want.prob) << what << " base " << i + 1;
  }
}

}  // namespace

TEST(ScfRealFiles, ConverterOutputReadsLikeDumpAndOurOutputDumpsLikeOurData) {
  const auto dir = testdata::ScratchDir("scf_real");
  for (const auto& abi : scftest::RealAbiFiles()) {
    const std::string name = std::filesystem::path(abi).filename().string();
    const std::string scfPath = scftest::ConvertToScf(abi, dir);
    const Dump theirs = ScfDump(scfPath);
    ASSERT_GT(theirs.bases.size(), 10u) << name;

    TRamLog log;
    TScfRead r(&log);
    ASSERT_TRUE(r.LoadFromFile(scfPath)) << name << ": " << log.Text();
    ExpectSameAsDump(r, theirs, true, name + " as read");
    std::string comments = r.Comments;
    // Drops the CR of each pair, since ScfDump joins its lines with a bare LF.
    for (std::size_t p; (p = comments.find("\r\n")) != std::string::npos;) comments.erase(p, 1);
    // Only the leading part is compared, because ScfDump ends every line with LF, also where the
    // stored comment has none.
    EXPECT_EQ(theirs.comments.substr(0, comments.size()), comments) << name;

    TScfWriter w(&log);
    // The header comes first, then the sample count, then arrays that fit it: the writer throws
    // when a trace and the count disagree.
    w.H = r.H;
    w.SetNrOfSamples(r.NrOfSamples());
    w.TraceA = r.TraceA; w.TraceC = r.TraceC; w.TraceG = r.TraceG; w.TraceT = r.TraceT;
    w.BaseArray = r.BaseArray;
    w.Comments = r.Comments;
    const std::string ours = (dir / (name + ".ours.scf")).string();
    ASSERT_TRUE(w.SaveToFile(ours));
    // The data in r is already repaired, so the dump of our file must match it without further
    // repairs.
    ExpectSameAsDump(r, ScfDump(ours), false, name + " as written");
  }
}

TEST(ScfRealFiles, DumperReadsOurFullRangeAndOneByteTraces) {
  // Values above 32767 and full-swing steps, and one-byte samples, as the dumper sees them.
  const auto dir = testdata::ScratchDir("scf_real_range");
  for (std::uint32_t sampleSize : {2u, 1u}) {
    TRamLog log;
    TScfWriter w(&log);
    scftest::Fill(w, 4000, "ACGTNACGTNACGTRYKM", sampleSize);
    const auto top = static_cast<std::uint16_t>(sampleSize == 2 ? 65535 : 255);
    // The jumps from top to 0 and back make the differences wrap around at the sample width.
    w.TraceA[10] = top;
    w.TraceA[11] = 0;
    w.TraceA[12] = top;
    const std::string path = (dir / ("s" + std::to_string(sampleSize) + ".scf")).string();
    ASSERT_TRUE(w.SaveToFile(path));
    ExpectSameAsDump(w, ScfDump(path), false, "sample size " + std::to_string(sampleSize));
  }
}
