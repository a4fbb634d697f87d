// The pre-contig: merge rules, growth by overlapping samples and placement of samples.
#include <gtest/gtest.h>

#include "assembler/align_memory.h"
#include "assembler/precontig.h"
#include "kestro/ram_log.h"
#include "kestro/seams.h"
#include "kestro/seams_console.h"
#include "sanger/dna_utils.h"
#include "sanger/sample_fixture.h"
#include "test_data.h"

namespace {
const REngScor kScor{10, -9, -20};
// 60 bases without long repeats, to cut samples from.
const std::string kGenome = "ATGGCTAGCTTACGGATCCGTAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCCG";

struct Sample {
  TRamLog log;
  TVyreObj obj{&log};
  // good: the 1-based range of good bases; 0 means all.
  explicit Sample(const std::string& letters, int goodFrom = 0, int goodTo = 0) {
    fixture::Fill<TVyreObj>(obj, letters, 10);
    obj.SetFileName("/data/run1/" + letters.substr(0, 4) + ".ab1");
    if (goodFrom > 0) {
      obj.SetGoodQVStart(goodFrom);
      obj.SetLastGoodBase(goodTo);
    }
  }
};

TPrecObj Precontig(const std::string& bases, int identProc, int minOverlap) {
  TPrecObj p;
  p.Scores = kScor;
  p.AsmblParam = {20, identProc, minOverlap};
  p.Bases = bases;
  return p;
}
}  // namespace

TEST(MergeBase, Rules) {
  struct Case {
    char x, y, want;
  } cases[] = {
      {'A', 'a', 'A'}, {'a', 'A', 'a'}, {'$', '$', '$'}, {'*', '*', '*'},  // rule 1
      {'A', 'G', '$'}, {'N', 'A', '$'}, {'$', 'A', '$'}, {'r', 'y', '$'},  // 2
      {'A', '-', '_'}, {'-', 'A', '_'}, {'k', '_', '_'},                   // 3
      {'_', '-', '_'}, {'-', '_', '_'},                                    // 4
      {'$', '_', '_'}, {'_', '$', '_'},                                    // 5
      {'$', '-', 'N'}, {'X', 'A', 'N'}, {'A', 'X', 'N'}, {'-', '*', 'N'},  // 6
  };
  for (const Case& c : cases) EXPECT_EQ(MergeBase(c.x, c.y), c.want) << c.x << c.y;
}

TEST(Precontig, DefineTakesTheSeedsGoodBases) {
  Sample seed("acgtTTGCAAcc", 5, 10);
  TPrecObj p;
  p.Define(seed.obj);
  EXPECT_EQ(p.Bases, "TTGCAA");
  EXPECT_EQ(p.ParentName, "acgt");
  EXPECT_TRUE(seed.obj.Assembled);
  EXPECT_EQ(p.PrecontigLength(), 6);
}

TEST(Precontig, AddVyreGrowsByTheOverlap) {
  // 10 pre-contig bases before a 40-base exact overlap, 5 sample bases after it.
  TPrecObj p = Precontig(kGenome.substr(0, 50), 75, 25);
  Sample s(kGenome.substr(10, 45));
  ASSERT_TRUE(p.AddVyre(s.obj, false));
  EXPECT_EQ(p.Bases, kGenome.substr(0, 55));
  EXPECT_TRUE(s.obj.Assembled);

  // Flanks on both sides: GG before the shared stretch in the pre-contig against TT in
  // the sample; the right tails differ as well. Each flank column is a "$" mark.
  const std::string core = kGenome.substr(0, 40);
  TPrecObj q = Precontig("CAGG" + core + "GGGCC", 90, 20);
  Sample t("TT" + core + "T");
  ASSERT_TRUE(q.AddVyre(t.obj, false));  // 40 of 43 columns agree: 93 %
  EXPECT_EQ(q.Bases, "CA$$" + core + "$GGCC");  // the rest of the longer tail follows
}

TEST(Precontig, AddVyreRejectsShortOrDissimilarOverlaps) {
  // 19 identical bases at the ends: too short for 20 whatever the identity.
  TPrecObj p = Precontig(kGenome.substr(0, 30), 0, 20);
  Sample s(kGenome.substr(11, 30));
  EXPECT_FALSE(p.AddVyre(s.obj, false));
  EXPECT_EQ(p.Bases, kGenome.substr(0, 30));
  EXPECT_FALSE(s.obj.Assembled);
  p.AsmblParam.MinOverlap = 19;
  EXPECT_TRUE(p.AddVyre(s.obj, false));

  // No letter in common: the ungapped ends are compared and every column is a mark.
  TPrecObj a = Precontig(std::string(30, 'A'), 1, 0);
  Sample c(std::string(20, 'C'));
  EXPECT_FALSE(a.AddVyre(c.obj, false));
  a.AsmblParam.IdentProc = 0;
  EXPECT_TRUE(a.AddVyre(c.obj, false));
  EXPECT_EQ(a.Bases, std::string(10, 'A') + std::string(20, '$'));

  // Marks already in the pre-contig count again: one "$" among 30 columns gives 96.7 %.
  TPrecObj m = Precontig(kGenome.substr(0, 14) + "$" + kGenome.substr(15, 15), 97, 20);
  Sample full(kGenome.substr(0, 30));
  EXPECT_FALSE(m.AddVyre(full.obj, false));
  m.AsmblParam.IdentProc = 96;
  EXPECT_TRUE(m.AddVyre(full.obj, false));
}

TEST(Precontig, ReverseMergeReversesTheSample) {
  const std::string read = ReverseComplement(kGenome.substr(20, 40));
  TPrecObj p = Precontig(kGenome.substr(0, 45), 75, 25);
  Sample s(read);
  EXPECT_FALSE(p.AddVyre(s.obj, false));
  EXPECT_EQ(s.obj.Bases(), read);
  ASSERT_TRUE(p.AddVyre(s.obj, true));
  EXPECT_EQ(p.Bases, kGenome.substr(0, 60));
  EXPECT_EQ(s.obj.Bases(), kGenome.substr(20, 40));

  TPrecObj other = Precontig(std::string(40, 'A'), 75, 25);
  Sample t(read);
  EXPECT_FALSE(other.AddVyre(t.obj, true));
  EXPECT_EQ(t.obj.Bases(), read);
}

TEST(Precontig, FindOffsetPlacesTheSample) {
  // Good bases ACGACGT (cells 3-9) lack the T of the pre-contig's ACGTACGT.
  TPrecObj p = Precontig("TTTTACGTACGTTTTT", 75, 25);
  Sample s("CCACGACGTGG", 3, 9);
  ASSERT_TRUE(p.FindOffset(s.obj));
  EXPECT_EQ(s.obj.Bases(), "CCACG-ACGTGG");
  EXPECT_EQ(s.obj.AsmOffset, 2);  // cell 3 lands in column 4, where ACG starts
}

// Out of memory: the sample is neither merged nor placed and stays as it was.
TEST(Precontig, MemoryFailureLeavesTheSampleAlone) {
  const std::uint64_t saved = AlignMemory().LimitBytes;
  AlignMemory().LimitBytes = 100;
  seams::SetNotifier(std::make_unique<TSilentNotifier>());
  TPrecObj p = Precontig(kGenome, 0, 0);
  Sample s(kGenome.substr(5, 30));
  const bool added = p.AddVyre(s.obj, true);
  const bool placed = p.FindOffset(s.obj);
  AlignMemory().LimitBytes = saved;
  seams::SetNotifier(nullptr);
  EXPECT_FALSE(added);
  EXPECT_FALSE(placed);
  EXPECT_EQ(p.Bases, kGenome);
  EXPECT_EQ(s.obj.Bases(), kGenome.substr(5, 30));
  EXPECT_FALSE(s.obj.Assembled);
  EXPECT_EQ(s.obj.AsmOffset, 0);
}

namespace {
// A stretch of A and T only, from a fixed generator: it aligns with any other such stretch at
// a score that grows with the length, on either strand.
std::string AtStretch(int n, unsigned seed) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    s += (seed >> 16) & 1 ? 'A' : 'T';
  }
  return s;
}

// Every QV of the sample set to q; the cells listed get QV low instead.
void SetQVs(TVyreObj& s, int q, const std::vector<int>& lowCells = {}, int low = 0) {
  for (int i = 1; i <= s.NoOfBases(); ++i) s.setQV(i, q);
  for (int i : lowCells) s.setQV(i, low);
  s.SetQVExist(true);
}

std::string Flip(std::string s, int every, int from = 0) {
  for (std::size_t i = static_cast<std::size_t>(from); i < s.size(); i += static_cast<std::size_t>(every))
    s[i] = s[i] == 'A' ? 'T' : s[i] == 'T' ? 'A' : s[i] == 'C' ? 'G' : 'C';
  return s;
}
}  // namespace

// An overlap identical enough for IdentProc 65 is still refused when the bases both sides call
// with confidence disagree in more than a few columns: the reads come from different places.
// The same differences at bases called with low confidence are read errors and merge.
TEST(Precontig, ConfidentBasesThatDisagreeRefuseTheOverlap) {
  const std::string g = testdata::Plasmid().substr(1000, 500);
  for (const bool confident : {true, false}) {
    Sample seed(g.substr(0, 300));
    SetQVs(seed.obj, 40);
    TPrecObj p;
    p.Scores = kScor;
    p.AsmblParam = {20, 65, 20};
    p.Define(seed.obj);
    // the last 100 bases of the pre-contig, every tenth base changed, then 200 new ones
    Sample s(Flip(g.substr(200, 100), 10, 5) + g.substr(300, 200));
    std::vector<int> changed;
    for (int i = 6; i <= 100; i += 10) changed.push_back(i);
    SetQVs(s.obj, 40, confident ? std::vector<int>{} : changed, 10);
    EXPECT_EQ(p.AddVyre(s.obj, false), !confident) << confident;
    EXPECT_EQ(p.PrecontigLength(), confident ? 300 : 500);
  }
}

// The best local alignment joins two look-alike AT-rich stretches (80 % alike) and is refused;
// the sample's words put it at the end of the pre-contig, where it truly overlaps.
TEST(Precontig, RefusedLookAlikeAlignmentGivesWayToTheSamplesWords) {
  const std::string g = testdata::Plasmid();
  const std::string at = AtStretch(300, 7);
  const std::string tail = g.substr(2000, 100);
  Sample seed(g.substr(1000, 200) + at + tail);
  SetQVs(seed.obj, 40);
  TPrecObj p;
  p.Scores = kScor;
  p.AsmblParam = {20, 65, 20};
  p.Define(seed.obj);
  const std::string before = p.Bases;
  const std::string alike = Flip(at, 5);
  Sample s(tail.substr(40) + alike);
  SetQVs(s.obj, 40);
  ASSERT_TRUE(p.AddVyre(s.obj, false));
  EXPECT_EQ(p.Bases, before + alike);
}

// Runs of one or two repeated letters read alike on both strands: they neither decide the
// strand nor make an overlap on their own.
TEST(Precontig, RepeatRunsAreNoEvidence) {
  const std::string g = testdata::Plasmid();
  std::string ta;
  for (int i = 0; i < 20; ++i) ta += "TA";
  TPrecObj p = Precontig(g.substr(0, 400) + ta, 65, 20);
  // forward, the read shares only the TA run; its reverse complement shares 200 bases
  EXPECT_EQ(p.Strand(ta.substr(0, 30) + ReverseComplement(g.substr(100, 200)), 20), -1);
  EXPECT_EQ(p.Strand(g.substr(100, 200), 20), 1);
  EXPECT_EQ(p.Strand(ta + std::string(30, 'T'), 20), 0);

  // a read that overlaps the pre-contig's end only by the TA run
  Sample s(ta.substr(0, 36) + g.substr(3000, 300));
  EXPECT_FALSE(p.AddVyre(s.obj, false));
  EXPECT_EQ(p.PrecontigLength(), 440);
}
