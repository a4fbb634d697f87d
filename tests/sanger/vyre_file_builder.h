// Hand-built sample files of every version for the format tests: a sample record with
// every stored field set away from its default, and the byte layout of the older
// versions assembled field by field.
#pragma once
#include <string>
#include <vector>

#include "kestro/mem_stream.h"
#include "sanger/vyr_disk.h"
#include "sanger/vyre_format.h"
#include "sanger/vyre_records.h"

namespace vyrefile {

// Builds sample files in memory so that tests can compare or damage them byte by byte. Cell values
// are computed from the index alone, so an expected value can be worked out by hand: index 3 gives
// base 'T', SnpOrig 'T' and mutation code 0. A filled record goes through the current version's
// writer, while an older file is joined from header, settings block, strings, cells and trace in
// that order. Cell and trace arrays count from 1 and carry an extra element 0, so n bases need n +
// 1 records.
inline RCell5 SomeCell(int i) {
  RCell5 c;
  c.Base = static_cast<std::uint16_t>("ACGTN-"[i % 6]);
  c.QV = static_cast<std::uint8_t>(i % 101);
  c.MismStatus = static_cast<TMismStat>(i % 3);
  c.Trimmed = i % 4 == 0;
  c.EdtOrig = static_cast<std::uint16_t>(i % 5 ? 0 : 0x00E9);
  c.EditPtr = -i;
  c.Bookmark = i % 7 == 0;
  c.Vector = i % 2 == 1;
  c.ColorB = 0x00A0B0C0u + static_cast<std::uint32_t>(i);
  c.ColorT = 0x00010203u * static_cast<std::uint32_t>(i);
  c.Ptr2Smpl = 10 * i;
  c.SnpOrig = static_cast<std::uint16_t>(i % 3 ? 0 : 'T');
  c.CtgMutation = static_cast<TCtgMutation>(i % 3);
  c.CellProb = {static_cast<std::uint8_t>(i), 2, 3, 4};
  c.SnpAreaRatio = 55;
  c.SnpOverlap = 66;
  return c;
}

// A sample record with every field set; cell 0 and trace element 0 are filled too.
inline RVyreData RichData(int bases, int samples) {
  RVyreData d;
  d.FileName = "/data/run 7/s\xC3\xA9q.ab1";
  d.Comment = ">s\xC3\xA9q one";
  d.OrigLength = bases + 3;
  d.Reversed = d.IsReference = d.IsPart = true;
  d.ParentType = bfABI;
  d.EngTrim1 = {61, 17, 21};
  d.EngTrim2 = {70, 30, 25};
  d.QVExist = true;
  d.GoodQVStart = 2;
  d.LastGoodBase = bases - 1;
  // Cell i takes SomeCell(i + 1), so the letters from cell 1 on run G, T, N, -, A, C. OldCells
  // puts SomeCell(i) into cell i and therefore starts with C.
  for (int i = 0; i <= bases; ++i) d.Cells.push_back(SomeCell(i + 1));
  // Zero samples gives an empty trace, not a lone element 0; otherwise samples + 1 elements are
  // stored.
  for (int p = 0; samples > 0 && p <= samples; ++p)
    d.Trace.push_back({static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(65535 - p),
                       static_cast<std::uint16_t>(3 * p), static_cast<std::uint16_t>(p % 7), p / 10});
  d.ContigClass = 'B';
  d.Assembled = true;
  d.AsmOffset = -12;
  d.IsContig = true;
  d.VectorShow = false;
  d.VectorColor = 0x00123456;
  d.ShowLowQvBases = false;
  d.RainbowBkg = true;
  d.ShowMismatches = false;
  d.RainbowTextClr = 1;
  d.BaseColorC = 2, d.BaseColorG = 3, d.BaseColorA = 4, d.BaseColorT = 5, d.BaseColorN = 6, d.BaseColorGap = 7;
  d.ColorEErrorB = 8, d.ColorSolvedBkg = 9, d.ColorSelectedB = 10, d.ColorBookmarkB = 11;
  d.ColorBookmarkT = 12, d.ColorBkg = 13, d.FontColor = 0xFFFFFFFFu;
  return d;
}

inline std::string Bytes5(const RVyreData& d) {
  TKestroMemStream s;
  WriteVyreFile5(s, d);
  return s.Bytes();
}

// An older file. The header counts default to the sizes of the given cell and trace bytes.
struct ROldFile {
  TVyreVersion Version = TVyreVersion::v4_00_01;
  std::int32_t RecordSize = static_cast<std::int32_t>(kVyrDiskBytes);
  RVyrDisk Disk;
  // Written in this order between the settings block and the cells. Tests replace entries by
  // index: 0 is the file name, 1 the comment, 5 the stored log.
  std::vector<std::string> Strings{"f.ab1", ">c", "ext", "", "", "#3#stored line", "Tag", "Tag"};
  std::string Cells;
  std::string Trace;
  // A count of 0 or more goes into the header as given, even if it disagrees with the bytes that
  // follow, so 0 is a real value here and not a request for the default.
  std::int32_t CellBytes = -1, TraceBytes = -1;  // -1: the sizes above

  std::string Build() const {
    TKestroMemStream s;
    WriteVyreHeader(s, Version, RecordSize, TraceBytes < 0 ? static_cast<std::int32_t>(Trace.size()) : TraceBytes,
                    CellBytes < 0 ? static_cast<std::int32_t>(Cells.size()) : CellBytes);
    s.WriteCharacters(EncodeVyrDisk(Disk));
    for (const auto& t : Strings) s.WriteStringA(t);
    s.WriteCharacters(Cells);
    s.WriteCharacters(Trace);
    return s.Bytes();
  }
};

// Older cells 0..n in the version's layout; cell i gets SomeCell(i)'s values in 8 bits.
inline std::string OldCells(TVyreVersion v, int n) {
  std::string out;
  for (int i = 0; i <= n; ++i) {
    const RCell5 c = SomeCell(i);
    RCell4 o;
    o.Base = static_cast<std::uint8_t>(c.Base);
    o.QV = c.QV;
    o.MismStatus = c.MismStatus;
    o.Trimmed = c.Trimmed;
    o.OrigBase = static_cast<std::uint8_t>(c.EdtOrig);
    o.EditPtr = c.EditPtr;
    o.Bookmark = c.Bookmark;
    o.Vector = c.Vector;
    o.ColorB = c.ColorB;
    o.ColorT = c.ColorT;
    o.Ptr2Smpl = c.Ptr2Smpl;
    o.SnpOrig = static_cast<std::uint8_t>(c.SnpOrig);
    o.CtgMutation = c.CtgMutation;
    o.CellProb = c.CellProb;
    o.SnpAreaRatio = c.SnpAreaRatio;
    o.SnpOverlap = c.SnpOverlap;
    // The record length depends on the version and must be settled before encoding, because the
    // encoders write through a bare pointer into this zeroed string.
    std::string rec(v == TVyreVersion::v3_00_21 ? kCellBytesV3 : kCellBytes4, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(rec.data());
    if (v == TVyreVersion::v3_00_21) EncodeCellV3(o, p);
    if (v == TVyreVersion::v4_00_00) EncodeCell4(o, p);
    if (v == TVyreVersion::v4_00_01) EncodeCell41(o, p);
    out += rec;
  }
  return out;
}

// Position p links to base p, so with more positions than bases the later links point past the
// last base.
inline std::string Trace(int samples) {
  std::vector<RSample> t;
  for (int p = 0; samples > 0 && p <= samples; ++p)
    t.push_back({static_cast<std::uint16_t>(p), 1, 2, 3, p});
  return EncodeTrace(t);
}

}  // namespace vyrefile
