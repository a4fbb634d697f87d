// Body of the current version 5.00.00: typed fields, the raw cells, a check point, more
// fields, the raw trace, a check point and 1024 bytes of padding.
#include <cstdint>
#include <stdexcept>

#include "sanger/vyre_body.h"
#include "sanger/vyre_counts.h"
#include "sanger/vyre_format.h"
#include "sanger/vyre_records.h"

namespace {

// The three numbers carry no tags in the file, so their order must stay the same as in WriteTrim.
REngTrim ReadTrim(TKestroMemStream& s) {
  REngTrim t;
  t.GoodBasesNr = s.ReadInteger();
  t.WindLength = s.ReadInteger();
  t.GoodQVTresh = s.ReadInteger();
  return t;
}

void WriteTrim(TKestroMemStream& s, const REngTrim& t) {
  s.WriteInteger(t.GoodBasesNr);
  s.WriteInteger(t.WindLength);
  s.WriteInteger(t.GoodQVTresh);
}

// A mismatch is only logged and reading goes on, while a wrong record count throws in the Checked
// functions.
void ExpectCheckPoint(TKestroMemStream& s, TRamLog& log, const char* where) {
  if (!s.ReadCheckPoint())
    log.AddWarn(std::string("Damaged sample file: the check point after the ") + where + " does not match");
}

// The stored cells include cell 0, so 500 bases mean 501 records, and cell 0 is taken over like
// the others. The size check comes before the array is allocated, which keeps a corrupt count from
// asking for huge memory.
ACells ReadCells(TKestroMemStream& s, std::int32_t noOfBases, std::int32_t cellBytes) {
  const std::uint64_t bytes = CheckedCellBytes(s, noOfBases, cellBytes, kCellBytes5);
  const std::uint8_t* p = s.ReadSpan(bytes).data();
  ACells cells(static_cast<std::size_t>(noOfBases) + 1);
  for (RCell5& c : cells) {
    c = DecodeCell5(p);
    p += kCellBytes5;
  }
  return cells;
}

// The list order is the file order and must match WriteColors; the vector colour is not part of it
// but is read earlier by ReadVyreBody5.
void ReadColors(TKestroMemStream& s, RVyreData& d) {
  d.RainbowTextClr = s.ReadCardinal();
  for (std::uint32_t* c : {&d.BaseColorC, &d.BaseColorG, &d.BaseColorA, &d.BaseColorT, &d.BaseColorN,
                           &d.BaseColorGap, &d.ColorEErrorB, &d.ColorSolvedBkg, &d.ColorSelectedB,
                           &d.ColorBookmarkB, &d.ColorBookmarkT, &d.ColorBkg, &d.FontColor})
    *c = s.ReadCardinal();
}

void WriteColors(TKestroMemStream& s, const RVyreData& d) {
  s.WriteCardinal(d.RainbowTextClr);
  for (std::uint32_t c : {d.BaseColorC, d.BaseColorG, d.BaseColorA, d.BaseColorT, d.BaseColorN, d.BaseColorGap,
                          d.ColorEErrorB, d.ColorSolvedBkg, d.ColorSelectedB, d.ColorBookmarkB, d.ColorBookmarkT,
                          d.ColorBkg, d.FontColor})
    s.WriteCardinal(c);
}

// Multiplies in 64 bits, so a size beyond the signed 32-bit result is caught before narrowing
// instead of wrapping to a wrong or negative count.
std::int32_t ByteCount(std::size_t records, std::size_t recordBytes) {
  const std::uint64_t n = static_cast<std::uint64_t>(records) * recordBytes;
  if (n > INT32_MAX) throw std::length_error("The sample is too large for the sample file");
  return static_cast<std::int32_t>(n);
}

}  // namespace

std::vector<RSample> ReadVyreTrace(TKestroMemStream& s, std::int64_t noOfSamples, std::int32_t traceBytes) {
  // For 0 samples the check demands a stored byte count of 0, so returning early leaves no trace
  // bytes unread.
  const std::uint64_t bytes = CheckedTraceBytes(s, noOfSamples, traceBytes);
  std::vector<RSample> trace;
  if (bytes == 0) return trace;
  const std::uint8_t* p = s.ReadSpan(bytes).data();
  trace.resize(static_cast<std::size_t>(noOfSamples) + 1);
  for (RSample& e : trace) {
    e = DecodeSample(p);
    p += kSampleBytes;
  }
  return trace;
}

// Takes bfNone as the end of the known kinds: a kind placed after it in the enum would read back
// as bfNone.
TBioFileType FileTypeFromOrdinal(std::uint8_t b) { return b < bfNone ? static_cast<TBioFileType>(b) : bfNone; }

// Reads strictly in file order, since only the reads before it tell where a field begins. Both
// record counts are checked against the byte counts in h before their arrays are read. LogText is
// no field of this body and is left as it came.
void ReadVyreBody5(TKestroMemStream& s, const RVyreHeader& h, RVyreData& d, TRamLog& log) {
  d.Version = TVyreVersion::v5_00_00;
  d.FileName = s.ReadStringU();
  d.Comment = s.ReadStringU();
  d.OrigLength = s.ReadInteger();
  d.Reversed = s.ReadBoolean();
  d.IsReference = s.ReadBoolean();
  d.IsPart = s.ReadBoolean();
  d.ParentType = FileTypeFromOrdinal(s.ReadByte());
  const std::int32_t noOfBases = s.ReadInteger();
  d.EngTrim1 = ReadTrim(s);
  d.EngTrim2 = ReadTrim(s);
  d.QVExist = s.ReadBoolean();
  d.GoodQVStart = s.ReadInteger();
  d.LastGoodBase = s.ReadInteger();
  d.Cells = ReadCells(s, noOfBases, h.CellBytes);
  ExpectCheckPoint(s, log, "cells");
  const std::int32_t noOfSamples = s.ReadInteger();
  d.ContigClass = s.ReadChar();
  d.Assembled = s.ReadBoolean();
  d.AsmOffset = s.ReadInteger();
  d.IsContig = s.ReadBoolean();
  d.VectorShow = s.ReadBoolean();
  d.VectorColor = s.ReadCardinal();
  d.ShowLowQvBases = s.ReadBoolean();
  d.RainbowBkg = s.ReadBoolean();
  d.ShowMismatches = s.ReadBoolean();
  ReadColors(s, d);
  d.Trace = ReadVyreTrace(s, noOfSamples, h.TraceBytes);
  ExpectCheckPoint(s, log, "trace");
  s.ReadPadding(static_cast<std::int64_t>(kVyrePaddingBytes));
}

// Mirrors ReadVyreBody5 field by field; a change to one needs the same change in the other. The
// header goes out first and takes the byte counts, so these are computed from the array sizes
// before cells and trace are encoded.
void WriteVyreFile5(TKestroMemStream& s, const RVyreData& d) {
  if (d.Cells.empty()) throw std::out_of_range("Range check error: the sample has no cells");
  WriteVyreHeader(s, TVyreVersion::v5_00_00, 0, ByteCount(d.Trace.size(), kSampleBytes),
                  ByteCount(d.Cells.size(), kCellBytes5));
  s.WriteStringU(d.FileName);
  s.WriteStringU(d.Comment);
  s.WriteInteger(d.OrigLength);
  s.WriteBoolean(d.Reversed);
  s.WriteBoolean(d.IsReference);
  s.WriteBoolean(d.IsPart);
  s.WriteByte(d.ParentType);
  s.WriteInteger(d.NoOfBases());
  WriteTrim(s, d.EngTrim1);
  WriteTrim(s, d.EngTrim2);
  s.WriteBoolean(d.QVExist);
  s.WriteInteger(d.GoodQVStart);
  s.WriteInteger(d.LastGoodBase);
  s.WriteCharacters(EncodeCells5(d.Cells));
  s.WriteCheckPoint();
  s.WriteInteger(d.NoOfSamples());
  s.WriteChar(d.ContigClass);
  s.WriteBoolean(d.Assembled);
  s.WriteInteger(d.AsmOffset);
  s.WriteBoolean(d.IsContig);
  s.WriteBoolean(d.VectorShow);
  s.WriteCardinal(d.VectorColor);
  s.WriteBoolean(d.ShowLowQvBases);
  s.WriteBoolean(d.RainbowBkg);
  s.WriteBoolean(d.ShowMismatches);
  WriteColors(s, d);
  s.WriteCharacters(EncodeTrace(d.Trace));
  s.WriteCheckPoint();
  s.WritePadding(static_cast<std::int64_t>(kVyrePaddingBytes));
}
