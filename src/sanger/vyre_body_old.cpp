// Body of the older versions: the 978-byte settings record, eight 8-bit strings, the
// cells in the version's layout (converted to the current cell) and the raw trace.
#include "kestro/code_page.h"
#include "sanger/vyr_disk.h"
#include "sanger/vyre_body.h"
#include "sanger/vyre_counts.h"
#include "sanger/vyre_format.h"
#include "sanger/vyre_records.h"

namespace {

// Older files keep their texts in the writer's 8-bit code page.
std::string TextFrom8Bit(const std::string& bytes) { return IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes); }

// Both 4.00 versions have records of equal size but are decoded differently, so the size alone
// does not tell them apart; see ConvertCell. The current version ends in the exception, as its
// cells have their own reader.
std::size_t CellRecordBytes(TVyreVersion v) {
  switch (v) {
    case TVyreVersion::v3_00_21: return kCellBytesV3;
    case TVyreVersion::v4_00_00:
    case TVyreVersion::v4_00_01: return kCellBytes4;
    case TVyreVersion::v5_00_00: break;
  }
  throw EVyreFormat("Unknown file version!");
}

RCell5 ConvertCell(TVyreVersion v, const std::uint8_t* p) {
  switch (v) {
    case TVyreVersion::v3_00_21: return CellFromV3(DecodeCellV3(p));
    case TVyreVersion::v4_00_00: return CellFrom4(DecodeCell4(p));
    case TVyreVersion::v4_00_01: return CellFrom41(DecodeCell41(p));
    case TVyreVersion::v5_00_00: break;
  }
  throw EVyreFormat("Unknown file version!");
}

// Cell 0 is stored but not taken over: the new array's cell 0 stays empty.
ACells ReadOldCells(TKestroMemStream& s, const RVyreHeader& h, std::uint32_t basesNr) {
  const std::size_t recordBytes = CellRecordBytes(h.Version);
  // The unsigned count widens to 64 bits in this call, so a value above INT32_MAX is refused
  // rather than turning negative.
  const std::uint64_t bytes = CheckedCellBytes(s, basesNr, h.CellBytes, recordBytes);
  const std::uint8_t* p = s.ReadSpan(bytes).data();
  ACells cells(static_cast<std::size_t>(basesNr) + 1);
  // The span begins at record 0, so record i lies at i x recordBytes: for 3 bases, 4 records are
  // read and 1 to 3 converted.
  for (std::size_t i = 1; i < cells.size(); ++i) cells[i] = ConvertCell(h.Version, p + i * recordBytes);
  return cells;
}

// Copies the settings but not BasesNr and NoOfSamples, which live on as the sizes of Cells and
// Trace. Some fields change name on the way, such as GoodQVEnd to LastGoodBase and ColorESolvedB
// to ColorSolvedBkg.
void TakeSettings(const RVyrDisk& r, RVyreData& d) {
  d.OrigLength = r.OrigLength;
  d.ParentType = FileTypeFromOrdinal(r.ParentObject);
  d.Reversed = r.Reversed;
  d.IsReference = r.IsReference;
  d.IsPart = r.IsPart;
  d.VectorShow = r.VectorsShow;
  d.VectorColor = r.VectorsColor;
  d.EngTrim1 = r.EngTrim1;
  d.EngTrim2 = r.EngTrim2;
  d.QVExist = r.QVExist;
  d.GoodQVStart = r.GoodQVStart;
  d.LastGoodBase = r.GoodQVEnd;
  d.ContigClass = r.ContigClass;
  d.Assembled = r.Assembled;
  d.AsmOffset = r.AsmOffset;
  d.IsContig = r.IsContig;
  d.ShowLowQvBases = r.ShowLowQvBases;
  d.RainbowBkg = r.RainbowBkg;
  d.ShowMismatches = r.ShowMismatches;
  d.RainbowTextClr = r.RainbowTextClr;
  d.BaseColorC = r.BaseColorC;
  d.BaseColorG = r.BaseColorG;
  d.BaseColorA = r.BaseColorA;
  d.BaseColorT = r.BaseColorT;
  d.BaseColorN = r.BaseColorN;
  d.BaseColorGap = r.BaseColorGap;
  d.ColorEErrorB = r.ColorEErrorB;
  d.ColorSolvedBkg = r.ColorESolvedB;
  d.ColorSelectedB = r.ColorSelectedB;
  d.ColorBookmarkB = r.ColorBookmarkB;
  d.ColorBookmarkT = r.ColorBookmarkT;
  d.ColorBkg = r.ColorBkg;
  d.FontColor = r.FontColor;
}

}  // namespace

void ReadVyreBodyOld(TKestroMemStream& s, const RVyreHeader& h, RVyreData& d) {
  // Checked before the read, because DecodeVyrDisk gets a bare pointer to exactly kVyrDiskBytes
  // bytes and no length.
  if (h.RecordSize != static_cast<std::int32_t>(kVyrDiskBytes))
    throw EVyreFormat("Vyre stream size does not match record size!");
  const RVyrDisk disk = DecodeVyrDisk(s.ReadSpan(kVyrDiskBytes).data());
  d.Version = h.Version;
  d.FileName = TextFrom8Bit(s.ReadStringA());
  d.Comment = TextFrom8Bit(s.ReadStringA());
  // The unused strings must still be read to bring the stream to the next one and at last to the
  // cells.
  for (int i = 0; i < 3; ++i) s.ReadStringA();  // extended comment, two reserved texts
  d.LogText = TextFrom8Bit(s.ReadStringA());
  for (int i = 0; i < 2; ++i) s.ReadStringA();  // reserved
  d.Cells = ReadOldCells(s, h, disk.BasesNr);
  // Unlike in version 5.00.00, no check point is read after the cells or the trace.
  d.Trace = ReadVyreTrace(s, disk.NoOfSamples, h.TraceBytes);
  TakeSettings(disk, d);
}
