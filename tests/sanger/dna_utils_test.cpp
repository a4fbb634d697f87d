/*
 * Pins the sequence-text helpers and the engine defaults by example. Most tests loop over a table
 * of inputs and expected outputs and stream the input into the failure message, so a failing row
 * can be told apart. The tests share no fixture and can run in any order.
 */
#include "sanger/dna_utils.h"

#include <gtest/gtest.h>

#include "sanger/eng_settings.h"

namespace {
struct TextCase {
  std::string in, out;
};
}  // namespace

TEST(DnaUtils, ComplementTable) {
  const std::string from = "ABCDGHKMRTUVYabcdghkmrtuvyNSWnsw-?*";
  // Pairs with the string above by index. A maps to T, but both T and U map to A, so U does not
  // survive a round trip.
  const std::string to = "TVGHCDMKYAABRtvghcdmkyaabrNSWnsw-?*";
  for (size_t i = 0; i < from.size(); ++i) EXPECT_EQ(ComplementBase(from[i]), to[i]) << from[i];
  // Bytes above 127 belong to no letter set and come back unchanged.
  for (int b = 128; b < 256; ++b) EXPECT_EQ(ComplementBase(static_cast<char>(b)), static_cast<char>(b));
}

TEST(DnaUtils, ReverseComplementKeepsLengthAndIupac) {
  const TextCase cases[] = {
      {"AUGcn-", "-ngCAT"},
      {"", ""},
      {"ACGTRYKMBDHV", "BDHVKMRYACGT"},
      {"AC-GT", "AC-GT"},
      {"aSWn", "nWSt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReverseComplement(c.in), c.out) << c.in;
    // Only rows without U can be reversed back: "AUGcn-" would return as "ATGcn-".
    if (c.in.find_first_of("Uu") == std::string::npos) {
      EXPECT_EQ(ReverseComplement(c.out), c.in) << c.in;
    }
  }
}

TEST(DnaUtils, CleaningAndSanitizing) {
  EXPECT_EQ(CleanSequence("ac gt\r\n12\tu"), "acgt\tu");  // tab stays
  EXPECT_EQ(SanitizeSequence("ac gt\r\n12u", false), "acgtN");
  // The flag changes the accepted set as well as the replacement letter: '-' passes with false but
  // becomes '?' with true.
  EXPECT_EQ(SanitizeSequence("ab-*", true), "a???");
  EXPECT_EQ(SanitizeSequence("ACGT-RYN", false), "ACGT-RYN");
  // A two-byte UTF-8 letter is one character and becomes one replacement letter.
  EXPECT_EQ(SanitizeSequence("A\xC3\xA9G", false), "ANG");
  EXPECT_EQ(SanitizeSequence("A\xC3\xA9G", true), "A?G");
  // Neither byte can occur in UTF-8, so each one is replaced separately.
  EXPECT_EQ(SanitizeSequence("\xFF\xFE", false), "NN");

  // A sequence of nothing but N comes back whole, not empty, and inner N stay.
  const TextCase trims[] = {{"NNnACGTnN", "ACGT"}, {"NNN", "NNN"}, {"", ""}, {"ANA", "ANA"}};
  for (const auto& c : trims) EXPECT_EQ(TrimNEnds(c.in), c.out) << c.in;
  EXPECT_EQ(RemoveGapChars("-A-C--"), "AC");
}

TEST(DnaUtils, GCPercent) {
  EXPECT_DOUBLE_EQ(GCPercent("ACGT\r\n"), 50.0);
  // With no letters left there is nothing to divide by, and -1 marks that case.
  EXPECT_DOUBLE_EQ(GCPercent("12 \r\n"), -1.0);
  EXPECT_DOUBLE_EQ(GCPercent("gcN-"), 50.0);  // N and gaps count in the divisor
  // S stands for G or C, yet it adds nothing to the count.
  EXPECT_DOUBLE_EQ(GCPercent("SSSS"), 0.0);
}

TEST(DnaUtils, FastaHeaders) {
  // The text is trimmed first, then "> " is added unless it already starts with '>'. CR and LF
  // each become one blank, while \x01 is dropped.
  const TextCase headers[] = {
      {"", "> "},
      {">x", ">x"},
      {"x", "> x"},
      {"  a\r\nb  ", "> a  b"},
      {"x\ny", "> x y"},
      {"\t>id desc\x01z\t", ">id descz"},
      {"gen\xC3\xA9", "> gen\xC3\xA9"},  // UTF-8 bytes are not control characters
      {"   ", "> "},
  };
  for (const auto& c : headers) EXPECT_EQ(CommentToFastaHeader(c.in), c.out) << c.in;
  EXPECT_EQ(FastaRecordText({"id", "ACGT", "", ""}), ">id\r\nACGT");
}

TEST(DnaUtils, LetterTestsIgnoreHighBytes) {
  EXPECT_TRUE(SameBase('a', 'A'));
  EXPECT_FALSE(SameBase('a', 'C'));
  // The two bytes differ only in bit 0x20, as 'a' and 'A' do, so plain bit masking would wrongly
  // match them.
  EXPECT_FALSE(SameBase(static_cast<char>(0xE1), static_cast<char>(0xC1)));
  EXPECT_TRUE(IsUpperCaseLetter('Z'));
  EXPECT_FALSE(IsUpperCaseLetter('z'));
  EXPECT_FALSE(IsUpperCaseLetter(static_cast<char>(0xC1)));
}

TEST(DnaUtils, EngineDefaults) {
  // Starting from other values shows that the init call overwrites every checked field.
  REngTrim t{1, 2, 3};
  InitEngTrim(t);
  EXPECT_EQ(t.GoodBasesNr, 60);
  EXPECT_EQ(t.WindLength, 16);
  EXPECT_EQ(t.GoodQVTresh, 20);
  REngSNP s{1, 2, 3};
  InitEngSNP(s);
  EXPECT_EQ(s.ScanDistance, 50);
  EXPECT_EQ(s.AreaRatio, 50);
  EXPECT_EQ(s.OverlapArea, 70);
}

TEST(DnaUtils, AnalyzerFolderEndsWithDelimiter) {
  const std::string f = AnalyzerFolder();
  EXPECT_TRUE(f.ends_with("/Fennorak/")) << f;
}
