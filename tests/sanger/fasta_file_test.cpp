/*
 * Loads and saves FASTA text through real files in scratch folders, then compares records, file
 * names, log text and the bytes written. TMultiFasta covers files of many records and splitting
 * them, TFastaObj a single record. Viewer and Console differ in minimum lengths, messages and
 * protein handling, so the tables name the variant and the loops set it before loading or saving.
 * Table loops build a new log and object for each row, which keeps messages of one row out of the
 * next.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kestro/whole_file.h"
#include "sanger/fasta_obj.h"
#include "sanger/multi_fasta.h"
#include "seq_test_util.h"
#include "test_data.h"

using seqtest::Contains;
namespace fs = std::filesystem;

namespace {
constexpr auto V = TSeqFileVariant::Viewer;
constexpr auto C = TSeqFileVariant::Console;

// Returns the full path for the loader. The check is EXPECT because the fatal ASSERT macros work
// only in functions that return void; after a failed write the test therefore goes on.
std::string Write(const fs::path& dir, const std::string& name, const std::string& text) {
  const std::string path = (dir / name).string();
  EXPECT_TRUE(WriteFileAtomic(path, text));
  return path;
}

// Headers count from 0: Records(2, "AC") gives ">r0\nAC\n>r1\nAC\n".
std::string Records(int n, const std::string& bases) {
  std::string s;
  for (int i = 0; i < n; ++i) s += ">r" + std::to_string(i) + "\n" + bases + "\n";
  return s;
}
}  // namespace

TEST(MultiFasta, RecordRulesOfBothPrograms) {
  const std::string ten = "ACGTACGTAC";
  // Rows that share a text but differ in variant mark where the two programs part: 8 bases are
  // refused by the viewer and accepted by the console. Text before the first header and a last
  // header without bases are dropped silently. A '>' in the middle of a line makes that whole line
  // a header, so "x>b" becomes "> x>b".
  const struct {
    const char* what;
    TSeqFileVariant variant;
    std::string file, text;
    bool clean;
    bool ok;
    std::vector<std::string> comments, bases;
    // Text that must occur somewhere in the log. Every row that loads leaves it empty.
    std::string log;
  } cases[] = {
      {"8 bases too short", V, "a.fasta", ">h\nACGTACGT\n", false, false, {}, {},
       "A sub-sequence was not loaded becayse it is too short!"},
      {"8 bases enough", C, "a.fasta", ">h\nACGTACGT\n", false, true, {">h"}, {"ACGTACGT"}, ""},
      {"3 bases empty", C, "a.fasta", ">h\nACG\n", false, false, {}, {},
       "One of the sub-samples of this MultiFasta file is empty."},
      {"blank", V, "a.fasta", "\n\r\n\r", false, false, {}, {}, "This FASTA file is blank"},
      {"blank", C, "a.fasta", "\n\r\n\r", false, false, {}, {}, "File is empty"},
      {"no header txt", V, "s.txt", "ACGTACGTAC\nGG\n", false, true, {"> s"}, {"ACGTACGTACGG"}, ""},
      {"no header seq", C, "s.seq", "ACGT\r\nACGT", false, true, {"> s"}, {"ACGTACGT"}, ""},
      {"no header fasta", V, "s.fa", "acgt acgt 12 acgt", false, true, {"> s"}, {"acgtacgtacgt"}, ""},
      {"> inside a line", V, "a.fasta", ">a\n" + ten + "\nx>b\n" + ten + "\n", false, true,
       {">a", "> x>b"}, {ten, ten}, ""},
      {"lines before header", V, "a.fasta", "junk\n>a\n" + ten + "\n", false, true, {">a"}, {ten}, ""},
      {"lone last header", V, "a.fasta", ">a\n" + ten + "\n>b\n", false, true, {">a"}, {ten}, ""},
      {"cleaning", V, "a.fasta", ">a\nac-gtxnn\nUuACGT\n", false, true, {">a"}, {"acgtNnnTtACGT"}, ""},
      {"protein kept", C, "a.fasta", ">a\nMEEKLV\n", false, true, {">a"}, {"MEEKLV"}, ""},
      {"protein never", V, "a.fasta", ">a\nMEEKLVMEEKLV\n", false, true, {">a"}, {"MNNKNVMNNKNV"}, ""},
      {"clean ends", V, "a.fasta", ">a\nNNn" + ten + "nN\n", true, true, {">a"}, {ten}, ""},
      {"crlf, cr, bom", V, "a.fasta", "\xEF\xBB\xBF>a\r" + ten + "\r\n>b\r\n" + ten, false, true,
       {">a", ">b"}, {ten, ten}, ""},
  };
  const auto dir = testdata::ScratchDir("multi_fasta_rules");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + seqtest::Name(c.variant));
    const std::string path = Write(dir, c.file, c.text);
    TRamLog log;
    TMultiFasta multi(&log);
    multi.Variant = c.variant;
    // Switched on for both variants, but only the console obeys it and keeps MEEKLV. The viewer
    // still turns E and L into N, while M, K and V stay because they are also IUPAC codes.
    multi.AllowProtein = true;
    EXPECT_EQ(multi.LoadFromFile(path, c.clean), c.ok);
    // Must be fatal: the loop below indexes the expected lists by the loaded count and would read
    // past their end if there were more records than expected.
    ASSERT_EQ(multi.Count(), static_cast<int>(c.comments.size()));
    for (int i = 0; i < multi.Count(); ++i) {
      EXPECT_EQ(multi.getFasta(i).Comment(), c.comments[i]);
      EXPECT_EQ(multi.getFasta(i).Bases(), c.bases[i]);
      // Holds for records read from .txt and .seq files too.
      EXPECT_EQ(multi.getFasta(i).ParentType(), bfFAS);
    }
    if (!c.log.empty()) {
      EXPECT_TRUE(Contains(log.Text(), c.log)) << log.Text();
    }
    // A successful load has to be completely silent, even when the loader dropped lines or
    // replaced letters.
    if (c.ok) {
      EXPECT_EQ(log.Text(), "");
    }
  }
}

TEST(MultiFasta, NumbersRecordNamesToTheRecordCount) {
  const auto dir = testdata::ScratchDir("multi_fasta_names");
  // The prefix is padded to the width of the last index, not of the count: 10 records run from [0]
  // to [9], 11 from [00] to [10]. A single record keeps the plain file name.
  const struct {
    int records;
    std::string first, last;
  } cases[] = {{1, "x.fasta", "x.fasta"},
               {3, "[0] x.fasta", "[2] x.fasta"},
               {10, "[0] x.fasta", "[9] x.fasta"},
               {11, "[00] x.fasta", "[10] x.fasta"}};
  for (auto v : {V, C}) {
    for (const auto& c : cases) {
      const std::string path = Write(dir, "x.fasta", Records(c.records, "ACGTACGTACGT"));
      TRamLog log;
      TMultiFasta multi(&log);
      multi.Variant = v;
      ASSERT_TRUE(multi.LoadFromFile(path, false));
      ASSERT_EQ(multi.Count(), c.records);
      EXPECT_EQ(multi.getFasta(0).FileName(), (dir / c.first).string());
      EXPECT_EQ(multi.getFasta(c.records - 1).FileName(), (dir / c.last).string());
      EXPECT_EQ(multi.getFasta(0).IsPart, c.records > 1);
    }
  }
}

TEST(MultiFasta, RefusesMissingFilesAndOtherKinds) {
  const auto dir = testdata::ScratchDir("multi_fasta_refuse");
  // The content is valid FASTA, so the refusal can come only from the extension.
  const std::string gb = Write(dir, "a.gb", ">a\nACGTACGTACGT\n");
  TRamLog log;
  TMultiFasta multi(&log);
  EXPECT_FALSE(multi.LoadFromFile((dir / "none.fasta").string(), false));
  // The log keeps every message on one line: the CR LF before the path becomes blanks.
  EXPECT_TRUE(Contains(log.Text(), "The file does not exist  " + (dir / "none.fasta").string()));
  EXPECT_FALSE(multi.LoadFromFile(gb, false));
  EXPECT_TRUE(Contains(log.Text(), "Only the following Fasta formats are supported: fasta, fa, fas, "
                                   "fst, fsa, fsta, seq, txt.  " + gb));
}

TEST(MultiFasta, WritesAllSequencesUnwrapped) {
  TRamLog log;
  TMultiFasta multi(&log);
  // A width of 3 would break the 100 bases into many rows if GetAllSequences used it; the expected
  // text has them on one line.
  multi.RowLength = 3;
  multi.Add("/d/a.fasta", std::string(100, 'A'), "first");
  multi.Add("/d/b.fasta", "CCC", ">second");
  const std::string a(100, 'A');
  EXPECT_EQ(multi.GetAllSequences(), "> first\r\n" + a + "\r\n>second\r\nCCC\r\n");
  // The separator adds an empty line after each record, the last one included.
  multi.ExtraSeparator = true;
  multi.NoComments = true;
  EXPECT_EQ(multi.GetAllSequences(), a + "\r\n\r\nCCC\r\n\r\n");
  const auto dir = testdata::ScratchDir("multi_fasta_save");
  multi.SaveToFile((dir / "all.fasta").string());
  EXPECT_EQ(testdata::ReadAll((dir / "all.fasta").string()), multi.GetAllSequences());
  // Replaces even an existing header: ">second" becomes "> b", the file name without folder and
  // extension.
  multi.UseNameAsComment();
  EXPECT_EQ(multi.getFasta(1).Comment(), "> b");
}

TEST(MultiFasta, SplitsIntoOneFilePerRecord) {
  const auto dir = testdata::ScratchDir("multi_fasta_split");
  const std::string path = Write(dir, "name.fasta", Records(12, "ACGTACGTACGT"));
  TRamLog log;
  TMultiFasta multi(&log);
  ASSERT_TRUE(multi.LoadFromFile(path, false));
  // Loading named the records "[00] name.fasta" and so on. Giving them all the same name removes
  // that prefix from the output names and leaves the increment as the only difference between
  // them.
  for (int i = 0; i < multi.Count(); ++i) multi.getFasta(i).SetFileName((dir / "name.fasta").string());
  // The checks below append file names directly to this string, so it needs the trailing slash.
  // The test does not create the folder itself.
  multi.OutputFolder = (dir / "out").string() + "/";
  multi.Name_UseIncrement = true;
  // A colon is not kept in file names. Split2Fasta replaces it in the property itself, which is
  // why the value is checked again after the call.
  multi.Name_CustomName = "run:";
  multi.Split2Fasta();
  EXPECT_EQ(multi.Name_CustomName, "run_");
  for (int k = 1; k <= 12; ++k) {
    // File numbers start at 1 and are padded to two digits for 12 records, while the record
    // headers start at 0. File 12 therefore holds r11.
    const std::string run = (k < 10 ? "0" : "") + std::to_string(k);
    EXPECT_TRUE(fs::exists(multi.OutputFolder + "namerun_ " + run + ".Fasta")) << run;
  }
  EXPECT_EQ(testdata::ReadAll(multi.OutputFolder + "namerun_ 12.Fasta"), ">r11\r\nACGTACGTACGT");
  // After the split each record checked here points to the file written for it, no longer to the
  // source file.
  EXPECT_EQ(multi.getFasta(0).FileName(), multi.OutputFolder + "namerun_ 01.Fasta");
  // The second split builds the name from the custom name and the header without its '>', so ">r3"
  // gives "run_ r3.Fasta".
  multi.Name_UseComments = true;
  multi.Name_UseOrigName = false;
  multi.Name_UseIncrement = false;
  multi.Split2Fasta();
  EXPECT_TRUE(fs::exists(multi.OutputFolder + "run_ r3.Fasta"));
}

TEST(FastaObj, SingleRecordLoaderOfBothPrograms) {
  // The limits are not those of TMultiFasta: here the viewer accepts 8 bases and refuses 7, and
  // the console is content with one. With two records both variants load the first and succeed,
  // but log different messages.
  const struct {
    const char* what;
    TSeqFileVariant variant;
    std::string file, text;
    bool ok;
    std::string comment, bases, log;
  } cases[] = {
      {"8 bases and a line break", V, "a.fasta", ">h\nACGTACGT\n", true, ">h", "ACGTACGT", ""},
      {"7 bases", V, "a.fasta", ">h\nACGTACG\n", false, ">h", "", "The sequence is too short!"},
      {"one base", C, "a.fasta", ">h\nA\n", true, ">h", "A", ""},
      {"no base", C, "a.fasta", ">h\n123\n", false, ">h", "", "The file contains no bases! "},
      {"two records", V, "a.fasta", ">h\nACGTACGTAA\n>i\nGG\n", true, ">h", "ACGTACGTAA",
       "This is a multiFASTA file. Only the first sequence was loaded!"},
      {"two records", C, "a.fasta", ">h\nACGTACGTAA\n>i\nGG\n", true, ">h", "ACGTACGTAA",
       "This FASTA file has no comments"},
      {"no header", V, "b.seq", "ACGTU\nACGTU\n", true, "> b", "ACGTTACGTT", ""},
      {"blank", C, "b.txt", "\n\n", false, "", "", "This FASTA file is blank"},
      {"other kind", V, "b.gb", "ACGT", false, "", "",
       "Only the following Fasta formats are supported: fasta, fa, fas, fst, fsa, fsta, seq, txt.  "},
      {"other kind", C, "b.gb", "ACGT", false, "", "", "Unsupported file type!"},
  };
  const auto dir = testdata::ScratchDir("fasta_single");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + seqtest::Name(c.variant));
    const std::string path = Write(dir, c.file, c.text);
    TRamLog log;
    TFastaObj fasta(&log);
    fasta.Variant = c.variant;
    EXPECT_EQ(fasta.LoadFromFile(path, false), c.ok);
    // Checked for failed loads as well: a sequence refused as too short still leaves its header
    // ">h" in the object.
    EXPECT_EQ(fasta.Comment(), c.comment);
    if (c.ok) {
      EXPECT_EQ(fasta.Bases(), c.bases);
    }
    // An empty log column means only that the text is not checked, unlike in the multi-record
    // table.
    if (!c.log.empty()) {
      EXPECT_TRUE(Contains(log.Text(), c.log)) << log.Text();
    }
  }
  TRamLog log;
  TFastaObj fasta(&log);
  EXPECT_FALSE(fasta.LoadFromFile((dir / "none.fasta").string(), false));
  EXPECT_EQ(log.Text(), "The file does not exist  " + (dir / "none.fasta").string());
  fasta.Variant = C;
  EXPECT_FALSE(fasta.LoadFromFile((dir / "none.fasta").string(), false));
  // Both loads write to the same log, so the exact match also requires the first message to be
  // gone.
  EXPECT_EQ(log.Text(), "The file does not exist or it is not valid!");
}

TEST(FastaObj, WrapsAtRowLengthWithCrLf) {
  // A line break follows every full row, even when the sequence ends there: 70 bases at width 70
  // end in CR LF, 69 do not. Width 0 turns wrapping off.
  const struct {
    size_t bases;
    int row;
    std::string body;
  } cases[] = {
      {69, 70, std::string(69, 'A')},
      {70, 70, std::string(70, 'A') + "\r\n"},
      {141, 70, std::string(70, 'A') + "\r\n" + std::string(70, 'A') + "\r\nA"},
      {5, 2, "AA\r\nAA\r\nA"},
      {5, 0, "AAAAA"},
  };
  const auto dir = testdata::ScratchDir("fasta_wrap");
  for (const auto& c : cases) {
    TRamLog log;
    TFastaObj fasta(&log);
    fasta.RowLength = c.row;
    fasta.SetBases(std::string(c.bases, 'A'));
    const std::string path = (dir / "w.fasta").string();
    fasta.SaveAsFasta(path, true);
    // No comment was set, so the header comes from the name of the target file.
    EXPECT_EQ(testdata::ReadAll(path), "> w\r\n" + c.body) << c.bases;
    EXPECT_EQ(fasta.FileName(), path);
    // With false the row length is ignored and all bases go on one line.
    fasta.SaveAsFasta(path, false);
    EXPECT_EQ(testdata::ReadAll(path), "> w\r\n" + std::string(c.bases, 'A'));
  }
}

TEST(FastaObj, SavesByExtension) {
  const auto dir = testdata::ScratchDir("fasta_autodetect");
  // 71 bases are one more than the expected row of 70, so a wrapped file cannot be mistaken for an
  // unwrapped one. Only .fa gets a header and wrapping; .seq and .TXT hold bare bases, and the
  // case of the extension does not matter. For an unknown type the viewer logs and the console
  // shows a box; for a missing folder the console does neither and only fills the reason.
  const struct {
    TSeqFileVariant variant;
    std::string name;
    bool ok;
    std::string content, log, box, reason;  // reason: how the system's reason ends
  } cases[] = {
      {V, "a.fa", true, ">x\r\n" + std::string(70, 'C') + "\r\nC", "", "", ""},
      {C, "a.seq", true, std::string(71, 'C'), "", "", ""},
      {V, "a.TXT", true, std::string(71, 'C'), "", "", ""},
      {V, "a.gb", false, "", "Cannot autodetect file type: ", "", "a.gb"},
      {C, "a.gb", false, "", "", "File type not supported.\r\n", "a.gb"},
      {V, "missing/a.fasta", false, "", "Cannot write access to ", "", std::strerror(ENOENT)},
      {C, "missing/a.fasta", false, "", "", "", std::strerror(ENOENT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + seqtest::Name(c.variant));
    seqtest::BoxRecorder boxes;
    TRamLog log;
    TFastaObj fasta(&log);
    fasta.Variant = c.variant;
    fasta.SetComment(">x");
    fasta.SetBases(std::string(71, 'C'));
    const std::string path = (dir / c.name).string();
    fasta.SetFileName(path);
    std::string reason;
    EXPECT_EQ(fasta.Save_AutoDetect(&reason), c.ok);
    EXPECT_TRUE(reason.ends_with(c.reason)) << reason;
    // Needed beside the check above, because every string ends with the empty text expected on
    // success.
    EXPECT_EQ(reason.empty(), c.ok) << reason;
    if (c.ok) {
      EXPECT_EQ(testdata::ReadAll(path), c.content);
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(log.Text().empty(), c.log.empty()) << log.Text();
    if (!c.log.empty()) {
      EXPECT_EQ(log.Text(), c.log + path);
    }
    // Fatal because the next check reads the first box.
    ASSERT_EQ(boxes.boxes.size(), c.box.empty() ? 0u : 1u);
    if (!c.box.empty()) {
      EXPECT_TRUE(Contains(boxes.boxes[0], c.box + path));
    }
  }
  for (const auto& e : fs::directory_iterator(dir))  // no temporary files left behind
    EXPECT_TRUE(e.path().extension() != ".tmp" && !Contains(e.path().filename().string(), "~"))
        << e.path();
}
