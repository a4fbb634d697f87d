/*
 * Checks the delta coders, the SCF writer and the SCF reader, from single samples up to whole
 * files. Most reader tests take a good file made by the writer, patch a few bytes at known
 * offsets, load it from memory and compare the result, the repaired data and the exact log lines.
 * The writer tests save an object and read it back, or compare the bytes of two ways of saving.
 * Expected messages depend on the reader's profile, which has to be set before loading.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "kestro/log_levels.h"
#include "sanger/scf_delta.h"
#include "sanger/scf_trace_coding.h"
#include "scf_fixture.h"

using namespace scftest;

namespace {

// Returns the texts of the lines at exactly this level, in log order, so tests can compare the
// whole list and notice extra messages too.
std::vector<std::string> Messages(const TRamLog& log, TLogVerb level) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (RawLineLevel(line) == level) out.push_back(RawLineText(line));
  return out;
}

// The reader keeps a pointer to the log beside it, so log must be declared first, to be built
// before scf and destroyed after it.
struct Loaded {
  TRamLog log;
  TScfRead scf{&log};
  bool ok = false;
};

// Loads from memory; the path is only a label, which the viewer's closing error line repeats. The
// result lives on the heap so that the log keeps its address while the reader points to it.
std::unique_ptr<Loaded> Load(const std::string& bytes, TScfProfile profile = TScfProfile::Viewer) {
  auto r = std::make_unique<Loaded>();
  r->scf.Profile = profile;
  r->ok = r->scf.LoadFromBytes(bytes, "/data/x.scf");
  return r;
}

}  // namespace

TEST(ScfDelta, KnownCodingAndWrapAround) {
  // 10, 20, 15: first differences 10, 10, -5; second 10, 0, -15.
  const std::uint16_t v[] = {10, 20, 15};
  std::uint8_t coded[6];
  ScfEncode16(v, 3, coded);
  // Two bytes a value, high byte first; -15 wraps to 65521, which is 0xFFF1.
  EXPECT_EQ(std::vector<std::uint8_t>(coded, coded + 6), (std::vector<std::uint8_t>{0, 10, 0, 0, 0xFF, 0xF1}));

  // Values above 32767 and full-swing steps survive coding in both widths.
  std::mt19937 rng(7);
  std::vector<std::vector<std::uint16_t>> traces = {
      {65535, 65535, 0, 65535, 0, 0, 40000, 32768, 32767, 1},
      std::vector<std::uint16_t>(1000, 65535),
  };
  std::vector<std::uint16_t> random(5000);
  for (auto& x : random) x = static_cast<std::uint16_t>(rng());
  traces.push_back(random);
  for (const auto& t : traces) {
    // Sized for the 16-bit coding; the 8-bit coding below reuses it and needs only half.
    std::vector<std::uint8_t> bytes(2 * t.size());
    std::vector<std::uint16_t> back(t.size());
    ScfEncode16(t.data(), t.size(), bytes.data());
    ScfDecode16(bytes.data(), t.size(), back.data());
    EXPECT_EQ(back, t);

    std::vector<std::uint16_t> low(t.size());
    // One-byte samples hold 0 to 255, so the high byte is cleared first; otherwise the decoded
    // values could not equal the input.
    for (std::size_t i = 0; i < t.size(); ++i) low[i] = t[i] & 0xFF;
    ScfEncode8(low.data(), low.size(), bytes.data());
    ScfDecode8(bytes.data(), low.size(), back.data());
    EXPECT_EQ(back, low);
  }
}

// Both builds of the trace coder (with AVX2 and without) give the channel coder's bytes at
// every length around their blocks (2 leading positions, then 8 or 16 at a time) and with
// full-swing values, and write nothing past the 8 * n bytes.
TEST(ScfDelta, TraceCodingMatchesTheChannelCoding) {
  std::mt19937 rng(11);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 40; ++n) lengths.push_back(n);
  lengths.push_back(16302);
  for (auto code : {ScfEncodeTrace16, ScfEncodeTrace16Baseline}) {
    for (std::size_t n : lengths) {
      SCOPED_TRACE(n);
      std::vector<RTracePoint> trace(n);
      std::vector<std::uint16_t> channels[4];
      for (auto& ch : channels) ch.resize(n);
      for (std::size_t k = 0; k < n; ++k) {
        // About two values in three are random; the rest are 65535 or 0, so that steps over the
        // full range turn up often.
        const auto v = [&] { return static_cast<std::uint16_t>(rng() % 3 ? rng() : (rng() % 2 ? 65535 : 0)); };
        trace[k] = RTracePoint{v(), v(), v(), v()};
        channels[0][k] = trace[k].HeightA, channels[1][k] = trace[k].HeightC;
        channels[2][k] = trace[k].HeightG, channels[3][k] = trace[k].HeightT;
      }
      // One byte more than the coded size, filled alike in both buffers: a write past the end
      // changes it and the comparison fails.
      std::vector<std::uint8_t> expected(8 * n + 1, 0xA5), got(8 * n + 1, 0xA5);
      // The channels lie one after another, 2 * n bytes each: for n = 3, A starts at 0, C at 6, G
      // at 12 and T at 18.
      for (std::size_t c = 0; c < 4; ++c) ScfEncode16(channels[c].data(), n, expected.data() + 2 * c * n);
      code(trace.data(), n, got.data(), got.data() + 2 * n, got.data() + 4 * n, got.data() + 6 * n);
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(ScfWriter, RoundTripKeepsEverythingAndIsStable) {
  {
    TRamLog log;
    TScfWriter w(&log);
    Fill(w, 3000, "ACGTNRYKMSWBDHVacgtn");
    w.H.ClipLeft = 3;
    w.H.ClipRight = 17;
    w.H.Code_set = 2;
    w.Comments = "NAME=abc\r\nMACH=x";
    const auto dir = testdata::ScratchDir("scf_roundtrip");
    ASSERT_TRUE(w.SaveToFile((dir / "a.scf").string()));

    TScfRead r(&log);
    ASSERT_TRUE(r.LoadFromFile((dir / "a.scf").string())) << log.Text();
    EXPECT_EQ(r.H.SampleSize, 2u);
    EXPECT_EQ(r.NrOfSamples(), 3000u);
    EXPECT_EQ(r.TraceA, w.TraceA);
    EXPECT_EQ(r.TraceC, w.TraceC);
    EXPECT_EQ(r.TraceG, w.TraceG);
    EXPECT_EQ(r.TraceT, w.TraceT);
    EXPECT_EQ(r.Bases(), "ACGTNRYKMSWBDHVacgtn");
    ASSERT_EQ(r.NoOfBases(), 20u);
    for (std::uint32_t i = 1; i <= 20; ++i) {
      EXPECT_EQ(r.BaseArray[i].Ptr2Smpl, w.BaseArray[i].Ptr2Smpl);
      // Compares eight bytes at once: four probabilities, the letter and three spare bytes. This
      // relies on those fields lying in a row from prob_A on.
      EXPECT_EQ(std::memcmp(&r.BaseArray[i].prob_A, &w.BaseArray[i].prob_A, 8), 0) << i;
    }
    EXPECT_EQ(r.H.ClipLeft, 3u);
    EXPECT_EQ(r.H.ClipRight, 17u);
    EXPECT_EQ(r.H.Code_set, 2u);
    EXPECT_EQ(r.Comments, "NAME=abc\r\nMACH=x");
    // 8 characters, CR LF and 6 characters: the stored size counts no terminator.
    EXPECT_EQ(r.H.CommentsSize, 16u);

    // Writing what was read gives the same bytes: the comment does not grow.
    TScfWriter again(&log);
    again.H = r.H;
    again.SetNrOfSamples(r.NrOfSamples());
    again.TraceA = r.TraceA; again.TraceC = r.TraceC; again.TraceG = r.TraceG; again.TraceT = r.TraceT;
    again.BaseArray = r.BaseArray;
    again.Comments = r.Comments;
    ASSERT_TRUE(again.SaveToFile((dir / "b.scf").string()));
    EXPECT_EQ(testdata::ReadAll((dir / "a.scf").string()), testdata::ReadAll((dir / "b.scf").string()));
  }
}

// The samples coded straight from an interleaved trace give the bytes of the channel
// arrays, at every length around the eight-sample blocks and with full-swing values;
// one writer saves in turn, larger and smaller, without keeping bytes of the last save.
TEST(ScfWriter, TraceSaveGivesTheChannelBytes) {
  TRamLog log;
  TScfWriter fromTrace(&log);
  // The short length after 3001 shows whether a smaller save still carries bytes of the larger one
  // before it.
  for (std::uint32_t n : {1u, 2u, 3u, 7u, 8u, 9u, 16u, 17u, 3001u, 5u}) {
    SCOPED_TRACE(n);
    TScfWriter w(&log);
    Fill(w, n, "ACGTNacgtn");
    // The condition guards all three assignments, as they are joined by commas; index 3 needs at
    // least four samples.
    if (n > 3) w.TraceC[3] = 65535, w.TraceG[n - 1] = 0, w.TraceT[0] = 65535;
    // Odd lengths have a comment and even ones an empty one, so the end of the file changes
    // between saves as well.
    w.Comments = n % 2 ? "NAME=x" : "";
    std::vector<RTracePoint> trace(n);
    for (std::uint32_t k = 0; k < n; ++k)
      trace[k] = RTracePoint{w.TraceA[k], w.TraceC[k], w.TraceG[k], w.TraceT[k]};
    const std::string expected = w.SaveToBytes();
    fromTrace.Comments = w.Comments;
    // Only the base count is set here; the sample count reaches this writer as the n of the save
    // call.
    fromTrace.SetNoOfBases(w.NoOfBases());
    fromTrace.BaseArray = w.BaseArray;
    std::memcpy(fromTrace.H.Version, "3.00", 4);
    const auto bytes = fromTrace.SaveTraceToBytes(trace.data(), n);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expected);
  }
}

TEST(ScfWriter, OneByteSamplesAndEmptyComment) {
  TRamLog log;
  TScfWriter w(&log);
  Fill(w, 300, "ACGTT", 1);
  const auto path = (testdata::ScratchDir("scf_onebyte") / "a.scf").string();
  ASSERT_TRUE(w.SaveToFile(path));
  const std::string file = testdata::ReadAll(path);
  EXPECT_EQ(GetBE32(file, kOffSampleSize), 1u);
  EXPECT_EQ(GetBE32(file, kOffCommentsSize), 1u);  // an empty comment is written as one blank
  // Header, four channels of one byte a sample, 12 bytes a base and the blank: 128 + 1200 + 60 + 1
  // = 1389.
  EXPECT_EQ(file.size(), 128u + 4 * 300 + 12 * 5 + 1);
  // The private block is empty, so its offset is the end of the file.
  EXPECT_EQ(GetBE32(file, kOffPrivateOffset), file.size());

  TScfRead r(&log);
  ASSERT_TRUE(r.LoadFromFile(path)) << log.Text();
  EXPECT_EQ(r.TraceA, w.TraceA);
  EXPECT_EQ(r.TraceT, w.TraceT);
  EXPECT_EQ(r.Comments, " ");
}

TEST(ScfWriter, RefusesInconsistentObjects) {
  TRamLog log;
  const auto path = (testdata::ScratchDir("scf_refuse") / "a.scf").string();
  // Has a version but neither samples nor bases.
  TScfWriter empty(&log);
  std::memcpy(empty.H.Version, "3.00", 4);
  EXPECT_THROW(empty.SaveToFile(path), std::overflow_error);
  TScfWriter shortTrace(&log);
  Fill(shortTrace, 100, "ACGT");
  // Leaves 99 values in G while the sample count stays 100.
  shortTrace.TraceG.pop_back();
  EXPECT_THROW(shortTrace.SaveToFile(path), std::logic_error);
  EXPECT_THROW(shortTrace.SetNoOfBases(-1), std::out_of_range);
}

TEST(ScfReader, HeaderAndVersionChecks) {
  const std::string good = MakeFile();
  struct Case {
    const char* name;
    std::size_t at;
    std::string bytes;
    bool ok;
    std::vector<std::string> errors;
  };
  const std::string notScf = "This is not a valid SCF file! Signature doesn't match.";
  const std::string abi = "This is an ABI file with wrong extension.  Please correct your file name and try again.";
  const std::string empty = "Invalid file: the sample is empty.";
  // Each case overwrites bytes of a good file at one offset. A wrong magic logs two errors, its
  // own and the empty-sample line, while an old version logs just one; a capital .SCF passes.
  const std::vector<Case> cases = {
      {"magic .SCF in capitals", 0, ".SCF", true, {}},
      {"ABIF magic", 0, "ABIF", false, {abi, empty}},
      {"abif magic", 0, "abif", false, {abi, empty}},
      {"other magic", 0, "RIFF", false, {notScf, empty}},
      {"version 2.10", kOffVersion, "2.10", false,
       {"SCF version below 3.00 detected! Only SCF v3.00 or higher is supported."}},
      {"version 3.10", kOffVersion, "3.10", true, {}},
  };
  for (const auto& c : cases) {
    std::string file = good;
    file.replace(c.at, c.bytes.size(), c.bytes);
    auto r = Load(file);
    EXPECT_EQ(r->ok, c.ok) << c.name;
    EXPECT_EQ(Messages(r->log, lvErrors), c.errors) << c.name;
  }

  // One byte short of the 512 the reader asks for.
  auto small = Load(good.substr(0, 511));
  EXPECT_FALSE(small->ok);
  EXPECT_EQ(Messages(small->log, lvErrors),
            (std::vector<std::string>{"Invalid file! The file is too small.", empty}));
}

TEST(ScfReader, BlocksPastTheEndAreRefused) {
  const std::string good = MakeFile();
  const std::string tail = "Invalid SCF file. Please send the file to us and we will try to recover it. /data/x.scf";
  struct Case {
    std::size_t field;
    std::uint32_t value;
    std::string detail;
  };
  // Some values are chosen to wrap in 32 bits: base offset 0xFFFFFFF0 plus 120 bytes of bases
  // would come to 104, inside the file, so the sum has to be checked in a wider type. The private
  // block starts at the end of the file, so a size of 1 is already too much.
  const std::vector<Case> cases = {
      {kOffSamples, 0xFFFFFFFF, "SCF is malformed! The sample block runs past the end of the file."},
      {kOffSamples, 0, "SCF is malformed! The file holds no trace samples."},
      {kOffNoOfBases, 0x7FFFFFFF, "SCF is malformed! The base block runs past the end of the file."},
      {kOffBasesOffset, 0xFFFFFFF0, "SCF is malformed! The base block runs past the end of the file."},
      {kOffCommentsSize, 0xFFFFFFFF, "SCF is malformed! The comment block runs past the end of the file."},
      {kOffPrivateSize, 1, "SCF is malformed! The private block runs past the end of the file."},
  };
  for (const auto& c : cases) {
    std::string file = good;
    PutBE32(file, c.field, c.value);
    auto r = Load(file);
    EXPECT_FALSE(r->ok) << c.detail;
    // The particular reason comes first, then the general line with the file's name.
    EXPECT_EQ(Messages(r->log, lvErrors), (std::vector<std::string>{c.detail, tail}));
    // The counts describe the arrays actually held.
    EXPECT_EQ(r->scf.BaseArray.size(), r->scf.NoOfBases() + 1ULL);
    // This must hold after a refusal too, so that code looping up to the counts stays inside the
    // arrays.
    EXPECT_EQ(r->scf.TraceA.size(), r->scf.NrOfSamples());
  }
  // A file cut inside its base block is refused, never read as zeros.
  auto cut = Load(good.substr(0, GetBE32(good, kOffBasesOffset) + 30));
  // The cut falls 30 bytes into a block of 120, among the peak positions.
  EXPECT_FALSE(cut->ok);
  EXPECT_EQ(Messages(cut->log, lvErrors).back(), tail);
}

TEST(ScfReader, SampleSizeAndBaseCount) {
  std::string file = MakeFile();
  // The reader takes an unknown sample size as 1, logs an error and still loads the file, so an
  // error line alone does not mean a refusal.
  PutBE32(file, kOffSampleSize, 7);
  auto r = Load(file);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->scf.H.SampleSize, 1u);
  EXPECT_EQ(Messages(r->log, lvErrors), (std::vector<std::string>{"SCF is malformed! Invalid samples size."}));

  // Two bases are refused and three are accepted, which fixes the limit from both sides.
  auto two = Load(MakeFile("AC"));
  EXPECT_FALSE(two->ok);
  EXPECT_EQ(Messages(two->log, lvErrors), (std::vector<std::string>{"Sample file is empty!"}));
  auto three = Load(MakeFile("ACG"));
  EXPECT_TRUE(three->ok);
}

TEST(ScfReader, PeakPositionsProbabilitiesAndLetters) {
  std::string file = MakeFile("ACGTXuaZ", "");
  const std::size_t bases = GetBE32(file, kOffBasesOffset);
  // Each peak is compared with the repaired one before it: the second 5 becomes 6, so the stored 6
  // becomes 7. The second 9 becomes 10, and the third 9 then differs from it and stays.
  const std::uint32_t peaks[] = {0, 5, 5, 6, 9, 9, 9, 150};
  for (int i = 0; i < 8; ++i) PutBE32(file, bases + 4 * i, peaks[i]);
  // Peaks take 4 * 8 = 32 bytes and each probability run 8, so the letters start at 64.
  file.replace(bases + 32 + 8 * 4, 8, "ACGTX-ua");  // the letters follow the four probability runs
  auto r = Load(file);
  ASSERT_TRUE(r->ok) << r->log.Text();
  std::vector<std::uint32_t> got;
  for (std::uint32_t i = 1; i <= 8; ++i) got.push_back(r->scf.BaseArray[i].Ptr2Smpl);
  EXPECT_EQ(got, (std::vector<std::uint32_t>{1, 5, 6, 7, 9, 10, 9, 150}));
  // X, '-' and u become N; the small a is accepted and keeps its case.
  EXPECT_EQ(r->scf.Bases(), "ACGTNNNa");
  EXPECT_EQ(Messages(r->log, lvWarnings), (std::vector<std::string>{"Invalid bases detected and automatically fixed."}));
  // The empty comment was written as one blank and is read back as such.
  EXPECT_EQ(r->scf.Comments, " ");

  // One probability above 100 scales every probability of the file down by 5.
  file = MakeFile("ACGTACGTAC");
  const std::size_t probs = GetBE32(file, kOffBasesOffset) + 4 * 10;
  // Exactly 100 is still in range, so only the byte set to 150 below triggers the scaling.
  for (int i = 0; i < 40; ++i) file[probs + i] = 100;
  // The runs hold 10 values each, so index 17 is in the second run, C, at base 8: 150 / 5 = 30.
  file[probs + 17] = static_cast<char>(150);
  r = Load(file);
  ASSERT_TRUE(r->ok);
  EXPECT_EQ(r->scf.BaseArray[1].prob_A, 20);
  EXPECT_EQ(r->scf.BaseArray[8].prob_C, 30);
  EXPECT_EQ(Messages(r->log, lvWarnings),
            (std::vector<std::string>{"Invald QV info found (QV probability over 100%)! Attempting to recover data."}));
}

TEST(ScfReader, CommentBlock) {
  // Trailing NULs go; every line break becomes CR LF (kept as stored in the console).
  const std::string raw = std::string("A=1\nB=2\rC=3\r\n") + '\0' + '\0';
  for (auto [profile, want] : {std::pair{TScfProfile::Viewer, "A=1\r\nB=2\r\nC=3\r\n"},
                               std::pair{TScfProfile::Console, "A=1\nB=2\rC=3\r\n"}}) {
    auto r = Load(MakeFile("ACGTA", raw), profile);
    ASSERT_TRUE(r->ok);
    EXPECT_EQ(r->scf.Comments, want);
  }
}

TEST(ScfReader, MissingFileAndConsoleProfile) {
  TRamLog log;
  TScfRead viewer(&log);
  // For a missing file the viewer throws and logs nothing, while the console returns false and
  // logs one error. Both share this log, so the count must be checked before the console loads.
  EXPECT_THROW(viewer.LoadFromFile("/nonexistent/x.scf"), std::logic_error);
  EXPECT_EQ(log.Count(), 0);
  TScfRead console(&log);
  console.Profile = TScfProfile::Console;
  EXPECT_FALSE(console.LoadFromFile("/nonexistent/x.scf"));
  EXPECT_EQ(Messages(log, lvErrors), (std::vector<std::string>{"File does not exist"}));

  std::string file = MakeFile();
  // With both fields damaged the console reports only the sample block, and its closing line has
  // no file name, unlike the viewer's.
  PutBE32(file, kOffSampleSize, 0);
  PutBE32(file, kOffSamples, 0xFFFFFF);
  auto r = Load(file, TScfProfile::Console);
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(Messages(r->log, lvErrors),
            (std::vector<std::string>{"SCF is malformed! The sample block runs past the end of the file.",
                                      "Invalid SCF file. Please send the file to us and we will try to recover it."}));
}

// A file that cannot be read is reported for that reason alone: nothing of its content
// was looked at, so it is not called an invalid SCF file.
TEST(ScfReader, UnreadableFileGivesOnlyItsReason) {
  namespace fs = std::filesystem;
  const fs::path dir = testdata::ScratchDir("scf_unreadable");
  fs::create_directories(dir / "folder.scf");
  const fs::path huge = dir / "huge.scf";
  // The temporary stream closes at the end of this statement, before the file is resized. The
  // valid magic leaves the size as the reason for refusal.
  std::ofstream(huge, std::ios::binary) << ".scf";
  // One byte more than 2 GiB; being sparse, it takes hardly any disk space.
  fs::resize_file(huge, (2ULL << 30) + 1);  // sparse
  // Opening a pipe for reading normally waits for a writer, so a reader that opened it before
  // checking the file type could hang here. mkfifo fails if the name exists, so the scratch folder
  // must not hold an old one.
  ASSERT_EQ(::mkfifo((dir / "pipe.scf").c_str(), 0600), 0);
  const struct {
    fs::path path;
    std::string line;
  } cases[] = {
      {dir / "folder.scf", "Cannot read file \"" + (dir / "folder.scf").string() + "\": Is a directory"},
      {dir / "pipe.scf", "Cannot read file \"" + (dir / "pipe.scf").string() + "\": not a regular file"},
      {huge, "File too large: \"" + huge.string() + "\""},
  };
  for (const auto& c : cases)
    for (const TScfProfile profile : {TScfProfile::Viewer, TScfProfile::Console}) {
      SCOPED_TRACE(c.path.string());
      TRamLog log;
      TScfRead scf(&log);
      scf.Profile = profile;
      EXPECT_FALSE(scf.LoadFromFile(c.path.string()));
      // The whole list is compared, so the general line about an invalid SCF file would fail the
      // test in either profile.
      EXPECT_EQ(Messages(log, lvErrors), std::vector<std::string>{c.line});
    }
}
