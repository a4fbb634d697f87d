// The own sample file: header checks, the current version's round trip, the older
// versions' cell conversions, and damaged files refused with an error line.
#include <gtest/gtest.h>

#include <cstring>

#include "vyre_file_builder.h"

namespace {

using namespace vyrefile;

// Checks the file format at record level, without the sample class. Files are built in memory,
// bytes or counts are changed, and Read parses the result into a record and a log. A refusal shows
// as a false return plus a log line that begins with the tag #6#, a warning as a line that begins
// with #5#. Records are compared through their encoded bytes and not as structs, so padding plays
// no part. Offsets into current-version files build on the 1070 bytes before the first string,
// with the header's trace and cell byte counts at 38 and 42.
bool LogHas(const TRamLog& log, const std::string& tag, const std::string& text) {
  for (const auto& line : log.Lines())
    if (line.rfind(tag, 0) == 0 && line.find(text) != std::string::npos) return true;
  return false;
}

// Rewinds after filling the stream so that parsing starts at the first byte of the header.
bool Read(const std::string& bytes, RVyreData& d, TRamLog& log) {
  TKestroMemStream s;
  s.PushData(bytes);
  s.SetPosition(0);
  return ReadVyreFile(s, d, log);
}

// Compares the 40 stored bytes of each cell. A memcmp of the structs themselves would also see
// unused fields and alignment gaps, which carry no meaning.
bool SameCell(const RCell5& a, const RCell5& b) {
  return std::memcmp(EncodeCells5({&a, 1}).data(), EncodeCells5({&b, 1}).data(), kCellBytes5) == 0;
}

// The first check already covers the whole record; the cell loop is there to name the index that
// differs. The size check has to stop the helper, since the loop indexes both vectors by the
// length of the first.
void ExpectSameData(const RVyreData& a, const RVyreData& b) {
  // The encoders cover every stored field and zero the padding.
  EXPECT_EQ(Bytes5(a), Bytes5(b));
  ASSERT_EQ(a.Cells.size(), b.Cells.size());
  for (size_t i = 0; i < a.Cells.size(); ++i) EXPECT_TRUE(SameCell(a.Cells[i], b.Cells[i])) << "cell " << i;
  EXPECT_EQ(EncodeTrace(a.Trace), EncodeTrace(b.Trace));
}

// Stores the low byte first, as the file does, and works at unaligned offsets. The cast to
// unsigned makes the shift of a negative value well defined: -5 becomes FB FF FF FF. The string
// must already reach to at + 3, as nothing is appended.
void PutI32(std::string& bytes, size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

TEST(VyreFormat, HeaderFailuresAreLoggedErrors) {
  const std::string good = Bytes5(RichData(5, 20));
  std::string badMagic = good, shortVersion = good, lengthByte = good;
  badMagic[5] = 'x';
  // The version text starts at 18, right after its length byte at 17. Seven characters replace
  // "5.00.00" exactly, so the header keeps its size and only the version can be the reason for
  // refusal.
  std::memcpy(shortVersion.data() + 18, "5.00   ", 7);
  lengthByte[17] = 15;
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      {good.substr(0, 1069), "Invalid file size!"},
      {badMagic, "Invalid magic number: DNA xolvo VyrEx "},
      {shortVersion, "Unsuported version 5.00            "},
      {lengthByte, "Unsuported version 5.00.00      "},
  };
  // The smallest case stops at 1069 bytes, one short of the 1070 that precede the first string, so
  // it fails on size before its contents matter.
  for (const auto& c : cases) {
    TRamLog log;
    RVyreData d;
    EXPECT_FALSE(Read(c.bytes, d, log)) << c.message;
    EXPECT_TRUE(LogHas(log, "#6#", c.message)) << c.message << "\n" << log.RawText();
  }
}

TEST(VyreFormat, CurrentVersionRoundTripsByteIdentical) {
  // Both shapes of a file are needed: without samples the trace takes no bytes at all, while 40
  // samples take 41 records.
  for (int samples : {0, 40}) {
    RVyreData d = RichData(9, samples);
    d.Cells[3].Unused5 = 7;  // padding: written as zero
    d.Cells[3].Unused37[2] = 9;
    const std::string bytes = Bytes5(d);
    // Adds up the layout field by field. The cells count 10 * 40 because 9 bases are stored with
    // cell 0, and each string has a 4-byte length in front of it.
    EXPECT_EQ(bytes.size(), 1070 + 4 + d.FileName.size() + 4 + d.Comment.size() + 4 + 3 + 1 + 4 + 24 + 1 + 8 +
                                10 * 40 + 20 + 4 + 1 + 1 + 4 + 1 + 1 + 4 + 3 + 14 * 4 + EncodeTrace(d.Trace).size() +
                                20 + 1024);
    // The last two parts are taken from the file itself, so this line pins the four zero bytes at
    // 34; the counts at 38 and 42 are checked below. The explicit length is needed because the
    // literal would otherwise end at its first zero.
    EXPECT_EQ(bytes.substr(34, 12), std::string("\0\0\0\0", 4) + bytes.substr(38, 4) + bytes.substr(42, 4));
    std::int32_t traceBytes, cellBytes;
    std::memcpy(&traceBytes, bytes.data() + 38, 4);
    std::memcpy(&cellBytes, bytes.data() + 42, 4);
    // For 40 samples this is 12 * 41 = 492 bytes. An empty trace has no element 0 either, hence 0
    // and not 12.
    EXPECT_EQ(traceBytes, samples ? 12 * (samples + 1) : 0);
    EXPECT_EQ(cellBytes, 400);
    // The 45 bytes are the fixed fields between the comment and cell 0: 4 + 3 + 1 + 4 + 24 + 1 +
    // 8. Cells 0 to 2 then take 3 * 40 more.
    const size_t cell3 = 1070 + 8 + d.FileName.size() + d.Comment.size() + 45 + 3 * 40;
    // Cell 3 was filled from index 4, which is 'N', and the 16-bit base is stored low byte first.
    EXPECT_EQ(bytes.substr(cell3, 2), std::string("N\0", 2));
    EXPECT_EQ(bytes[cell3 + 5], 0);  // padding
    EXPECT_EQ(bytes[cell3 + 39], 0);

    TRamLog log;
    RVyreData back;
    ASSERT_TRUE(Read(bytes, back, log)) << log.RawText();
    EXPECT_EQ(log.Count(), 0) << log.RawText();
    EXPECT_EQ(back.Version, TVyreVersion::v5_00_00);
    EXPECT_EQ(back.FileName, d.FileName);
    EXPECT_EQ(back.Comment, d.Comment);
    EXPECT_EQ(back.NoOfSamples(), samples);
    // The current version keeps the stored cell 0, unlike the older versions, whose cell 0 comes
    // back as a default cell.
    EXPECT_EQ(back.Cells[0].Base, d.Cells[0].Base);
    EXPECT_EQ(back.FontColor, 0xFFFFFFFFu);
    EXPECT_EQ(back.AsmOffset, -12);
    ExpectSameData(d, back);
    EXPECT_EQ(Bytes5(back), bytes);
  }
}

// Sets single bytes in a zeroed record, so a field read from a wrong offset shows up as a wrong
// value. Encoding the cell again must give the same 40 bytes, which also proves that the bytes not
// listed stay zero.
TEST(VyreFormat, CurrentCellOffsetsAsStored) {
  std::string rec(40, '\0');
  const unsigned char fields[][2] = {{0, 'G'}, {2, 42}, {3, 2}, {4, 1}, {6, 'A'}, {8, 5}, {12, 1}, {13, 1},
                                     {16, 0x11}, {20, 0x22}, {24, 77}, {28, 'C'}, {30, 2}, {31, 10},
                                     {32, 20}, {33, 30}, {34, 40}, {35, 50}, {36, 60}};
  for (const auto& f : fields) rec[f[0]] = static_cast<char>(f[1]);
  const RCell5 c = DecodeCell5(reinterpret_cast<const std::uint8_t*>(rec.data()));
  EXPECT_EQ(c.Base, 'G');
  EXPECT_EQ(c.QV, 42);
  EXPECT_EQ(c.MismStatus, msMisSolved);
  EXPECT_TRUE(c.Trimmed && c.Bookmark && c.Vector);
  EXPECT_EQ(c.EdtOrig, 'A');
  EXPECT_EQ(c.EditPtr, 5);
  EXPECT_EQ(c.ColorB, 0x11u);
  EXPECT_EQ(c.ColorT, 0x22u);
  EXPECT_EQ(c.Ptr2Smpl, 77);
  EXPECT_EQ(c.SnpOrig, 'C');
  EXPECT_EQ(c.CtgMutation, mtIndel);
  EXPECT_EQ(c.CellProb.A, 10);
  EXPECT_EQ(c.CellProb.T, 40);
  EXPECT_EQ(c.SnpAreaRatio, 50);
  EXPECT_EQ(c.SnpOverlap, 60);
  EXPECT_EQ(EncodeCells5({&c, 1}), rec);
}

// One older cell built byte by byte, as each version stores it.
TEST(VyreFormat, OlderCellsConvertByVersion) {
  const struct {
    TVyreVersion version;
    std::vector<std::pair<int, int>> bytes;
    std::uint16_t edtOrig, snpOrig;
    TCtgMutation mutation;
    RBaseProb prob;
    std::uint8_t area, overlap;
  } cases[] = {
      // OrigBase becomes EdtOrig; the double-peak fields stay 0.
      {TVyreVersion::v3_00_21, {{4, 'C'}}, 'C', 0, mtNone, {0, 0, 0, 0}, 0, 0},
      {TVyreVersion::v4_00_00,
       {{4, 'C'}, {28, 'T'}, {29, 1}, {30, 2}, {31, 3}, {32, 4}, {33, 50}, {34, 60}},
       'C', 'T', mtDifference, {1, 2, 3, 4}, 50, 60},
      {TVyreVersion::v4_00_00, {{28, 0}, {29, 9}}, 0, 0, mtNone, {9, 0, 0, 0}, 0, 0},
      {TVyreVersion::v4_00_01,
       {{4, 'G'}, {28, 'A'}, {29, 2}, {30, 5}, {31, 6}, {32, 7}, {33, 8}, {34, 70}, {35, 80}},
       'G', 'A', mtIndel, {5, 6, 7, 8}, 70, 80},
      {TVyreVersion::v4_00_01, {{28, 0}, {29, 1}}, 0, 0, mtDifference, {0, 0, 0, 0}, 0, 0},
  };
  for (const auto& c : cases) {
    // The first 28 bytes mean the same in the three older layouts; the two later ones add 8 bytes
    // for the double-peak fields.
    std::string cell(c.version == TVyreVersion::v3_00_21 ? 28 : 36, '\0');
    cell[0] = 'N', cell[1] = 33, cell[2] = 1, cell[3] = 1, cell[12] = 1, cell[13] = 0, cell[16] = 0x44;
    cell[20] = 0x55;
    // Applied after the common bytes. The meaning of byte 29 depends on the version: 4.00.00 has
    // the first probability there and its mutation follows from SnpOrig, so 'T' gives mtDifference
    // and 0 gives mtNone. 4.00.01 stores the mutation at 29 and the probabilities from 30 on.
    for (auto [at, v] : c.bytes) cell[at] = static_cast<char>(v);
    PutI32(cell, 8, 3);
    PutI32(cell, 24, 12);
    ROldFile f;
    f.Version = c.version;
    // One base means two records, cell 0 and cell 1, which is what f.Cells holds below.
    f.Disk.BasesNr = 1;
    f.Cells = std::string(cell.size(), '\x7f') + cell;  // cell 0 as stored is not taken over
    TRamLog log;
    RVyreData d;
    ASSERT_TRUE(Read(f.Build(), d, log)) << log.RawText();
    ASSERT_EQ(d.NoOfBases(), 1);
    EXPECT_TRUE(SameCell(d.Cells[0], RCell5{}));
    const RCell5& r = d.Cells[1];
    const std::string v(VyreVersionText(c.version));
    EXPECT_EQ(r.Base, 'N') << v;
    EXPECT_EQ(r.QV, 33) << v;
    EXPECT_EQ(r.MismStatus, msMisUnsolved) << v;
    EXPECT_TRUE(r.Trimmed && r.Bookmark && !r.Vector) << v;
    EXPECT_EQ(r.EditPtr, 3) << v;
    EXPECT_EQ(r.ColorB, 0x44u) << v;
    EXPECT_EQ(r.ColorT, 0x55u) << v;
    EXPECT_EQ(r.Ptr2Smpl, 12) << v;
    EXPECT_EQ(r.EdtOrig, c.edtOrig) << v;
    EXPECT_EQ(r.SnpOrig, c.snpOrig) << v;
    EXPECT_EQ(r.CtgMutation, c.mutation) << v;
    EXPECT_EQ(std::memcmp(&r.CellProb, &c.prob, 4), 0) << v;
    EXPECT_EQ(r.SnpAreaRatio, c.area) << v;
    EXPECT_EQ(r.SnpOverlap, c.overlap) << v;
  }
}

TEST(VyreFormat, OlderSettingsStringsAndTrace) {
  // The settings block is packed without alignment, with 32-bit fields at odd offsets such as 41
  // and 45, so it is filled byte by byte.
  std::string disk(kVyrDiskBytes, '\0');
  disk[0] = bfSCF;
  disk[38] = disk[40] = 1;  // Reversed, IsPart
  PutI32(disk, 34, 700);
  PutI32(disk, 41, 4);  // BasesNr
  PutI32(disk, 45, 61), PutI32(disk, 53, 22), PutI32(disk, 65, 33);
  PutI32(disk, 69, 30);  // NoOfSamples
  disk[73] = 1;
  PutI32(disk, 74, 2), PutI32(disk, 78, 3);
  disk[82] = 'C', disk[83] = 1;
  PutI32(disk, 85, 17);
  disk[89] = 1, disk[114] = 1;
  PutI32(disk, 115, 0x0BADBEEF);
  disk[120] = 0, disk[121] = 1, disk[122] = 1;
  // Consecutive values make a swapped or shifted colour visible: the first must read 1000 and the
  // last, at 123 + 4 * 13 = 175, must read 1013.
  for (int i = 0; i < 14; ++i) PutI32(disk, 123 + 4 * i, 1000 + i);  // RainbowTextClr .. FontColor
  ROldFile f;
  f.Disk = DecodeVyrDisk(reinterpret_cast<const std::uint8_t*>(disk.data()));
  // Encoding must restore the whole block, including the bytes left at zero, before the decoded
  // settings are used to build a file.
  EXPECT_EQ(EncodeVyrDisk(f.Disk), disk);
  // Older files hold 8-bit text; on reading, E9 becomes the two UTF-8 bytes C3 A9.
  f.Strings[0] = "r\xE9sum\xE9.scf";  // an 8-bit name
  f.Strings[5] = "#3#first\r\n#5#second";
  // The counts must match the settings block: BasesNr is 4, so OldCells gives 5 records, and
  // NoOfSamples is 30, so Trace gives 31.
  f.Cells = OldCells(f.Version, 4);
  f.Trace = Trace(30);
  TRamLog log;
  RVyreData d;
  ASSERT_TRUE(Read(f.Build(), d, log)) << log.RawText();
  EXPECT_EQ(d.Version, TVyreVersion::v4_00_01);
  EXPECT_EQ(d.FileName, "r\xC3\xA9sum\xC3\xA9.scf");
  EXPECT_EQ(d.Comment, ">c");
  EXPECT_EQ(d.LogText, "#3#first\r\n#5#second");
  EXPECT_EQ(d.ParentType, bfSCF);
  EXPECT_EQ(d.OrigLength, 700);
  EXPECT_TRUE(d.Reversed && !d.IsReference && d.IsPart);
  EXPECT_EQ(d.EngTrim1.GoodBasesNr, 61);
  EXPECT_EQ(d.EngTrim1.GoodQVTresh, 22);
  EXPECT_EQ(d.EngTrim2.GoodQVTresh, 33);
  EXPECT_TRUE(d.QVExist);
  EXPECT_EQ(d.GoodQVStart, 2);
  EXPECT_EQ(d.LastGoodBase, 3);
  EXPECT_EQ(d.ContigClass, 'C');
  EXPECT_TRUE(d.Assembled && d.IsContig && d.VectorShow && !d.ShowLowQvBases && d.RainbowBkg && d.ShowMismatches);
  EXPECT_EQ(d.AsmOffset, 17);
  EXPECT_EQ(d.VectorColor, 0x0BADBEEFu);
  EXPECT_EQ(d.RainbowTextClr, 1000u);
  EXPECT_EQ(d.BaseColorC, 1001u);
  EXPECT_EQ(d.BaseColorGap, 1006u);
  EXPECT_EQ(d.ColorEErrorB, 1007u);
  EXPECT_EQ(d.ColorSolvedBkg, 1008u);
  EXPECT_EQ(d.FontColor, 1013u);
  ASSERT_EQ(d.NoOfSamples(), 30);
  EXPECT_EQ(d.Trace[30].Ptr2Base, 30);
  EXPECT_EQ(d.Trace[30].HeightA, 30);
}

TEST(VyreFormat, DamagedCountsAreRefused) {
  // Starts from a fresh valid file each time, so a case carries just its own change.
  const auto v5 = [](auto change) {
    std::string b = Bytes5(RichData(6, 25));
    change(b);
    return b;
  };
  // Offset of the 32-bit number of bases: past both strings with their lengths, then 4 + 3 + 1
  // bytes of fixed fields.
  const size_t nBases = 1070 + 4 + RichData(6, 25).FileName.size() + 4 + RichData(6, 25).Comment.size() + 4 + 3 + 1;
  // The change runs before Build, so it can set the settings and the header counts apart from the
  // cells and trace really present.
  const auto old = [](auto change) {
    ROldFile f;
    f.Disk.BasesNr = 5;
    f.Disk.NoOfSamples = 25;
    f.Cells = OldCells(f.Version, 5);
    f.Trace = Trace(25);
    change(f);
    return f.Build();
  };
  // Sizes have to count element 0: 6 bases need 40 * 7 = 280 bytes, so 240 is refused, and 25
  // samples need 12 * 26 = 312, so 300 is. The very large counts are picked so that their product
  // still fits the signed 32-bit header field, as 40 * 40000001 = 1600000040 does; the refusal
  // then has to come from the bytes present.
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      {v5([](std::string& b) { PutI32(b, 42, 40 * 6); }), "byte count of the cells (240)"},
      {v5([](std::string& b) { PutI32(b, 38, 12 * 25); }), "byte count of the trace (300)"},
      {v5([&](std::string& b) { PutI32(b, nBases, 0); }), "invalid number of bases: 0"},
      {v5([&](std::string& b) { PutI32(b, nBases, -5); }), "invalid number of bases: -5"},
      // A count that agrees with the header but not with the bytes present.
      {v5([&](std::string& b) { PutI32(b, nBases, 50000000), PutI32(b, 42, 40 * 5000000 + 40); }),
       "byte count of the cells (200000040)"},
      {v5([&](std::string& b) { PutI32(b, nBases, 40000000), PutI32(b, 42, 40 * 40000001); }),
       "the file ends inside the cells"},
      {old([](ROldFile& f) { f.RecordSize = 977; }), "Vyre stream size does not match record size!"},
      {old([](ROldFile& f) { f.CellBytes = 36 * 5; }), "byte count of the cells (180)"},
      {old([](ROldFile& f) { f.Disk.BasesNr = 0; }), "invalid number of bases: 0"},
      {old([](ROldFile& f) { f.Disk.BasesNr = 0xFFFFFFFFu; }), "invalid number of bases: 4294967295"},
      {old([](ROldFile& f) { f.Disk.BasesNr = 50000000, f.CellBytes = 36 * 50000001; }),
       "the file ends inside the cells"},
      {old([](ROldFile& f) { f.Disk.NoOfSamples = 0; }), "byte count of the trace (312)"},
      {old([](ROldFile& f) { f.Disk.NoOfSamples = 30000000, f.TraceBytes = 12 * 30000001; }),
       "the file ends inside the trace"},
      {old([](ROldFile& f) { f.Disk.NoOfSamples = 0xFFFFFFF0u; }), "invalid number of trace positions: 4294967280"},
      {old([](ROldFile& f) { f.TraceBytes = 0; }), "byte count of the trace (0)"},
      {old([](ROldFile& f) { f.Strings[2] = "x", f.Strings.pop_back(); }), "Invalid string size"},
  };
  for (const auto& c : cases) {
    TRamLog log;
    RVyreData d;
    // A refused file must leave the caller's record alone, and this marker shows whether it was
    // overwritten.
    d.FileName = "kept";
    EXPECT_FALSE(Read(c.bytes, d, log)) << c.message;
    EXPECT_TRUE(LogHas(log, "#6#", "Damaged sample file: ")) << log.RawText();
    EXPECT_TRUE(LogHas(log, "#6#", c.message)) << c.message << "\n" << log.RawText();
    EXPECT_EQ(d.FileName, "kept");
  }
}

// Every file that ends before its last byte is refused, whatever version.
TEST(VyreFormat, EveryTruncationIsRefused) {
  // The second file is the smallest shape, one base and no trace, where the cells are followed
  // directly by the remaining settings.
  std::vector<std::string> files{Bytes5(RichData(4, 12)), Bytes5(RichData(1, 0))};
  for (TVyreVersion v : {TVyreVersion::v3_00_21, TVyreVersion::v4_00_00, TVyreVersion::v4_00_01}) {
    ROldFile f;
    f.Version = v;
    f.Disk.BasesNr = 3;
    f.Disk.NoOfSamples = 7;
    f.Cells = OldCells(v, 3);
    f.Trace = Trace(7);
    files.push_back(f.Build());
  }
  for (const std::string& file : files) {
    TRamLog whole;
    RVyreData d;
    // The complete file has to load first; otherwise the refusals below could have a cause other
    // than the cut.
    ASSERT_TRUE(Read(file, d, whole)) << whole.RawText();
    for (size_t cut = 0; cut < file.size(); ++cut) {
      TRamLog log;
      ASSERT_FALSE(Read(file.substr(0, cut), d, log)) << "cut at " << cut << " of " << file.size();
      // An empty search text matches any line with the tag, because the wording differs with the
      // place of the cut.
      ASSERT_TRUE(LogHas(log, "#6#", "")) << cut;
    }
  }
}

TEST(VyreFormat, CheckPointMismatchIsAWarning) {
  std::string bytes = Bytes5(RichData(3, 5));
  const size_t at = bytes.find("<*>Checkpoint<*>");
  ASSERT_NE(at, std::string::npos);
  // Overwrites the 'h' of the first marker, the one after the cells. The length is unchanged, so
  // the fields behind it keep their places and the trace can still be read.
  bytes[at + 4] = 'c';
  TRamLog log;
  RVyreData d;
  EXPECT_TRUE(Read(bytes, d, log));
  EXPECT_TRUE(LogHas(log, "#5#", "check point after the cells does not match")) << log.RawText();
  EXPECT_EQ(d.NoOfSamples(), 5);
}

// A default record has no cells, not even cell 0, and the writer throws instead of producing a
// file.
TEST(VyreFormat, WritingWithoutCellsIsARangeError) {
  TKestroMemStream s;
  EXPECT_THROW(WriteVyreFile5(s, RVyreData{}), std::out_of_range);
}

}  // namespace
