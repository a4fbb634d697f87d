// The consensus engine's decision rules as tables of columns, its counting buckets and its
// self-test over a table file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assembler/alignment_mode.h"
#include "assembler/consensor.h"
#include "kestro/seams.h"
#include "test_data.h"

namespace {
// "A40 -0 r25 -1:62": one cell per word, base then QV, and after a colon the cell's
// weight in the assembly vote when it is not its QV.
struct RWeighed {
  RCell5 cell;
  int weight;
};
std::vector<RWeighed> Weighed(const std::string& words) {
  std::vector<RWeighed> cells;
  std::istringstream in(words);
  for (std::string w; in >> w;) {
    RCell5 c{};
    c.Base = LetterCode(w[0]);
    c.QV = static_cast<std::uint8_t>(std::stoi(w.substr(1)));
    const auto colon = w.find(':');
    cells.push_back({c, colon == std::string::npos ? c.QV : std::stoi(w.substr(colon + 1))});
  }
  return cells;
}

std::vector<RCell5> Cells(const std::string& words) {
  std::vector<RCell5> cells;
  for (const RWeighed& w : Weighed(words)) cells.push_back(w.cell);
  return cells;
}

// n copies of a word, blank-separated.
std::string Times(int n, const std::string& word) {
  std::string s;
  for (int i = 0; i < n; ++i) s += word + " ";
  return s;
}

struct Decision {
  char base;
  int mism, mut;
  std::string rule;
  bool operator==(const Decision&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Decision& d) {
  return o << d.base << "/" << d.mism << "/" << d.mut << " " << d.rule;
}

Decision Decide(const std::string& column, TAlignmentMode mode, int threshold = 25) {
  TConsensor c;
  c.Mode = mode;
  c.QvThreshold = threshold;
  for (const RWeighed& w : Weighed(column)) c.AddBase(w.cell, w.weight);
  RCell5 r;
  c.Consens(r);
  return {CellLetter(r), r.MismStatus, r.CtgMutation, c.ResultCase};
}

struct Messages : INotifier {
  std::vector<std::string>* texts;
  explicit Messages(std::vector<std::string>* t) : texts(t) {}
  void Show(TMsgKind, const std::string&, const std::string&, const std::string& t) override {
    texts->push_back(t);
  }
  bool Ask(const std::string&, const std::string&) override { return false; }
};
}  // namespace

TEST(Consensor, AssemblyModeRules) {
  struct Case {
    std::string column;
    Decision want;
    int threshold = 25;
  } cases[] = {
      {"A40 A40 A20", {'A', 0, 0, "NM1"}},
      {"A40", {'A', 0, 0, "NM0"}},
      {"A40 G20", {'A', 1, 0, "NM2"}},
      {"A30 G30 G30", {'G', 1, 0, "NM2"}},
      // a tie of the weights falls back to the best cell, and with equal QVs to the
      // counters, where a tie keeps the earlier letter
      {"C30 A30", {'A', 1, 0, "NM2"}},
      {"C0 A0 A0", {'A', 1, 0, "NM2"}},
      {"A30 -0", {'A', 1, 0, "G1"}},
      {"T30 -30", {'T', 1, 0, "G1"}},
      {"-0 -0", {'-', 0, 0, "G2"}},
      {"A10 -5", {'A', 1, 0, "G5"}},
      {"A10 -5:20", {'-', 1, 0, "G5"}},
      {"A10 -5:10", {'-', 1, 0, "G5"}},  // a tie keeps the row's gap
      {"A10 -5", {'A', 1, 0, "G1"}, 5},
      // ambiguity letters with gaps: the heavier side, or on a tie the best cell (a gap
      // when it is not good)
      {"R30 -0 R20", {'R', 1, 0, "GI1"}},
      {"R30 -0 Y40", {'Y', 1, 0, "GI3"}},
      {"R20 -0", {'R', 1, 0, "GI1"}},
      {"R20 -1:20", {'-', 1, 0, "GI1"}},
      {"A30 R40", {'R', 1, 0, "NIB"}},
      {"N30 N20", {'N', 1, 0, "NI1"}},
      {"R30 Y20", {'R', 1, 0, "NI2"}},
      {"R30 Y30", {'N', 1, 0, "NI2"}},
      // letters count without regard to case; the base keeps its own
      {"a30 A20", {'a', 0, 0, "NM1"}},
      {"t20 G30 T20", {'t', 1, 0, "NM2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Decide(c.column, alAssembly, c.threshold), c.want) << c.column;
}

// Columns where the reads disagree follow the weight of the evidence, not the one cell of
// the highest QV. A gap inside a read weighs its flanking bases (": weight").
TEST(Consensor, AssemblyModeFollowsTheWeightOfTheReads) {
  struct Case {
    std::string column;
    Decision want;
  } cases[] = {
      // inserted gaps (QV 1) between good bases outnumber one read's extra base
      {Times(22, "-1:30") + "A27", {'-', 1, 0, "G1"}},
      // eleven reads against one of a higher QV
      {Times(11, "A20") + "T33", {'A', 1, 0, "NM2"}},
      // three gaps, two between bases of QV 62, against one G of QV 27
      {"-1:62 -1:62 -1:12 G27", {'-', 1, 0, "G1"}},
      // the same cells with the gaps at their own QV: the G is heavier
      {"-1 -1 -1 G27", {'G', 1, 0, "G1"}},
      // a true tie: the Part's rule, the best cell, decides
      {"A30 -1:30", {'A', 1, 0, "G1"}},
      {"A30 G30", {'A', 1, 0, "NM2"}},
      // a single read, and a column of gaps only
      {"T12", {'T', 0, 0, "NM0"}},
      {"-1:40", {'-', 0, 0, "G2"}},
      {"-1:40 -1:20 -0:0", {'-', 0, 0, "G2"}},
      // ambiguity letters: each letter is one side of the vote
      {"N40 A30 A30", {'A', 1, 0, "NIB"}},
      {"N40 A30 C30", {'N', 1, 0, "NIB"}},
      {"R30 Y20 Y20", {'Y', 1, 0, "NI2"}},
      {"N5 -1:30 -1:30", {'-', 1, 0, "GI1"}},
      // every base below the threshold: still the heavier side, not a gap by rule
      {Times(10, "A20") + "-1:20", {'A', 1, 0, "G5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decide(c.column, alAssembly), c.want) << c.column;
  EXPECT_EQ(GapWeight(62, 30), 30);
  EXPECT_EQ(GapWeight(-1, 30), 30);
  EXPECT_EQ(GapWeight(40, -1), 40);
  EXPECT_EQ(GapWeight(-1, -1), 0);
}

TEST(Consensor, MutationModeRules) {
  // Outcomes in modes 1, 2, 3 (= 4) and 5.
  struct Case {
    std::string column;
    Decision want[4];
  } cases[] = {
      {"R30 -0", {{'-', 1, 0, "GI1"}, {'-', 1, 0, "GI1"}, {'.', 0, 0, "GI1"}, {'R', 0, 1, "GI1"}}},
      {"R30 R20 -0", {{'-', 1, 0, "GI2"}, {'R', 1, 0, "GI2"}, {'.', 0, 0, "GI2"}, {'R', 0, 1, "GI2"}}},
      {"R30 Y40 -0", {{'-', 1, 0, "GI3"}, {'N', 1, 0, "GI3"}, {'.', 0, 0, "GI3"}, {'N', 0, 1, "GI3"}}},
      {"A30 -0", {{'A', 0, 2, "G2"}, {'A', 1, 0, "G2"}, {'A', 0, 2, "G2"}, {'A', 0, 2, "G2"}}},
      {"A30 G40 -0", {{'R', 0, 1, "G1"}, {'G', 1, 0, "G1"}, {'R', 0, 1, "G1"}, {'R', 0, 1, "G1"}}},
      {"A10 G20 -0", {{'-', 1, 0, "G5"}, {'-', 1, 0, "G5"}, {'.', 0, 0, "G5"}, {'.', 0, 0, "G5"}}},
      {"A10 G40 C30 -0", {{'S', 0, 1, "G4"}, {'G', 1, 0, "G4"}, {'S', 0, 1, "G4"}, {'S', 0, 1, "G4"}}},
      {"A10 G40 -0", {{'G', 0, 2, "G3"}, {'G', 1, 0, "G3"}, {'G', 0, 2, "G3"}, {'G', 0, 2, "G3"}}},
      {"N30 N20", {{'N', 1, 0, "NI1"}, {'N', 0, 1, "NI1"}, {'.', 0, 0, "NI1"}, {'N', 0, 1, "NI1"}}},
      {"R30 Y20", {{'N', 1, 0, "NI2"}, {'N', 1, 0, "NI2"}, {'.', 0, 0, "NI2"}, {'R', 0, 1, "NI2"}}},
      {"A30", {{'A', 0, 0, "NM0"}, {'A', 0, 0, "NM0"}, {'.', 0, 0, "NM0"}, {'.', 0, 0, "NM0"}}},
      {"A30 A10", {{'A', 0, 0, "NM1"}, {'A', 0, 0, "NM1"}, {'.', 0, 0, "NM1"}, {'.', 0, 0, "NM1"}}},
      {"A30 G40", {{'R', 0, 1, "NM2"}, {'G', 1, 0, "NM2"}, {'R', 0, 1, "NM2"}, {'R', 0, 1, "NM2"}}},
      {"A10 G20", {{'G', 1, 0, "NM5"}, {'G', 1, 0, "NM5"}, {'.', 0, 0, "NM5"}, {'.', 0, 0, "NM5"}}},
      {"A10 G40 C30", {{'S', 0, 1, "NM3"}, {'G', 1, 0, "NM3"}, {'S', 0, 1, "NM3"}, {'S', 0, 1, "NM3"}}},
      {"A10 G40", {{'G', 1, 0, "NM4"}, {'G', 1, 0, "NM4"}, {'.', 0, 0, "NM4"}, {'.', 0, 0, "NM4"}}},
      // bases and ambiguity letters together: the ambiguity cells' QVs become 1 (99 in
      // mode 5) before the rules run, so R is a low cell in modes 1-4 and a good one in 5
      {"A30 R20", {{'A', 1, 0, "NM4"}, {'A', 1, 0, "NM4"}, {'.', 0, 0, "NM4"}, {'R', 0, 1, "NM2"}}},
  };
  const TAlignmentMode modes[] = {alMutSame1, alMutSame2, alMutHaplo3, alMutDiff5};
  for (const Case& c : cases) {
    for (int m = 0; m < 4; ++m) EXPECT_EQ(Decide(c.column, modes[m]), c.want[m]) << c.column << " mode " << int(modes[m]);
    EXPECT_EQ(Decide(c.column, alMutDiff4), c.want[2]) << c.column << " mode 4";
  }
}

TEST(Consensor, ColumnStateAndFailures) {
  TConsensor c;
  RCell5 r;
  c.ResultCase = "before";
  c.Consens(r);  // empty column
  EXPECT_EQ(CellLetter(r), '.');
  EXPECT_EQ(r.MismStatus, msNormal);
  EXPECT_EQ(c.ResultCase, "before");

  for (const RCell5& cell : Cells("A30 g30 n30 -0")) c.AddBase(cell);
  EXPECT_EQ(c.TotalDifBases(), 0);  // nothing counted yet
  EXPECT_EQ(c.GlobalBase(), '?');
  c.CountColumn();
  c.CountColumn();  // counting again does not double
  EXPECT_EQ(c.Compacted.Count, (std::array<std::uint16_t, 6>{1, 0, 1, 0, 1, 1}));
  EXPECT_EQ(c.TotalDifBases(), 3);
  EXPECT_EQ(c.TotalDifBasesG(), 4);
  EXPECT_EQ(c.GlobalBase(), '+');

  c.Mode = alMutSame1;
  c.Consens(r);
  EXPECT_EQ(c.InputStorage[2].QV, 30);  // N is not one of the letters whose QV is rewritten
  c.Clear();
  for (const RCell5& cell : Cells("A30 K20")) c.AddBase(cell);
  c.Mode = alMutDiff5;
  c.Consens(r);
  EXPECT_EQ(c.InputStorage[1].QV, 99);

  for (const std::string column : {"A30 X30", "A30 *30"}) {
    c.Clear();
    c.Mode = alAssembly;
    for (const RCell5& cell : Cells(column)) c.AddBase(cell);
    try {
      c.Consens(r);
      ADD_FAILURE() << column;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid consensor input base.");
    }
  }
  // A gap with a good QV cannot be filled into the mixed-QV bucket of the mutation modes.
  EXPECT_THROW(Decide("A10 G40 C30 -40", alMutSame1), std::runtime_error);

  std::vector<std::string> shown;
  seams::SetNotifier(std::make_unique<Messages>(&shown));
  c.Clear();
  for (const RCell5& cell : Cells("A30")) c.AddBase(cell);
  c.Mode = static_cast<TAlignmentMode>(6);
  c.Consens(r);
  seams::SetNotifier(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Not implemented"});
  EXPECT_EQ(CellLetter(r), '?');
}

TEST(Buckets, IupacCodesAndMajority) {
  for (char code : std::string("ACGTMRWSYKVHDBN")) {
    TBaseBucket b{};
    BucketFill(b, static_cast<char>(code + 32));  // lower case fills alike
    EXPECT_EQ(BucketIUPAC(b), code);
  }
  TBaseBucket b{};
  BucketFill(b, 'A');
  BucketFill(b, 'G');
  EXPECT_EQ(BucketIUPAC(b), 'R');
  EXPECT_EQ(BucketKinds(b), 2);
  BucketFill(b, 'Y');
  EXPECT_EQ(BucketIUPAC(b), 'N');
  BucketClear(b);
  EXPECT_THROW(
      try { BucketIUPAC(b); } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Input base is not valid.");
        throw;
      },
      std::runtime_error);
  for (char bad : {'-', 'X', '.'})
    EXPECT_THROW(
        try { BucketFill(b, bad); } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Invalid fill input.");
          throw;
        },
        std::runtime_error);

  struct Case {
    std::array<std::uint16_t, 6> count;
    char want;
  } cases[] = {
      {{2, 2, 0, 0, 0, 0}, 'A'}, {{1, 0, 0, 3, 2, 0}, 'T'}, {{0, 0, 0, 3, 0, 3}, 'T'},
      {{0, 0, 0, 3, 0, 4}, '-'}, {{0, 0, 0, 0, 5, 0}, 'N'}, {{0, 0, 0, 0, 0, 0}, '?'},
  };
  for (const Case& c : cases) EXPECT_EQ(BigBucketConsensus(TBigBucket{c.count}), c.want);
}

TEST(Consensor, SelfTestReadsItsTable) {
  // Cells in columns 1-8, then the expected base and case per mode at their columns.
  auto line = [](std::string cells, char m1, char m2, char m34, std::string code, char m5,
                 std::string code5, char m0, std::string code0) {
    std::string s(32, ' ');
    s.replace(0, cells.size(), cells);
    s[9] = m1, s[11] = m2, s[13] = m34, s[20] = m5, s[27] = m0;
    s.replace(15, code.size(), code);
    s.replace(22, code5.size(), code5);
    s.replace(29, code0.size(), code0);
    return s;
  };
  const auto dir = testdata::ScratchDir("selftest");
  const std::string good = (dir / "TestMatrix.txt").string();
  {
    std::ofstream out(good, std::ios::binary);
    out << "# cells 1-8 at QVs 1 10 30 90 31 31 60 0\r\n\r\n \r\n"
        << line("  AG", 'R', 'G', 'R', "NM2", 'R', "NM2", 'G', "NM2") << "\r\n"
        << line("  A    -", 'A', 'A', 'A', "G2", 'A', "G2", 'A', "G1") << "\n";
  }
  TConsensor c;
  for (int mode = 0; mode <= 5; ++mode) {
    c.Mode = static_cast<TAlignmentMode>(mode);
    EXPECT_TRUE(c.SelfTest(good)) << mode;
  }

  const std::string bad = (dir / "Bad.txt").string();
  const std::string wrongBase = line("  AG", 'R', 'G', 'R', "NM2", 'R', "NM2", 'T', "NM2");
  const std::string wrongCase = line("  AG", 'R', 'G', 'R', "NM2", 'R', "NM2", 'G', "NM1");
  std::vector<std::string> shown;
  seams::SetNotifier(std::make_unique<Messages>(&shown));
  c.Mode = alAssembly;
  std::ofstream(bad, std::ios::binary) << wrongBase << "\n";
  EXPECT_FALSE(c.SelfTest(bad));
  std::ofstream(bad, std::ios::binary) << wrongCase << "\n";
  EXPECT_FALSE(c.SelfTest(bad));
  EXPECT_FALSE(c.SelfTest((dir / "missing.txt").string()));
  seams::SetNotifier(nullptr);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Error: Invalid conses base. Computed base: G | T\nInput line: " + wrongBase);
  EXPECT_EQ(shown[1], "Error: Invalid case. Computed case: NM2 | NM1\nInput line: " + wrongCase);
}
