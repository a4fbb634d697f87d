// The pre-contig: merge rules, growth by overlapping samples and placement of samples.
#include <gtest/gtest.h>

#include "assembler/align_memory.h"
#include "assembler/precontig.h"
#include "kestro/ram_log.h"
#include "kestro/seams.h"
#include "kestro/seams_console.h"
#include "sanger/dna_utils.h"
#include "sanger/sample_fixture.h"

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
