// The ABIF reader on small built files: refusals, the tag table and the recoveries.
#include "sanger/abif_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "abif_builder.h"
#include "kestro/assertion.h"
#include "kestro/ram_log.h"
#include "kestro/text_lines.h"
#include "sanger/dna_utils.h"
#include "sanger/letters.h"
#include "sanger/vyre_import.h"
#include "test_data.h"

using abif_test::SmallTrace;
using abif_test::TAbifBuilder;

namespace {

// Loads built ABIF images through TAbiObj and checks the result, the tables it fills and the
// messages it logs. Each test starts from a sound SmallTrace, changes one thing, builds the bytes
// and hands them to TLoaded, which loads them at once and keeps the reader together with its log.
// Faults in side 1, the traces or the directory may refuse the file or be recovered with a
// message, while faults in side 2 are only logged. The last test passes a loaded file on to
// TVyreImport to check where the scores end up.
const std::string kPremature =
    "Premature end of file. This ABI file is corrupt! Please send it to us and we will try to "
    "recover the information.";

struct TLoaded {
  // Must stay declared before abi: members are built in this order, and abi is given a reference
  // to the log.
  TRamLog log;
  TAbiObj abi{log};
  bool ok = false;

  // Tests often pass a temporary string that is gone once the constructor returns, so all later
  // checks need abi to hold copies of what it read.
  explicit TLoaded(const std::string& bytes) {
    log.SetVerbosity(lvVerbose);
    ok = abi.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                           "/data/run/x.ab1");
  }
  // Counts lines whose whole text matches, rather than answering yes or no, so a test can demand
  // one message per file or one per side.
  int Has(const std::string& text) const {
    int n = 0;
    for (const std::string& l : log.Lines()) n += RawLineText(l) == text;
    return n;
  }
  // Searches from the end and skips less severe lines, so a warning logged after the refusal does
  // not hide it. Returns an empty string if there was no error.
  std::string LastError() const {
    for (auto it = log.Lines().rbegin(); it != log.Lines().rend(); ++it)
      if (RawLineLevel(*it) == lvErrors) return RawLineText(*it);
    return "";
  }
};

std::vector<int> Ints(const std::vector<std::uint16_t>& v) { return {v.begin(), v.end()}; }

}  // namespace

TEST(AbifReader, ReadsSmallTrace) {
  auto b = SmallTrace(20, 400);
  b.magic = "Abif";  // case of the magic does not matter
  TLoaded t(b.Build());
  ASSERT_TRUE(t.ok) << t.log.Text();
  EXPECT_EQ(t.abi.NoOfSamples, 400u);
  EXPECT_EQ(t.abi.H.Version, 101);
  EXPECT_EQ(t.abi.Directories.size(), b.tags.size());
  const std::string order = "GATC";
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t.abi.Trace(i).Name, order[i - 1]);
    ASSERT_EQ(t.abi.Trace(i).Points.size(), 400u);
    // Both the channel and the sample index show in the value: the last sample of channel 4 is
    // 3399, so swapped channels or a shift by one sample would fail.
    EXPECT_EQ(t.abi.Trace(i).Points[399], 1000 * (i - 1) + 399);
  }
  for (const TSide* s : {&t.abi.Side1, &t.abi.Side2}) {
    EXPECT_EQ(s->BaseArray, "ACGTACGTACGTACGTACGT");
    // One more than the bases, because slot 0 is unused and holds 0; the QVs below count from 0
    // and have no such slot.
    ASSERT_EQ(s->Ptr2Smpl.size(), 21u);
    EXPECT_EQ(s->Ptr2Smpl[0], 0);
    EXPECT_EQ(s->Ptr2Smpl[20], 200);
    ASSERT_EQ(s->QvMX.size(), 20u);
    EXPECT_EQ(s->QvMX[19], 19);
  }
  EXPECT_EQ(t.Has("We strongly recommend you to use the SCF format instead of ABI!"), 1);
  EXPECT_EQ(t.abi.AbiProperties(),
            "  File version: \t101\r\n  No of bases1: \t20\r\n  No of bases2: \t20\r\n"
            "  No of QVs 1: \t20\r\n  No of QVs 2: \t20\r\n  No of pointers1: \t20\r\n"
            "  No of pointers2: \t20\r\n  Tags: \t\r\n");
}

TEST(AbifReader, RefusesBrokenFiles) {
  using Edit = std::function<void(TAbifBuilder&, std::string&)>;
  const struct {
    const char* what;
    // Gets both the builder and the file's bytes, since some faults are made in the tags and
    // others can only be made by cutting the finished file.
    Edit edit;
    std::string message;
  } cases[] = {
      {"400 bytes", [](TAbifBuilder&, std::string& f) { if (!f.empty()) f.resize(400); },
       "The size of this ABI file is invalid!"},
      {"SCF magic", [](TAbifBuilder& b, std::string&) { b.magic = ".scf"; },
       "This is a SCF file with a wrong extension.\r\nPlease correct file's extension and try again."},
      {"other magic", [](TAbifBuilder& b, std::string&) { b.magic = "ABIX"; },
       "This ABI file is corrupt! Please send it to us and we will try to recover the information."},
      {"directory past end", [](TAbifBuilder& b, std::string&) { b.dirOffset = 1 << 30; }, kPremature},
      {"directory runs past end", [](TAbifBuilder& b, std::string&) { b.dirCount = 100; }, kPremature},
      {"directory count huge", [](TAbifBuilder& b, std::string&) { b.dirCount = 0xFFFFFFFF; }, kPremature},
      {"directory cut off", [](TAbifBuilder&, std::string& f) { if (!f.empty()) f.resize(f.size() - 3); }, kPremature},
      {"DATA 11 past end", [](TAbifBuilder& b, std::string&) { b.Find("DATA", 11)->offset = 1 << 20; },
       kPremature},
      {"DATA 12 count huge", [](TAbifBuilder& b, std::string&) { b.Find("DATA", 12)->count = 0x80000000; },
       kPremature},
      {"PBAS 1 past end", [](TAbifBuilder& b, std::string&) { b.Find("PBAS", 1)->count = 1 << 24; },
       kPremature},
      {"PCON 1 past end", [](TAbifBuilder& b, std::string&) { b.Find("PCON", 1)->offset = 0xFFFFFFF0; },
       kPremature},
      {"no channels", [](TAbifBuilder& b, std::string&) { for (int n = 9; n <= 12; ++n) b.Remove("DATA", n); },
       "This ABI file has no chromatogram!"},
      {"no base order", [](TAbifBuilder& b, std::string&) { b.Remove("FWO_", 1); },
       "This ABI file does not name the order of its four traces (FWO_ tag missing or invalid)!"},
      {"base order not ACGT", [](TAbifBuilder& b, std::string&) { b.Find("FWO_", 1)->data = "GATG"; },
       "This ABI file does not name the order of its four traces (FWO_ tag missing or invalid)!"},
      {"no PLOC 1", [](TAbifBuilder& b, std::string&) { b.Remove("PLOC", 1); },
       "Number of pointers to samples is: zero!"},
      {"PLOC 1 wholly past end", [](TAbifBuilder& b, std::string&) { b.Find("PLOC", 1)->offset = 1 << 30; },
       "Invalid ABI file. Please send this file to us and we will try to recover the information from it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = SmallTrace();
    std::string unused;
    // The string is empty in this first call, which is why the edits that cut the file test for
    // that. Without the test, resize(400) would only fill this unused string.
    c.edit(b, unused);  // edits of the tags
    std::string file = b.Build();
    // The tag edits run a second time here but no longer matter, as the bytes are already built.
    c.edit(b, file);  // edits of the bytes themselves
    TLoaded t(file);
    EXPECT_FALSE(t.ok);
    // The log keeps a message on one line, so the expected text needs the same replacement of its
    // line breaks before the two can match.
    EXPECT_EQ(t.LastError(), SubstituteLineBreaks(c.message)) << t.log.Text();
  }
}

TEST(AbifReader, ShortChannelIsPaddedWithZeros) {
  auto b = SmallTrace(20, 8000);
  auto& data12 = *b.Find("DATA", 12);
  // Two bytes per sample. Data and count shrink together, so this is a sound but shorter channel
  // and not one that runs past its data.
  data12.data.resize(2 * 7990);
  data12.count = 7990;
  TLoaded t(b.Build());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.Has("Mismatch between the number of samples in the 4 traces! Expanding all other 3 "
                  "traces to the length of the longest trace."), 1);
  EXPECT_EQ(t.abi.NoOfSamples, 8000u);
  const auto& pts = t.abi.Trace4.Points;
  ASSERT_EQ(pts.size(), 8000u);
  // The last real sample, 10989, must survive next to the padding; the ten zeros start right
  // behind it.
  EXPECT_EQ(pts[7989], 3000 + 7989);
  EXPECT_EQ(std::vector<std::uint16_t>(pts.begin() + 7990, pts.end()), std::vector<std::uint16_t>(10, 0));
}

// The refusal comes after the data is read: 9 bases are one too few, yet the letters, QVs and
// traces remain available to the caller.
TEST(AbifReader, FewBasesOnSide1ReadButRefused) {
  TLoaded t(SmallTrace(9).Build());
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.LastError(), "This ABI file has less less than 10 bases!");
  EXPECT_EQ(t.abi.Side1.BaseArray, "ACGTACGTA");
  EXPECT_EQ(t.abi.Side1.QvMX.size(), 9u);
  EXPECT_EQ(t.abi.Trace1.Points.size(), 400u);
}

// Only side 1 is imported: side 2 may be missing, short or damaged.
TEST(AbifReader, Side2ProblemsAreLoggedNotRefused) {
  const struct {
    const char* what;
    std::function<void(TAbifBuilder&)> edit;
    // Every case names the tag at fault, so the log tells a missing side 2 from a damaged one.
    std::string line;
    std::uint32_t side2Bases;
  } cases[] = {
      {"missing", [](TAbifBuilder& b) { b.Remove("PBAS", 2); b.Remove("PLOC", 2); b.Remove("PCON", 2); },
       "This ABI file holds no second set of base calls.", 0},
      {"letters past end", [](TAbifBuilder& b) { b.Find("PBAS", 2)->offset = 1 << 30; },
       "The second set of base calls was ignored: its PBAS lies beyond the end of the file.", 0},
      {"QVs past end", [](TAbifBuilder& b) { b.Find("PCON", 2)->count = 0xFFFFFFFF; },
       "The second set of base calls was ignored: its PCON lies beyond the end of the file.", 0},
      {"no positions", [](TAbifBuilder& b) { b.Remove("PLOC", 2); },
       "The second set of base calls was ignored: it has no pointers to samples.", 0},
      {"positions past end", [](TAbifBuilder& b) { b.Find("PLOC", 2)->offset = 1 << 30; },
       "The second set of base calls was ignored: its PLOC lies beyond the end of the file.", 0},
      // Up to 4 letters are kept inside the directory entry itself.
      {"three bases", [](TAbifBuilder& b) {
         // Count must follow data, or the entry would still claim 20 letters. The side keeps its
         // 20 positions here, and the 17 without a base must not upset the load.
         b.Find("PBAS", 2)->data = "GAT"; b.Find("PBAS", 2)->count = 3;
         b.Find("PCON", 2)->data = "\x05\x06\x07"; b.Find("PCON", 2)->count = 3; },
       "The second set of base calls holds only 3 bases.", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = SmallTrace();
    c.edit(b);
    TLoaded t(b.Build());
    EXPECT_TRUE(t.ok) << t.log.Text();
    EXPECT_EQ(t.Has(c.line), 1) << t.log.Text();
    EXPECT_EQ(t.abi.Side1.NrOfBases, 20u);
    // A side that is ignored must be left empty as a whole: with the QVs past the end, its sound
    // letters are not kept either.
    EXPECT_EQ(t.abi.Side2.NrOfBases, c.side2Bases);
    EXPECT_EQ(t.abi.Side2.BaseArray.size(), c.side2Bases);
  }
  // The same three-base side once more, now for its contents: letters and QVs must come from the
  // entry itself and not from an offset.
  auto b = SmallTrace();
  b.Find("PBAS", 2)->data = "GAT";
  b.Find("PBAS", 2)->count = 3;
  b.Find("PCON", 2)->data = "\x05\x06\x07";
  b.Find("PCON", 2)->count = 3;
  TLoaded t(b.Build());
  EXPECT_EQ(t.abi.Side2.BaseArray, "GAT");
  EXPECT_EQ(Ints(t.abi.Side2.QvMX), (std::vector<int>{5, 6, 7}));
}

TEST(AbifReader, QvCounts) {
  const std::string noQvs = "This file does not contain information about quality of the called "
                            "bases. It is HIGHLY recommended to activate the internal base caller!!";
  const struct {
    int qvs;  // -1: no PCON tags
    std::string line;
  } cases[] = {
      {-1, noQvs},
      {20, ""},
      {15, "Not all bases have a QV assigned! Bases: 20. QVs: 15"},
      {25, "QV matrix larger than number of bases: 20. QVs: 25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.qvs);
    auto b = SmallTrace(20);
    // Both sides get the same fault, which is why the expected message is counted twice below.
    for (int side : {1, 2}) {
      if (c.qvs < 0) {
        b.Remove("PCON", side);
      } else {
        auto& pcon = *b.Find("PCON", side);
        // Shrinking keeps the scores 0 to 14; growing appends five 9s, which must not show up in
        // the result.
        pcon.data.resize(static_cast<size_t>(c.qvs), '\x09');
        pcon.count = static_cast<std::uint32_t>(c.qvs);
      }
    }
    TLoaded t(b.Build());
    ASSERT_TRUE(t.ok);
    const TSide& s = t.abi.Side1;
    // QvCount reports what the file holds, 15 or 25, while the QV array is always fitted to the 20
    // bases. Without any PCON tag it equals the number of bases.
    EXPECT_EQ(s.QvCount, c.qvs < 0 ? 20u : static_cast<std::uint32_t>(c.qvs));
    ASSERT_EQ(s.QvMX.size(), 20u);
    EXPECT_EQ(s.QvMX[0], 0);
    EXPECT_EQ(s.QvMX[14], c.qvs < 0 ? 0 : 14);
    // With 15 scores the last base has none and gets 0. With 25 it keeps its own 19, as only the
    // surplus at the end is cut.
    EXPECT_EQ(s.QvMX[19], c.qvs < 0 ? 0 : c.qvs == 15 ? 0 : 19);
    // All three messages are checked in every case, so a wrong extra one fails too. The empty line
    // matches none of them and so demands that all are absent.
    for (const std::string& l : {noQvs, std::string("Not all bases have a QV assigned! Bases: 20. QVs: 15"),
                                 std::string("QV matrix larger than number of bases: 20. QVs: 25")})
      EXPECT_EQ(t.Has(l), l == c.line ? 2 : 0) << l;  // once per side
  }
}

TEST(AbifReader, PositionsCutAtEndOfFileDropTheirBases) {
  auto b = SmallTrace(20);
  // With the directory in front, cutting the end of the file damages data only and leaves every
  // entry readable.
  b.dirFirst = true;
  // A copy, not a reference, since the tag is removed from the vector before it is added again at
  // the end.
  auto ploc = *b.Find("PLOC", 1);  // side 1's positions become the last bytes of the file
  b.Remove("PLOC", 1);
  b.tags.push_back(ploc);
  std::string file = b.Build();
  // Side 1's positions take 40 bytes. Cutting 15 leaves 25, which is 12 whole positions and half
  // of another that must not be used.
  file.resize(file.size() - 2 * 8 + 1);  // 12 whole positions are left
  TLoaded t(file);
  EXPECT_TRUE(t.ok) << t.log.Text();
  EXPECT_EQ(t.Has("PtrsMXOffset deyond end of file! The program will attempt to recover data "
                  "from file."), 1);
  EXPECT_EQ(t.Has("!No of bases (20) <> No of pointers  (12) ! (Side)"), 1);
  EXPECT_EQ(t.Has("Bases 13 to 20 have no pointer to sample and were dropped."), 1);
  // Letters, QVs and positions must all shrink to 12 together, or later code would index one by
  // the length of another. Base 12 keeps its own position, 120.
  const TSide& s = t.abi.Side1;
  EXPECT_EQ(s.NrOfBases, 12u);
  EXPECT_EQ(s.NrOfPtrs, 12u);
  EXPECT_EQ(s.BaseArray, "ACGTACGTACGT");
  EXPECT_EQ(s.Ptr2Smpl.size(), 13u);
  EXPECT_EQ(s.Ptr2Smpl[12], 120);
  EXPECT_EQ(s.QvMX.size(), 12u);
  EXPECT_EQ(t.abi.Side2.NrOfBases, 20u);
}

TEST(AbifReader, LettersOutsideTheCodesBecomeN) {
  auto b = SmallTrace(12);
  // X, the dash and u become N, while valid lower-case letters keep their case. Three replacements
  // still give a single message.
  b.Find("PBAS", 1)->data = "ACGTX-uacgtn";
  TLoaded t(b.Build());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.abi.Side1.BaseArray, "ACGTNNNacgtn");
  EXPECT_EQ(t.Has("Invalid bases detected and automatically fixed."), 1);
}

// Every byte value at many places of a block of 32 letters (the wide check's step), and a
// side whose letters are all called: nothing replaced, nothing reported.
TEST(AbifReader, EveryByteOutsideTheCodesBecomesN) {
  for (int shift = 0; shift < 8; ++shift) {
    SCOPED_TRACE(shift);
    // 320 bases reach sample 3200, so the trace is made longer than that and no repair of
    // positions comes in between.
    auto b = SmallTrace(320, 3400);
    std::string letters(320, 'A'), expected;
    // 320 letters are ten blocks of 32 and hold all 256 byte values. Each shift moves a value 37
    // places, which is 5 within a block, so it is tried at eight different places.
    for (int k = 0; k < 320; ++k) letters[static_cast<size_t>(k)] = static_cast<char>((k + 37 * shift) & 255);
    // The cast matters: where char is signed, bytes from 128 up would otherwise be passed on as
    // negative numbers.
    for (char c : letters) expected.push_back(IsCalledBaseLetter(static_cast<unsigned char>(c)) ? c : 'N');
    b.Find("PBAS", 1)->data = letters;
    TLoaded t(b.Build());
    ASSERT_TRUE(t.ok) << t.log.Text();
    EXPECT_EQ(t.abi.Side1.BaseArray, expected);
    // Side 2 has sound letters, so this catches a replacement that spills over from side 1.
    EXPECT_EQ(t.abi.Side2.BaseArray.substr(0, 8), "ACGTACGT");
    EXPECT_EQ(t.Has("Invalid bases detected and automatically fixed."), 1);
  }
  TLoaded sound(SmallTrace(320, 3400).Build());
  ASSERT_TRUE(sound.ok);
  EXPECT_EQ(sound.Has("Invalid bases detected and automatically fixed."), 0);
}

TEST(AbifReader, ElementTypeAndSizeAreUnsigned) {
  auto b = SmallTrace();
  // 0xFFFF would read as -1 in a signed 16-bit field. It also shows that the load does not depend
  // on the type and size a tag states.
  for (auto& tag : b.tags) tag.type = tag.size = 0xFFFF;
  TLoaded t(b.Build());
  EXPECT_TRUE(t.ok) << t.log.Text();
  EXPECT_EQ(t.abi.Directories[0].ElemType, 0xFFFF);
}

TEST(AbifReader, MissingFileIsACallerError) {
  TRamLog log;
  TAbiObj abi(log);
  const std::string none = (testdata::ScratchDir("abif_missing") / "none.ab1").string();
  EXPECT_THROW(abi.LoadFromFile(none), EAssertionFailed);
  // With assertions on, the exception is the only report; the same mistake must not be logged as
  // well.
  EXPECT_EQ(log.Count(), 0);
  // The switch is global, so it has to be set back below or later tests would run without
  // assertions. The check in between is an EXPECT, which does not leave the test when it fails.
  SetAssertionsEnabled(false);  // as the console runs
  EXPECT_FALSE(abi.LoadFromFile(none));
  SetAssertionsEnabled(true);
  EXPECT_EQ(log.Lines().back(), "#6#File does not exist!");
}

// The file's score of each called letter (either case) goes to that letter's column of
// the cell as it stands (above 100 too); the other columns and letters without a
// channel get 0 (the N is left out: N recall scores it).
TEST(AbifImport, ScoreOfTheCalledLetterInItsColumn) {
  auto b = SmallTrace(12, 400);
  const std::string letters = "ACGTacgtNRaT";
  // Built from a list because the first score is a zero byte, which would end a string literal at
  // once.
  const std::string scores = {0, 7, 100, 101, static_cast<char>(255), 40, 41, 42, 43, 44, static_cast<char>(150), 9};
  b.Find("PBAS", 1)->data = letters;
  b.Find("PCON", 1)->data = scores;
  TLoaded t(b.Build());
  ASSERT_TRUE(t.ok) << t.log.Text();
  TRamLog log;
  TVyreImport s(&log, ConsoleImportProfile());
  ASSERT_TRUE(s.AssignAbi(t.abi, true)) << log.Text();
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE(i);
    if (letters[static_cast<size_t>(i) - 1] == 'N') continue;
    const RBaseProb p = s.getCellProb(i);
    const std::uint8_t got[4] = {p.A, p.C, p.G, p.T};
    // R is not among the four letters, so find gives npos, which becomes -1 here. No column
    // matches it and all four are expected to be 0.
    const int column = static_cast<int>(std::string("ACGT").find(UpCaseAscii(letters[static_cast<size_t>(i) - 1])));
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(got[k], k == column ? static_cast<std::uint8_t>(scores[static_cast<size_t>(i) - 1]) : 0) << k;
  }
}
