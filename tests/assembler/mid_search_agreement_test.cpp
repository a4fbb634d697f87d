// The console's MID search (the alignment engine's overlap test, scores 10, -9, -20)
// against the viewer's (the library's overlap test, scores 10, -9, -11).
#include <gtest/gtest.h>

#include "assembler/alignment_engine.h"
#include "assembler/console_mid_profile.h"
#include "sanger/mid_reads.h"

using namespace midreads;

TEST(MidSearchAgreement, ViewerAndConsoleAgreeOnReadsWithAndWithoutMids) {
  const TVectorDetector viewer = MidDetector(ViewerMidProfile());
  const TVectorDetector console = MidDetector(AsmMidProfile());
  for (const RMidRead& r : MidReads()) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(viewer.SequenceDetectMID(r.Read, r.ClipLeft), r.Expected);
    EXPECT_EQ(console.SequenceDetectMID(r.Read, r.ClipLeft), r.Expected);
  }
}

// The forms part where their gap scores and tie rules do: a base missing from a run of
// one letter costs the console's alignment a gap of -20, so its widened overlap shifts
// and loses identity. The console's answer is its overlap test's, at WordSize 10,
// IdentProc 80 and MinOverlap 0.
TEST(MidSearchAgreement, ConsoleDecidesWithTheEngineOverlapTest) {
  const RMidProfile console = AsmMidProfile();
  EXPECT_EQ(std::tie(console.Scores.Match, console.Scores.NonMatch, console.Scores.GapOpen),
            std::make_tuple(10, -9, -20));
  const struct {
    const char *mid, *read;
    bool viewer, console;
  } cases[] = {
      {"TCAAAAACGA", "TCAAAACGAT", true, false},  // 90 % against 7 of 9
      {"AGAGTTTTTC", "AGTGTTTTCT", true, false},  // 8 of 9 against 70 %
      {"ACGAGTGCGT", "ACGAGGCGTT", true, true},   // a base missing outside a run: 90 % in both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mid) + " / " + c.read);
    EXPECT_EQ(MIDMatches(c.read, c.mid, 1, ViewerMidProfile()), c.viewer);
    EXPECT_EQ(MIDMatches(c.read, c.mid, 1, console), c.console);
    EXPECT_EQ(OverlapTest(c.mid, c.read, {10, -9, -20}, {10, 80, 0}), c.console);
  }
}
