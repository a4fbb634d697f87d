/*
 * Checks how GenBank files are loaded into record objects, what the Viewer and Console variants
 * report, and how a record is written back as GenBank text or FASTA. TMultiGbk splits a file into
 * records and hands them out through getBank; a single TGbkObjExp is filled line by line with
 * AddRawData and then parsed. Variant is set before loading or parsing, because it selects the
 * messages and whether a short record is kept. Most results are read from the record's fields and
 * from the TRamLog given to the constructor.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kestro/whole_file.h"
#include "sanger/genbank_obj.h"
#include "sanger/multi_genbank.h"
#include "sanger/text_file_lines.h"
#include "seq_test_util.h"
#include "test_data.h"

using seqtest::Contains;
namespace fs = std::filesystem;

namespace {
constexpr auto V = TSeqFileVariant::Viewer;
constexpr auto C = TSeqFileVariant::Console;

// Builds a small record with all its bases in one unbroken row. With end false the closing slash
// line is left out, which makes the record unended.
std::string Rec(const std::string& name, size_t bases, bool end = true) {
  return "LOCUS       " + name + "\nDEFINITION  " + name + " def.\nORIGIN\n        1 " +
         std::string(bases, 'a') + "\n" + (end ? "//\n" : "");
}

// Returns the lines from the first that starts with "from" through the next that starts with "to",
// both included. Without a "from" line the result is empty; without a "to" line it runs to the
// last line, and the check keeps the iterator from stepping past the end.
std::vector<std::string> Between(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to) {
  auto a = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.starts_with(from); });
  auto b = std::find_if(a, lines.end(), [&](const auto& l) { return l.starts_with(to); });
  return {a, b == lines.end() ? b : b + 1};
}
}  // namespace

// The "[i] " prefix and IsPart appear only when more than one record is kept. The Console drops
// the 4-base record A, so B is left alone and keeps the plain name "f.gb", while the Viewer keeps
// both and numbers them 0 and 1. An unended last record is kept in both variants, with a message.
TEST(MultiGbk, RecordRulesOfBothPrograms) {
  const struct {
    const char* what;
    TSeqFileVariant variant;
    std::string text;
    std::vector<std::string> names;
    std::string log;
  } cases[] = {
      {"three and an unended one", V, Rec("A", 9) + Rec("B", 9) + Rec("C", 9) + Rec("D", 9, false),
       {"[0] f.gb", "[1] f.gb", "[2] f.gb", "[3] f.gb"}, "Cannot find end of the GBK file! "},
      {"three and an unended one", C, Rec("A", 9) + Rec("B", 9) + Rec("C", 9) + Rec("D", 9, false),
       {"[0] f.gb", "[1] f.gb", "[2] f.gb", "[3] f.gb"}, "Cannot find end of the file."},
      {"no end line at all", V, Rec("A", 9, false), {"f.gb"}, "Cannot find end of the GBK file! "},
      {"blank after the end", V, Rec("A", 9) + "\n  \n", {"f.gb"}, ""},
      {"short record kept", V, Rec("A", 4) + Rec("B", 9), {"[0] f.gb", "[1] f.gb"}, ""},
      {"short record dropped", C, Rec("A", 4) + Rec("B", 9), {"f.gb"}, "Part contains no bases!"},
      {"blank file", V, "\n\n", {}, "GBK file is invalid or empty! "},
      {"blank file", C, "", {}, "File is invalid or empty."},
      {"crlf and bom", V, "\xEF\xBB\xBFLOCUS       A\r\nORIGIN\r\n        1 acgt\r\n//\r\n", {"f.gb"}, ""},
  };
  const auto dir = testdata::ScratchDir("multi_gbk_rules");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + seqtest::Name(c.variant));
    const std::string path = (dir / "f.gb").string();
    ASSERT_TRUE(WriteFileAtomic(path, c.text));
    TRamLog log;
    TMultiGbk multi(&log);
    multi.Variant = c.variant;
    // Success means that at least one record was kept; a logged message, such as the one for a
    // missing end line, does not make the load fail.
    EXPECT_EQ(multi.LoadFromFile(path), !c.names.empty());
    ASSERT_EQ(multi.Count(), static_cast<int>(c.names.size()));
    for (int i = 0; i < multi.Count(); ++i) {
      EXPECT_EQ(multi.getBank(i).FileName(), (dir / c.names[i]).string());
      EXPECT_EQ(multi.getBank(i).IsPart, c.names.size() > 1);
      EXPECT_FALSE(multi.getBank(i).Records.LOCUS.empty());
      EXPECT_FALSE(multi.getBank(i).Records.ORIGIN.empty());
    }
    // An empty expected message would be found in any log, so this line is what proves that a load
    // was silent.
    EXPECT_EQ(log.Text().empty(), c.log.empty()) << log.Text();
    EXPECT_TRUE(Contains(log.Text(), c.log)) << log.Text();
  }
}

TEST(MultiGbk, RefusalMessagesOfBothPrograms) {
  const auto dir = testdata::ScratchDir("multi_gbk_refuse");
  const std::string fasta = (dir / "a.fasta").string();
  // The content is a GenBank record, so the refusal below can only come from the file extension.
  ASSERT_TRUE(WriteFileAtomic(fasta, Rec("A", 9)));
  const std::string missing = (dir / "none.gb").string();
  const struct {
    TSeqFileVariant variant;
    std::string path, log;
  } cases[] = {
      {V, missing, "GBK file does not exist! " + missing},
      {C, missing, "File does not exist!"},
      {V, fasta, "This is not a GBK file: " + fasta},
      {C, fasta, "Invalid file type."},
  };
  for (const auto& c : cases) {
    TRamLog log;
    TMultiGbk multi(&log);
    multi.Variant = c.variant;
    EXPECT_FALSE(multi.LoadFromFile(c.path));
    EXPECT_EQ(log.Text(), c.log);
  }
}

// The quote after /gene= is still open when ORIGIN begins. The gene is left empty rather than cut
// to "abc", and parsing goes on, so the four bases are still read. The Viewer writes the problem
// to the log and the Console shows it in a message box; each leaves the other channel empty.
TEST(GbkObj, UnclosedQuoteIsLoggedOrShown) {
  for (auto v : {V, C}) {
    seqtest::BoxRecorder boxes;
    TRamLog log;
    TGbkObjExp rec(&log);
    rec.Variant = v;
    for (const char* l : {"FEATURES             Location/Qualifiers", "     gene  1..4",
                          "                     /gene=\"abc", "ORIGIN", "        1 acgt", "//"})
      rec.AddRawData(l);
    rec.Parse();
    EXPECT_EQ(rec.Records.FEATURES.gene, "");
    EXPECT_EQ(rec.Bases(), "acgt");
    EXPECT_EQ(rec.NoOfBases(), 4);
    const std::string viewerMsg = "[ERROR in ParseFeaturesSub]  Can't find field delimiter for /gene=";
    const std::string consoleMsg = "[ERROR in FEATURES_SubFields]  Can't find field delimiter for /gene=";
    EXPECT_EQ(log.Text(), v == V ? viewerMsg : "");
    EXPECT_EQ(boxes.boxes, v == V ? std::vector<std::string>{} : std::vector<std::string>{consoleMsg});
  }
}

// Parse needs lines from AddRawData first. Calling it without them throws instead of writing to
// the log.
TEST(GbkObj, EmptyBodyIsACallerError) {
  TRamLog log;
  TGbkObj rec(&log);
  EXPECT_THROW(rec.Parse(), std::logic_error);
}

TEST(GbkObjExp, WritesTheOriginBlockOfARealFileUnchanged) {
  const std::string path = testdata::RealFile(testdata::kBioDoc + "/GenBank/NC_005816.gb.gz");
  TRamLog log;
  TMultiGbk multi(&log);
  ASSERT_TRUE(multi.LoadFromFile(path));
  ASSERT_EQ(multi.Count(), 1);
  TGbkObjExp& rec = multi.getBank(0);
  EXPECT_EQ(rec.NoOfBases(), 9609);
  const std::string text = rec.AsText();
  const auto ours = TextFileLines(text);
  // Only the sequence block is compared with the source file line by line. The header fields are
  // compared further down by value, after the written text has been parsed again.
  EXPECT_EQ(Between(ours, "ORIGIN", "//"), Between(TextFileLines(testdata::ReadAll(path)), "ORIGIN", "//"));
  for (const auto& line : ours) EXPECT_FALSE(Contains(line, "\n")) << line;
  EXPECT_NE(text.find("\r\n        1 tgtaacgaac ggtgcaatag"), std::string::npos);

  TGbkObjExp back(&log);
  for (const auto& line : ours) back.AddRawData(line);
  back.Parse();
  const TBank& a = rec.Records;
  const TBank& b = back.Records;
  EXPECT_EQ(b.LOCUS, a.LOCUS);
  EXPECT_EQ(b.DEFINITION, a.DEFINITION);
  EXPECT_EQ(b.ACCESSION, a.ACCESSION);
  EXPECT_EQ(b.VERSION, a.VERSION);
  EXPECT_EQ(b.KEYWORDS, a.KEYWORDS);
  EXPECT_EQ(b.SOURCE.Default, a.SOURCE.Default);
  EXPECT_EQ(b.SOURCE.Organism.default_, a.SOURCE.Organism.default_);
  EXPECT_EQ(b.SOURCE.Organism.Data, a.SOURCE.Organism.Data);
  EXPECT_EQ(b.REFERENCE.Default, a.REFERENCE.Default);
  EXPECT_EQ(b.FEATURES.Default, a.FEATURES.Default);
  EXPECT_EQ(b.FEATURES.organism, a.FEATURES.organism);
  EXPECT_EQ(b.FEATURES.strain, a.FEATURES.strain);
  EXPECT_EQ(b.FEATURES.gene, a.FEATURES.gene);
  EXPECT_EQ(b.FEATURES.product, a.FEATURES.product);
  EXPECT_EQ(b.ORIGIN, a.ORIGIN);
  // The comparisons above would also hold if both sides were empty; this fixed value shows that
  // the fields were really read.
  EXPECT_EQ(a.FEATURES.organism, "Yersinia pestis biovar Microtus str. 91001");
}

TEST(GbkObjExp, NamesAndFastaExport) {
  TRamLog log;
  TGbkObjExp rec(&log);
  rec.Records.FEATURES.organism = "Homo sapiens";
  rec.Records.DEFINITION = "a/b: test";
  rec.Records.FEATURES.strain = "s1";
  rec.Records.FEATURES.gene = "g";
  rec.Records.FEATURES.product = "p";
  rec.Records.VERSION = "X1.1";
  rec.Records.ORIGIN = std::string(71, 'a') + "u-x";
  // The parts come in a fixed order, joined by two blanks, and the product "p" is missing because
  // IgnoreProduct starts as true. Slash and colon become blanks, so "a/b: test" turns into "a b
  // test", with two blanks where the colon stood.
  EXPECT_EQ(rec.GenerateNameFromField(), "Homo sapiens  a b  test  strain s1  g  X1.1");
  rec.IgnoreProduct = false;
  rec.NameUse_Definit = false;
  EXPECT_EQ(rec.GenerateNameFromField(), "Homo sapiens  strain s1  g  p  X1.1");
  EXPECT_EQ(rec.GenerateNameFromFile("/d/AB 12 x.gb"), "Homo sapiens strain s1 [] AB X1.1");
  rec.GenerateComment();
  EXPECT_EQ(rec.Comment(), "> Homo sapiens  strain s1  g  p  X1.1");
  // Clear sets both naming flags back to true and empties the fields. The export below relies on
  // this: with only the organism filled in, the file name is just "Org".
  rec.Clear();
  EXPECT_TRUE(rec.IgnoreProduct && rec.NameUse_Definit);

  const auto dir = testdata::ScratchDir("gbk_fasta");
  rec.Records.FEATURES.organism = "Org";
  rec.Records.ORIGIN = std::string(71, 'a') + "u-x";
  rec.SaveAsFasta_AutoName(dir.string());
  EXPECT_EQ(rec.FileName(), (dir / "Org.FASTA").string());
  // The 74 stored characters become 73: u is written as t, the dash is dropped and x becomes N.
  // Rows hold 70 bases, so the 71st a starts the second row, and no line break follows the last
  // one.
  EXPECT_EQ(testdata::ReadAll(rec.FileName()), "> Org\r\n" + std::string(70, 'a') + "\r\natN");
  // The definition is part of the name again after Clear, so 300 characters make the file name too
  // long. The save reports this in the log and writes no file.
  rec.Records.DEFINITION = std::string(300, 'd');
  rec.SaveAsFasta_AutoName(dir.string());
  EXPECT_TRUE(Contains(log.Text(), " File name is too long: " + dir.string() + "/Org  ddd"));
  // Asking about an over-long name can itself be an error for the file system; with the error code
  // the call returns false instead of throwing.
  std::error_code ec;
  EXPECT_FALSE(fs::exists(rec.FileName(), ec));
}
