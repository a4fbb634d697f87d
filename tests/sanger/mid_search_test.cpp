#include "sanger/mid_search.h"

#include <gtest/gtest.h>

#include "sanger/mid_reads.h"
#include "sanger/vector_detector.h"

using namespace midreads;

TEST(MidSearch, ViewerFindsMidsAtTheClipPoint) {
  const TVectorDetector detector = MidDetector(ViewerMidProfile());
  for (const RMidRead& r : MidReads()) EXPECT_EQ(detector.SequenceDetectMID(r.Read, r.ClipLeft), r.Expected) << r.Name;
}

// Nothing to compare is no match, never a failed check: an empty MID, a start outside the
// sequence, or fewer letters left than the MID has.
TEST(MidSearch, NothingToCompareIsNoMatch) {
  const struct {
    const char *sequence, *mid;
    int from;
  } cases[] = {{"ACGTACGT", "", 1}, {"ACGTACGT", "ACG", 9}, {"ACGTACGT", "ACG", 7}, {"ACGTACGT", "ACG", 0},
               {"ACGTACGT", "ACG", -5}, {"", "ACG", 1}};
  for (const auto& c : cases) {
    EXPECT_FALSE(MIDMatches(c.sequence, c.mid, c.from, ViewerMidProfile())) << c.mid << " at " << c.from;
  }
  EXPECT_TRUE(MIDMatches("ACGTACGT", "ACG", 6, ViewerMidProfile()));  // the last full part
}

// The console's choice reaches the comparison with its scores, the MID first, the read's
// part second and the fixed thresholds. The comparison here is a stand-in that accepts
// exact equality; the console installs its alignment engine's overlap test.
TEST(MidSearch, ConsoleProfileDecidesWithTheInstalledComparison) {
  std::vector<std::string> calls;
  const RMidProfile console = ConsoleMidProfile(
      {10, -9, -20}, [&](const std::string& mid, const std::string& part, const REngScor& s, const REngAsm& t) {
        EXPECT_EQ(std::tie(s.Match, s.NonMatch, s.GapOpen), std::make_tuple(10, -9, -20));
        EXPECT_EQ(std::tie(t.WordSize, t.IdentProc, t.MinOverlap), std::make_tuple(10, 80, 0));
        calls.push_back(mid + "/" + part);
        return mid == part;
      });
  const TVectorDetector detector = MidDetector(console);
  EXPECT_EQ(detector.SequenceDetectMID(kAdaptor + kMid2 + kInsert, 13), 10);
  EXPECT_EQ(calls, (std::vector<std::string>{kMid1 + "/" + kMid2, kMid2 + "/" + kMid2}));
  EXPECT_THROW(ConsoleMidProfile({10, -9, -20}, nullptr), std::invalid_argument);
}

// A detector takes the program's choice when it is made.
TEST(MidSearch, DetectorsTakeTheProgramProfile) {
  const RMidProfile saved = ProgramMidProfile;
  ProgramMidProfile = ConsoleMidProfile({10, -9, -20}, [](auto&&...) { return true; });
  TVectorDetector detector;
  ProgramMidProfile = saved;
  detector.Add("MID1", kMid1, true);
  EXPECT_EQ(detector.SequenceDetectMID(kAdaptor + kInsert, 13), 10);
  EXPECT_EQ(TVectorDetector().SequenceDetectMID(kAdaptor + kInsert, 13), 0);
}
