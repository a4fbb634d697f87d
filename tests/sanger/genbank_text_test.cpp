/*
 * Checks the conversion between GenBank text and TBank in both directions, along with the
 * splitting of a text into records and the wrapping of words. Everything runs in memory:
 * TextFileLines cuts a text into lines, ParseGenBankRecord fills a TBank from them, and
 * GenBankText turns the fields back into text. The round-trip test chains these steps and compares
 * the fields at both ends. Most parsing tests share one sample record, so a change to it affects
 * several expectations.
 */
#include "sanger/genbank_text.h"

#include <gtest/gtest.h>

#include "sanger/text_file_lines.h"

namespace {
// The sample holds the awkward cases on purpose: a strain value over three lines, a /gene= quote
// that is never closed, and words on the ORIGIN line. Two rows of 60 bases and five N give the 125
// bases named in LOCUS.
const char* kRecord =
    "LOCUS       TEST1                    125 bp    DNA     linear   BCT 01-JAN-2000\n"
    "DEFINITION  Escherichia coli test gene,\n"
    "            complete cds.\n"
    "ACCESSION   TEST1\n"
    "VERSION     TEST1.2\n"
    "KEYWORDS    .\n"
    "SOURCE      Escherichia coli\n"
    "  ORGANISM  Escherichia coli.\n"
    "            Bacteria; Proteobacteria;\n"
    "            Enterobacteriaceae; Escherichia.\n"
    "REFERENCE   1  (bases 1 to 125)\n"
    "  AUTHORS   Doe,J.\n"
    "  TITLE     Direct Submission\n"
    "FEATURES             Location/Qualifiers\n"
    "     source          1..125\n"
    "                     /organism=\"Escherichia coli\"\n"
    "                     /strain=\"K-12\n"
    "                     substr. MG1655\n"
    "                     and more\"\n"
    "     CDS             1..125\n"
    "                     /product=\"test\n"
    "                     protein\"\n"
    "                     /gene=\"tst\n"
    "ORIGIN      not bases\n"
    "        1 acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt\n"
    "       61 acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt\n"
    "      121 NNNNN\n"
    "//\n";

// Parses one record and collects the names of fields with an unclosed quote, or ignores them when
// no list is given. The callback captures the pointer by reference, so it is valid only during
// this call; the options that hold it end here too.
TBank Parse(const std::string& text, std::vector<std::string>* unclosed = nullptr,
            bool kingdomOnly = false) {
  TBank bank;
  RGbkParseOptions opt;
  opt.KingdomTaxonomyOnly = kingdomOnly;
  opt.OnUnclosedQuote = [&](const std::string& m) {
    if (unclosed) unclosed->push_back(m);
  };
  ParseGenBankRecord(TextFileLines(text), bank, opt);
  return bank;
}
}  // namespace

TEST(GenBankText, ParsesFieldsOfARecord) {
  std::vector<std::string> unclosed;
  const TBank b = Parse(kRecord, &unclosed);
  EXPECT_EQ(b.LOCUS, "TEST1                    125 bp    DNA     linear   BCT 01-JAN-2000");
  EXPECT_EQ(b.DEFINITION, "Escherichia coli test gene, complete cds.");
  EXPECT_EQ(b.ACCESSION, "TEST1");
  EXPECT_EQ(b.VERSION, "TEST1.2");
  // A lone dot stands for no keywords. The closing dot is also removed from the organism and the
  // taxonomy, while DEFINITION keeps its own.
  EXPECT_EQ(b.KEYWORDS, "");
  EXPECT_EQ(b.SOURCE.Default, "Escherichia coli");
  EXPECT_EQ(b.SOURCE.Organism.default_, "Escherichia coli");
  EXPECT_EQ(b.SOURCE.Organism.Data, "Bacteria; Proteobacteria; Enterobacteriaceae; Escherichia");
  // The AUTHORS and TITLE lines are joined to the reference text with single blanks, and their
  // keywords are dropped.
  EXPECT_EQ(b.REFERENCE.Default, "1  (bases 1 to 125) Doe,J. Direct Submission");
  EXPECT_EQ(b.FEATURES.Default, "Location/Qualifiers");
  EXPECT_EQ(b.FEATURES.organism, "Escherichia coli");
  // Continuation lines are joined as they stand, leading blanks included.
  const std::string pad(21, ' ');
  EXPECT_EQ(b.FEATURES.strain, "K-12" + pad + "substr. MG1655" + pad + "and more");
  EXPECT_EQ(b.FEATURES.product, "test" + pad + "protein");
  // An unclosed value is given up entirely, not kept as "tst", and the callback receives the field
  // name with its slash and equals sign.
  EXPECT_EQ(b.FEATURES.gene, "");
  EXPECT_EQ(unclosed, std::vector<std::string>{"/gene="});
  // Text on the ORIGIN line itself is no sequence.
  std::string bases;
  for (int i = 0; i < 30; ++i) bases += "acgt";
  EXPECT_EQ(b.ORIGIN, bases + "NNNNN");
}

// With KingdomTaxonomyOnly set, the taxonomy is kept for the "Bacteria;" record but left empty
// once that word is replaced by "Eukaryota;". Without the option the same changed text still
// yields a taxonomy.
TEST(GenBankText, ConsoleTakesTaxonomyOnlyAfterAKingdom) {
  EXPECT_EQ(Parse(kRecord, nullptr, true).SOURCE.Organism.Data,
            "Bacteria; Proteobacteria; Enterobacteriaceae; Escherichia");
  std::string euk = kRecord;
  euk.replace(euk.find("Bacteria;"), 9, "Eukaryota;");
  EXPECT_EQ(Parse(euk, nullptr, true).SOURCE.Organism.Data, "");
  EXPECT_NE(Parse(euk, nullptr, false).SOURCE.Organism.Data, "");
}

// Keywords without a value must give empty fields, not a read past the end of a short line. A
// sequence row with only its position number, or only blanks, adds no bases.
TEST(GenBankText, ShortAndMissingSectionsGiveEmptyFields) {
  const TBank b = Parse("LOCUS\nDEFINITION\nSOURCE\n  ORG\nFEATURES\nORIGIN\n        1\n   \n//\n");
  EXPECT_EQ(b.LOCUS, "");
  EXPECT_EQ(b.DEFINITION, "");
  EXPECT_EQ(b.SOURCE.Organism.default_, "");
  EXPECT_EQ(b.FEATURES.Default, "");
  EXPECT_EQ(b.ORIGIN, "");
  EXPECT_EQ(Parse("").VERSION, "");
}

// The end line belongs to its record, so "A" and its slash line make a size of 2. Any line
// starting with two slashes ends a record, and blank lines after the last end do not open a new
// one.
TEST(GenBankText, SplitsRecordsAtEndLines) {
  const struct {
    const char* text;
    std::vector<size_t> sizes;
    bool lastTerminated;
  } cases[] = {
      {"A\n//\nB\nC\n//\n", {2, 3}, true},
      {"A\n//\nB\n", {2, 1}, false},          // last record without "//"
      {"A\n//\n \n\t\n", {2}, true},           // blank lines after the last "//"
      {"A\nB\n", {2}, false},                 // no "//" at all
      {"A\n///x\n", {2}, true},
      {"", {}, true},
  };
  for (const auto& c : cases) {
    const auto recs = SplitGenBankRecords(TextFileLines(c.text));
    ASSERT_EQ(recs.size(), c.sizes.size()) << c.text;
    for (size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(recs[i].Lines.size(), c.sizes[i]) << c.text;
    }
    // An empty text gives no records, and calling back() on an empty vector is undefined, so
    // Terminated is checked only when there is a record.
    if (!recs.empty()) {
      EXPECT_EQ(recs.back().Terminated, c.lastTerminated) << c.text;
    }
  }
}

// A row holds 60 bases in blocks of ten, after a position number right-aligned in nine columns. So
// 61 bases need a second row numbered 61, and 120 fill exactly two rows with no empty third. An
// empty expected row means that only its presence is checked.
TEST(GenBankText, WritesSequenceBlocks) {
  const struct {
    size_t n;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {}},
      {60, {"        1 " + std::string(10, 'a') + " " + std::string(10, 'a') + " " +
            std::string(10, 'a') + " " + std::string(10, 'a') + " " + std::string(10, 'a') + " " +
            std::string(10, 'a')}},
      {61, {"", "       61 a"}},
      {120, {"", "       61 "}},
  };
  for (const auto& c : cases) {
    TBank b;
    b.ORIGIN = std::string(c.n, 'a');
    const std::string text = GenBankText(b);
    const auto lines = TextFileLines(text);
    const auto origin = std::find(lines.begin(), lines.end(), "ORIGIN      ");
    ASSERT_NE(origin, lines.end());
    // Takes the rows between the ORIGIN heading and the closing slash line. With no bases the two
    // are neighbours and the range is empty.
    const std::vector<std::string> seq(origin + 1, lines.end() - 1);
    EXPECT_EQ(lines.back(), "//");
    ASSERT_EQ(seq.size(), c.lines.size()) << c.n;
    for (size_t i = 0; i < seq.size(); ++i) {
      EXPECT_TRUE(c.lines[i].empty() || seq[i].starts_with(c.lines[i])) << seq[i];
    }
    if (c.n == 0) {
      EXPECT_NE(text.find("ORIGIN      \r\n//"), std::string::npos);
    }
  }
}

TEST(GenBankText, AsTextReadsBackTheSameFields) {
  TBank b = Parse(kRecord);
  b.DEFINITION = "A definition long enough to need wrapping at sixty-eight columns, "
                 "with hyphen-joined words and more words after them.";
  b.COMMENT = "note";
  const std::string text = GenBankText(b);
  EXPECT_NE(text.find("KEYWORDS    .\r\n"), std::string::npos);
  for (const auto& line : TextFileLines(text))
    if (line.find('/') == std::string::npos) {
      // Twelve columns for the keyword and 68 for the text make the limit of 80. Lines with a
      // slash, such as qualifiers, are exempt: the joined strain value alone has 68 characters,
      // before its indent, name and quotes.
      EXPECT_LE(line.size(), 80u) << line;
    }
  const TBank r = Parse(text);
  EXPECT_EQ(r.LOCUS, b.LOCUS);
  EXPECT_EQ(r.DEFINITION, b.DEFINITION);
  EXPECT_EQ(r.ACCESSION, b.ACCESSION);
  EXPECT_EQ(r.VERSION, b.VERSION);
  EXPECT_EQ(r.KEYWORDS, b.KEYWORDS);
  EXPECT_EQ(r.SOURCE.Default, b.SOURCE.Default);
  EXPECT_EQ(r.SOURCE.Organism.default_, b.SOURCE.Organism.default_);
  EXPECT_EQ(r.SOURCE.Organism.Data, b.SOURCE.Organism.Data);
  EXPECT_EQ(r.REFERENCE.Default, b.REFERENCE.Default);
  EXPECT_EQ(r.FEATURES.Default, b.FEATURES.Default);
  EXPECT_EQ(r.FEATURES.organism, b.FEATURES.organism);
  EXPECT_EQ(r.FEATURES.strain, b.FEATURES.strain);
  EXPECT_EQ(r.FEATURES.product, b.FEATURES.product);
  EXPECT_EQ(r.ORIGIN, b.ORIGIN);
}

// KEYWORDS and ORIGIN are written even when empty, the first with a dot that the parser reads back
// as empty. Other empty fields leave no line, and no line break follows the closing slashes.
TEST(GenBankText, EmptyRecordWritesOnlyForcedLines) {
  EXPECT_EQ(GenBankText(TBank{}), "KEYWORDS    .\r\nORIGIN      \r\n//");
  TBank b;
  b.KEYWORDS = "x";
  EXPECT_EQ(Parse(GenBankText(b)).KEYWORDS, "x");
}

// Rows break at blanks, which are dropped, or after hyphens, which stay. "aaa bbb" fills a width
// of 7 exactly and stays together; at width 5, "aaa-" and "bbb-" would need 8 and are parted. A
// single word longer than the width is never cut, so a row can exceed it.
TEST(GenBankText, WrapsWordsAtBlanksFirst) {
  const struct {
    const char* text;
    size_t col;
    std::vector<std::string> rows;
  } cases[] = {
      {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
      {"aaa-bbb-ccc", 5, {"aaa-", "bbb-", "ccc"}},
      {"aaaaaaaaa bb", 4, {"aaaaaaaaa", "bb"}},
      {"aaaaaaaaa", 4, {"aaaaaaaaa"}},
      {"ab", 4, {"ab"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapWords(c.text, c.col), c.rows) << c.text;
}
