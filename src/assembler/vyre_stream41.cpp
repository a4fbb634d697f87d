// The 4.00.01 own sample stream that the console writes into its project files: the
// header, the 978-byte settings record, eight 8-bit strings, 36-byte cells, the trace.
#include <climits>
#include <stdexcept>

#include "kestro/assertion.h"
#include "kestro/code_page.h"
#include "sanger/vyr_disk.h"
#include "sanger/vyre_format.h"
#include "sanger/vyre_records.h"
#include "assembler/vyre_obj_ex.h"

namespace {

// Collects the settings record field by field. Nearly everything is read from the sample itself;
// only the good-QV window comes from the RVyreData that WriteToStream has already built, so both
// arguments must describe the same sample.
RVyrDisk DiskRecord(const TVyreObjEx& s, const RVyreData& d) {
  RVyrDisk r;
  r.ParentObject = static_cast<std::uint8_t>(s.ParentType());
  r.OrigLength = s.OrigLength;
  r.Reversed = s.Reversed();
  r.IsReference = s.IsReference;
  r.IsPart = s.IsPart;
  r.BasesNr = static_cast<std::uint32_t>(s.NoOfBases());
  r.EngTrim1 = s.EngTrim1;
  r.EngTrim2 = s.EngTrim2;
  r.QVExist = s.QVExist();
  r.GoodQVStart = d.GoodQVStart;
  r.GoodQVEnd = d.LastGoodBase;
  r.NoOfSamples = static_cast<std::uint32_t>(s.NoOfSamples());
  r.ContigClass = s.ContigClass;
  r.Assembled = s.Assembled;
  r.AsmOffset = s.AsmOffset;
  r.IsContig = s.IsContig;
  r.VeciniDepleated = s.VeciniDepleated;
  r.Checked = s.Checked;
  r.Disabled = s.Disabled;
  r.DateAdd = s.DateAdd;
  r.DateModify = s.DateModify;
  r.VectorsShow = s.VectorShow;
  r.VectorsColor = s.VectorColor;
  r.ShowLowQvBases = s.ShowLowQvBases;
  r.RainbowBkg = s.RainbowBkg;
  r.ShowMismatches = s.ShowMismatches;
  r.RainbowTextClr = s.RainbowTextClr;
  r.BaseColorC = s.BaseColorC, r.BaseColorG = s.BaseColorG, r.BaseColorA = s.BaseColorA;
  r.BaseColorT = s.BaseColorT, r.BaseColorN = s.BaseColorN, r.BaseColorGap = s.BaseColorGap;
  r.ColorEErrorB = s.ColorEErrorB;
  r.ColorESolvedB = s.ColorSolvedBkg();
  r.ColorSelectedB = s.ColorSelectedB;
  r.ColorBookmarkB = s.ColorBookmarkB;
  r.ColorBookmarkT = s.ColorBookmarkT;
  r.ColorBkg = s.ColorBkg();
  r.FontColor = s.FontColor;
  return r;
}

// The string gets its full size first and each cell is encoded in place at a fixed stride: with
// 36-byte cells, the third cell starts at byte 72 and ten cells fill 360.
std::string EncodeCells41(const ACells& cells) {
  std::string out(cells.size() * kCellBytes4, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  for (const RCell5& c : cells) {
    EncodeCell41(CellTo41(c), p);
    p += kCellBytes4;
  }
  return out;
}

}  // namespace

void TVyreObjEx::WriteToStream(TKestroMemStream* aStream) {
  KAssert(aStream != nullptr, "Stream is NIL");
  if (!aStream) return;
  // The ">" is stored in the sample itself, not just in the stream, so the sample keeps it after
  // the write.
  if (Comment().empty()) SetComment(">");
  if (CommentEx.empty()) CommentEx.assign(1, '>');
  const RVyreData d = ToVyreData();
  // This check and the size check below come before the first write, so a sample that is refused
  // leaves the stream as it was.
  if (d.Cells.empty()) throw std::out_of_range("The sample has no cells to write");
  const std::uint64_t traceBytes = kSampleBytes * d.Trace.size();
  const std::uint64_t cellBytes = kCellBytes4 * d.Cells.size();
  // The header takes both sizes as signed 32-bit numbers, so the products are formed in 64 bits
  // and compared first. At 36 bytes a cell, 59652323 cells still fit and one more does not.
  if (traceBytes > INT32_MAX || cellBytes > INT32_MAX) throw std::length_error("The sample is too large for this file version");
  WriteVyreHeader(*aStream, TVyreVersion::v4_00_01, static_cast<std::int32_t>(kVyrDiskBytes),
                  static_cast<std::int32_t>(traceBytes), static_cast<std::int32_t>(cellBytes));
  aStream->WriteCharacters(EncodeVyrDisk(DiskRecord(*this, d)));
  // The eight strings go out by position, with the log as the sixth; leaving one out or swapping
  // two would shift what follows.
  aStream->WriteStringA(Utf8ToCp1252(d.FileName));
  aStream->WriteStringA(Utf8ToCp1252(Comment()));
  aStream->WriteStringA(Utf8ToCp1252(CommentEx));
  aStream->WriteStringA("");
  aStream->WriteStringA("");
  aStream->WriteStringA(Utf8ToCp1252(RamLog().Data()));
  aStream->WriteStringA("Tag");
  aStream->WriteStringA("Tag");
  aStream->WriteCharacters(EncodeCells41(d.Cells));
  // Without a trace nothing is written here, which agrees with the zero trace size already put
  // into the header.
  if (traceBytes > 0) aStream->WriteCharacters(EncodeTrace(d.Trace));
}
