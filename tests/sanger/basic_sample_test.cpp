/*
 * Exercises the sample base class through a thin subclass that exposes its base text, with no
 * trace involved. Each test lends the sample a log of its own, because construction fails without
 * one. The tests follow the state a file name, a header comment, a base text and a vector detector
 * leave behind, and then what a clear takes away. The detector is only lent: the sample stores its
 * address, so it has to outlive the calls that use it.
 */
#include "sanger/basic_sample.h"

#include <gtest/gtest.h>

#include "sample_fixture.h"
#include "sanger/invariant.h"

namespace {
// A plain sample whose bases the test can set.
class PlainSample : public TBasicSample {
public:
  using TBasicSample::TBasicSample;
  void SetBasesText(std::string b) { FBases = std::move(b); }
  const std::string& BasesText() const { return FBases; }
};

using fixture::FixedHits;
}  // namespace

TEST(BasicSample, NeedsALog) {
  EXPECT_THROW(
      {
        try {
          PlainSample s(nullptr);
        } catch (const EInvariant& e) {
          EXPECT_STREQ(e.what(), "TBasicSample.Log is NIL!");
          // Rethrown so that the outer macro still sees the exception: the inner catch checks the
          // text, EXPECT_THROW the type.
          throw;
        }
      },
      EInvariant);
}

TEST(BasicSample, FileNameSetsKindAndNames) {
  TRamLog log;
  PlainSample s(&log);
  EXPECT_EQ(s.ParentType(), bfNone);
  s.SetFileName("C:\\data\\A1.ab1");
  EXPECT_EQ(s.ScreenName(), "A1");
  EXPECT_EQ(s.ShortName(), "A1.ab1");
  EXPECT_EQ(s.ParentType(), bfABI);
  s.SetFileName("/home/u/s1.scf");
  s.GenerateComment();
  EXPECT_EQ(s.Comment(), "> s1");
  // A name without an extension resets the kind, so bfABI or the .scf kind does not linger from
  // the name before.
  s.SetFileName("/home/u/noext");
  EXPECT_EQ(s.ParentType(), bfNone);
}

TEST(BasicSample, CommentIsStoredAsOneLineHeader) {
  TRamLog log;
  PlainSample s(&log);
  // CR and LF each become one blank, hence two blanks between x and y.
  s.SetComment("x\r\ny");
  EXPECT_EQ(s.Comment(), "> x  y");
  s.SetComment(">x");
  EXPECT_EQ(s.Comment(), ">x");
  EXPECT_FALSE(s.CommentIsEmpty());
  for (const char* empty : {"", "  ", "> >  >"}) {
    s.SetComment(empty);
    EXPECT_TRUE(s.CommentIsEmpty()) << empty;
  }
}

TEST(BasicSample, SearchIsCaseSensitiveAndOneBased) {
  TRamLog log;
  PlainSample s(&log);
  s.SetBasesText("ACGTgt");
  const struct {
    const char* what;
    int offset, found;
  } cases[] = {{"gt", 1, 5}, {"GT", 4, 0}, {"GT", 3, 3}, {"", 1, 0}, {"A", 0, 0}, {"t", 7, 0}, {"ACGTgtA", 1, 0}};
  // Offset 4 starts past the GT at 3; offsets 0 and 7 lie outside the six letters and give 0, as
  // do an empty pattern and one longer than the text.
  for (const auto& c : cases) EXPECT_EQ(s.Search(c.what, c.offset), c.found) << c.what << " " << c.offset;
  s.SetBasesText("-A-C-");
  s.RemoveAllGaps();
  EXPECT_EQ(s.BasesText(), "AC");
  EXPECT_EQ(s.NoOfBases(), 2);
}

TEST(BasicSample, DetectedVectorsNeedADetector) {
  TRamLog log;
  PlainSample s(&log);
  FixedHits det;
  det.right = {20, 30, "pUC", "ACGT"};
  s.Vectors.Right = det.right;
  EXPECT_EQ(s.DetectedVectors(), "");  // no detector lent
  s.Vectors.Detector = &det;
  s.DetectVectors();
  EXPECT_EQ(s.DetectedVectors(), "pUC");
  det.left = {1, 5, "a", "AC"};
  // With hits on both sides the names are joined left first.
  det.right.Name = "b";
  s.DetectVectors();
  EXPECT_EQ(s.DetectedVectors(), "a, b");
  s.VectorsClearColor();
  EXPECT_EQ(s.Vectors.Left.Starts, -1);
  EXPECT_EQ(s.Vectors.Right.Ends, -1);
  EXPECT_EQ(s.DetectedVectors(), "");
}

TEST(BasicSample, ClearKeepsFileNameAndDetector) {
  TRamLog log;
  PlainSample s(&log);
  FixedHits det;
  s.Vectors.Detector = &det;
  s.SetFileName("/d/x.fasta");
  s.SetComment("c");
  s.SetBasesText("ACGT");
  s.IsPart = true;
  s.CleanedVectors = "v";
  log.AddError("old");
  s.Clear();
  EXPECT_EQ(s.FileName(), "/d/x.fasta");
  // The kind is reset although the name it came from stays.
  EXPECT_EQ(s.ParentType(), bfNone);
  EXPECT_EQ(s.Comment(), "");
  EXPECT_EQ(s.NoOfBases(), 0);
  EXPECT_FALSE(s.IsPart);
  EXPECT_EQ(s.CleanedVectors, "");
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(s.Vectors.Detector, &det);
}

TEST(BasicSample, NoOfBasesCannotBeWrittenOnAPlainSample) {
  TRamLog log;
  PlainSample s(&log);
  try {
    s.setNoBases(3);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "setNoBases not implemented!");
  }
}
