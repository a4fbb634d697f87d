// Property reports of a sample in both programs.
#include <gtest/gtest.h>

#include <locale>

#include "sanger/vyre_import.h"
#include "synthetic_trace.h"

namespace {

// A sample of n bases with a trace but no quality values until SetQvs is called, so a fresh one
// serves the missing-QV cases. The log stands before s because s is built with its address.
struct Sample {
  TRamLog log;
  TVyreImport s;
  explicit Sample(const RImportProfile& p = ViewerImportProfile(), int n = 150) : s(&log, p) {
    std::string letters;
    for (int i = 0; i < n; ++i) letters += "ACGTAA"[i % 6];  // GC 33.33%
    synth::Regular(s, letters);
    s.SetFileName("/data/run1/read_F.ab1");
    // The file name has to be set first: the properties report expects the comment "> read_F",
    // which is the name without folder and extension.
    s.GenerateComment();
    for (int i = 1; i <= n; ++i) s.setBaseGr(i, false);
  }
  // Gives all bases the same QV, so the average equals qv whatever the range; first and last are
  // 1-based and both inside the good range.
  void SetQvs(int qv, int first, int last) {
    s.SetQVExist(true);
    for (int i = 1; i <= s.NoOfBases(); ++i) s.setQV(i, qv);
    s.SetGoodQVStart(first);
    s.SetLastGoodBase(last);
  }
};

// A numeric locale with "," as the decimal point, as many users have.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(SampleReports, QualityGradesAndCounts) {
  // The values sit on both sides of the grade borders, such as 14 and 15, 24 and 25, 89 and 90.
  const struct {
    int qv;
    const char* grade;
  } grades[] = {{0, " (very poor)"}, {14, " (very poor)"}, {15, " (poor)"}, {24, " (poor)"}, {25, " (good)"},
                {40, " (very good)"}, {89, " (excellent)"}, {90, " (incredibly good)"}};
  for (const auto& g : grades) {
    Sample x;
    x.SetQvs(g.qv, 1, 150);
    EXPECT_EQ(x.s.ShowEstimatedQuality(), "Average quality (after trimming): " + std::to_string(g.qv) + g.grade);
  }
  Sample x;
  // 51..100 inclusive is 50 bases, and 50 of 150 is 33.3, shown as 33%.
  x.SetQvs(30, 51, 100);
  EXPECT_EQ(x.s.ShowBases(), "Number of bases: 150");
  EXPECT_EQ(x.s.ShowGoodBases(), "Number of good bases: 50");
  EXPECT_EQ(x.s.ShowBasesAfterTrim(), "Bases left after trimming: 50 (33%)");
  Sample eight(ViewerImportProfile(), 8);
  eight.SetQvs(30, 3, 3);
  EXPECT_EQ(eight.s.ShowBasesAfterTrim(), "Bases left after trimming: 1 (12%)");  // 12.5 to even

  Sample none, console(ConsoleImportProfile());
  EXPECT_EQ(none.s.ShowBasesAfterTrim(), "");
  EXPECT_EQ(none.s.ShowQVExist(), "Quality value info: missing!");
  EXPECT_EQ(none.s.ShowEstimatedQuality(), "Sample quality cannot be estimated (base quality info is missing).");
  EXPECT_EQ(console.s.ShowEstimatedQuality(), "Sample quality cannot be estimated. QV info is not included.");
}

TEST(SampleReports, PropertiesWithAndWithoutQvs) {
  // The reports are built while "," is the global decimal point, yet must print "33.33%". The
  // locale object owns the new facet and deletes it.
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  Sample x;
  x.SetQvs(30, 1, 150);
  // The average is (50 x 10 + 100 x 30) / 150 = 23.3, shown as 23. The trusted share of 66.67 is
  // cut to 66.6, not rounded.
  for (int i = 1; i <= 50; ++i) x.s.setQV(i, 10);  // 100 of 150 trusted
  x.s.CommentOrig = "NAME=read_F";
  const std::string withQvs = x.s.PropertiesWithName();
  Sample y;  // no QVs
  const std::string without = y.s.Properties();
  // Put back before the checks, so later tests don't inherit the comma.
  std::locale::global(old);

  EXPECT_EQ(withQvs,
            "FILE: \r\n  read_F.ab1\r\n\r\n  QUALITY INFO:\r\n  Number of bases: 150\r\n"
            "  Bases left after trimming: 150 (100%)\r\n  GC: 33.33%    AT: 66.66%\r\n  QV info: present.\r\n"
            "  Average quality (before trimming): 23\r\n  Average quality (after trimming): 23 (poor)\r\n"
            "  Trusted bases (after trimming): 66.6%\r\n  Average peak height: 200\r\n"
            "Comment:\r\n> read_F\r\n\r\nAbi Tags: NAME=read_F");
  EXPECT_EQ(without.find("QV info: present"), std::string::npos);
  // A comment of "> " and no tag text: the report ends with the peak height.
  y.s.SetComment("> ");
  y.s.CommentOrig.clear();
  // Being a suffix check, this also rules out a trailing line break.
  EXPECT_TRUE(y.s.Properties().ends_with("  Average peak height: 200"));
}
