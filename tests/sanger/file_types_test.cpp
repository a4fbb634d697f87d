/*
 * Checks how a file name is mapped to a sequence type and how the records of GenBank and FASTA
 * files are counted. Detection works on the name alone, so the first test needs no files; the
 * counting tests use text in memory, small files in a scratch folder and real GenBank files. The
 * real files are also counted by Biopython through a shell command, so that test needs a Python
 * with Biopython installed.
 */
#include "sanger/file_types.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kestro/whole_file.h"
#include "test_data.h"

// Case is ignored, and only the text after the last dot of the last path part decides: "x.gbk.txt"
// is text, and a dot in a folder name does not count, whether slash or backslash follows it.
TEST(FileTypes, DetectByExtension) {
  const struct {
    const char* name;
    TBioFileType type;
  } cases[] = {
      {"x.AB1", bfABI},       {"x.ab", bfABI},           {"x.abi", bfABI},     {"dir/x.ab!", bfABI},
      {"x.Fasta", bfFAS},     {"x.fa", bfFAS},           {"x.FNA", bfFAS},     {"x.fts", bfFAS},
      {"x.scf", bfSCF},       {"x.SCF", bfSCF},          {"x.seq", bfSEQ},     {"x.Txt", bfTXT},
      {"x.gbk", bfGBK},       {"x.gbwithparts", bfGBK},  {"x.GB", bfGBK},      {"x", bfNone},
      {"x.gbk.txt", bfTXT},   {"x.fasta.gz", bfNone},    {"x.", bfNone},       {"a.fa/x", bfNone},
      {"C:\\d.scf\\x", bfNone}, {"C:\\data\\A1.ab1", bfABI}, {".scf", bfSCF},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectFileType(c.name), c.type) << c.name;
  EXPECT_TRUE(IsChromatogramFile("a.scf"));
  EXPECT_TRUE(IsChromatogramFile("a.abi"));
  EXPECT_FALSE(IsChromatogramFile("a.fa"));
  EXPECT_TRUE(IsPlainSequenceFile("a.seq"));
  EXPECT_TRUE(IsPlainSequenceFile("a.fsa"));
  EXPECT_FALSE(IsPlainSequenceFile("a.gb"));
}

// Each line that begins with two slashes ends one record, whatever follows them, so "////" counts
// once. LF, CR LF and a lone CR all separate lines, and the last line needs no break.
TEST(FileTypes, GenBankRecordEndsAreLinesStartingWithSlashes) {
  const struct {
    const char* text;
    int records;
  } cases[] = {
      {"LOCUS a\n//\nLOCUS b\n//\n", 2},
      {"LOCUS a\r\n//\r\n", 1},
      {"LOCUS a\r//\rLOCUS b\r//", 2},
      {"COMMENT see http://example.org/x\n//\n", 1},
      {"///\n", 1},
      {"////\n", 1},
      {"  //\n", 0},
      {"", 0},
      {"//", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CountGenBankRecordsInText(c.text), c.records) << c.text;
}

TEST(FileTypes, CountsInFilesAndMissingFiles) {
  const auto dir = testdata::ScratchDir("file_types");
  const std::string two = (dir / "two.gb").string(), one = (dir / "one.fasta").string();
  const std::string twoFa = (dir / "two.fa").string(), noFa = (dir / "two.txt").string();
  ASSERT_TRUE(WriteFileAtomic(two, "LOCUS a\n//\nLOCUS b\n//\n"));
  ASSERT_TRUE(WriteFileAtomic(one, ">only record\nACGT\n"));
  ASSERT_TRUE(WriteFileAtomic(twoFa, ">a > b\nACGT\n"));  // a second ">" in the header counts
  ASSERT_TRUE(WriteFileAtomic(noFa, ">a\nA\n>b\nC\n"));
  EXPECT_EQ(CountGenBankRecords(two), 2);
  EXPECT_TRUE(IsMultiGenBank(two));
  EXPECT_EQ(CountFastaRecords(one), 1);
  EXPECT_FALSE(IsMultiFasta(one));
  EXPECT_TRUE(IsMultiFasta(twoFa));
  EXPECT_FALSE(IsMultiFasta(noFa));  // not a FASTA-family extension
  const std::string missing = (dir / "missing.fasta").string();
  // -1 tells an unreadable file from one with 0 records; the two IsMulti functions turn it into
  // false.
  EXPECT_EQ(CountGenBankRecords(missing), -1);
  EXPECT_EQ(CountFastaRecords(missing), -1);
  EXPECT_FALSE(IsMultiFasta(missing));
  EXPECT_FALSE(IsMultiGenBank((dir / "missing.gb").string()));
}

// Record counts of real GenBank files agree with an independent reader; some of these
// files carry web addresses ("//") in their header lines.
TEST(FileTypes, GenBankCountsAgreeWithBiopython) {
  const char* names[] = {"DS830848.gb", "cor6_6.gb.gz", "iro.gb.gz", "pBAD30.gb.gz", "NT_019265.gb",
                         "addgene-plasmid-11664-sequence-180430.gbk.gz"};
  std::string files;
  std::vector<std::string> paths;
  for (const char* n : names) {
    paths.push_back(testdata::RealFile(testdata::kBioDoc + "/GenBank/" + n));
    files += " '" + paths.back() + "'";
  }
  const std::string out = testdata::RunCommand(
      testdata::kPython +
      " -c \"import sys; from Bio import SeqIO; "
      "[print(len(list(SeqIO.parse(f, 'genbank')))) for f in sys.argv[1:]]\"" + files);
  std::istringstream in(out);
  for (const auto& p : paths) {
    // If Biopython prints too few numbers, the failed read leaves -2 here, which cannot match the
    // -1 of an unreadable file.
    int expected = -2;
    in >> expected;
    EXPECT_EQ(CountGenBankRecords(p), expected) << p;
  }
}
