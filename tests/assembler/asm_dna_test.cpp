#include "assembler/asm_dna.h"

#include <gtest/gtest.h>

TEST(AsmDna, SharesSeedWordNeverTriesTheLastStart) {
  const std::string target = "GGG" + std::string("ACGTACGTACGTACGTACGT") + "TTT";  // holds the 20-mer
  struct Case {
    std::string source;
    int wordSize;
    bool shares;
  } cases[] = {
      {"ACGTACGTACGTACGTACGT", 20, false},   // exactly WordSize long: no word is tried
      {"ACGTACGTACGTACGTACGTC", 20, true},   // 21 long: only the word at position 1
      {"CACGTACGTACGTACGTACGT", 20, false},  // the matching word starts at the untried position 2
      {"CCAATTT", 3, false},                 // TTT would be the last start: never tried
      {"CCTTTG", 3, true},                   // TTT at start 3 of 4 is tried
      {"", 3, false},
      {"acgtacgtacgtacgtacgtc", 20, false},  // case-sensitive
      {"ACGTACGT", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(SharesSeedWord(target, c.source, c.wordSize), c.shares);
  }
}

TEST(AsmDna, FindStrand) {
  EXPECT_EQ(FindStrand("ACGTTTGA", "tcaa", 3), -1);  // TCA absent; TTG of TTGA present
  EXPECT_EQ(FindStrand("acgtttga", "CGTT", 3), 1);
  EXPECT_EQ(FindStrand("ACGTTTGA", "CCCC", 3), 0);
}

TEST(AsmDna, IsProjectFile) {
  EXPECT_TRUE(IsProjectFile("/runs/Contig.TolvoProj"));
  EXPECT_TRUE(IsProjectFile("/runs/Contig.TOLVOPROJ"));
  EXPECT_FALSE(IsProjectFile("/runs/Contig.TolvoProj.bak"));
  EXPECT_FALSE(IsProjectFile("/runs.TolvoProj/Contig"));
  EXPECT_FALSE(IsProjectFile("TolvoProj"));
}

TEST(AsmDna, EngineDefaults) {
  REngScor s;
  InitAsmEngScor(s);
  EXPECT_EQ(s.Match, 10);
  EXPECT_EQ(s.NonMatch, -9);
  EXPECT_EQ(s.GapOpen, -20);
  REngAsm a;
  InitEngAsm(a);
  EXPECT_EQ(a.WordSize, 20);
  EXPECT_EQ(a.IdentProc, 75);
  EXPECT_EQ(a.MinOverlap, 25);
}
