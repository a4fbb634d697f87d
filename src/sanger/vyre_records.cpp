/*
 * Converts cells and trace samples between their structs and fixed-size little-endian byte
 * records. Older cell layouts are decoded into RCellV3 or RCell4 and then raised to RCell5 by the
 * CellFrom functions; CellTo41 goes the other way, ahead of EncodeCell41. EncodeCells5 and
 * EncodeTrace turn whole spans into one string. The decoders and encoders get a bare pointer and
 * check no length, so the caller must provide a full record.
 */
#include "sanger/vyre_records.h"

namespace {

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters:
// bytes 34 12 (hex) give 0x1234.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more would
  // be shifted into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(Get32(p)); }
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutI32(std::uint8_t* p, std::int32_t v) { Put32(p, static_cast<std::uint32_t>(v)); }

RBaseProb GetProb(const std::uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
void PutProb(std::uint8_t* p, const RBaseProb& b) {
  p[0] = b.A;
  p[1] = b.C;
  p[2] = b.G;
  p[3] = b.T;
}

// Bytes 8..27 (edit pointer, flags, colours, peak) lie alike in every cell layout.
template <class Cell>
void DecodeMiddle(const std::uint8_t* p, Cell& c) {
  c.EditPtr = GetI32(p + 8);
  // Any nonzero byte reads as true, but true is written as 1, so a stored 2 comes back as 1 after
  // a round trip.
  c.Bookmark = p[12] != 0;
  c.Vector = p[13] != 0;
  c.ColorB = Get32(p + 16);
  c.ColorT = Get32(p + 20);
  c.Ptr2Smpl = GetI32(p + 24);
}
template <class Cell>
void EncodeMiddle(const Cell& c, std::uint8_t* p) {
  // Bytes 14 and 15 are not written here; they are 0 because the cell encoders clear the record
  // first.
  PutI32(p + 8, c.EditPtr);
  p[12] = c.Bookmark ? 1 : 0;
  p[13] = c.Vector ? 1 : 0;
  Put32(p + 16, c.ColorB);
  Put32(p + 20, c.ColorT);
  PutI32(p + 24, c.Ptr2Smpl);
}

// Bytes 0..27 are shared by all three older layouts.
void DecodeCommon(const std::uint8_t* p, RCellV3& c) {
  // The base takes one byte here but two in layout 5, so QV sits at 1 instead of 2 and the fields
  // up to byte 7 differ.
  c.Base = p[0];
  c.QV = p[1];
  c.MismStatus = p[2];
  c.Trimmed = p[3] != 0;
  c.OrigBase = p[4];
  DecodeMiddle(p, c);
}
void EncodeCommon(const RCellV3& c, std::uint8_t* p) {
  p[0] = c.Base;
  p[1] = c.QV;
  p[2] = c.MismStatus;
  p[3] = c.Trimmed ? 1 : 0;
  p[4] = c.OrigBase;
  EncodeMiddle(c, p);
}

RCell5 CommonTo5(const RCellV3& c) {
  // Fields the oldest layout lacks, such as SnpOrig and CellProb, keep the defaults of RCell5
  // unless CellFrom4 fills them.
  RCell5 r;
  r.Base = c.Base;
  r.QV = c.QV;
  r.MismStatus = static_cast<TMismStat>(c.MismStatus);
  r.Trimmed = c.Trimmed;
  r.EdtOrig = c.OrigBase;
  r.EditPtr = c.EditPtr;
  r.Bookmark = c.Bookmark;
  r.Vector = c.Vector;
  r.ColorB = c.ColorB;
  r.ColorT = c.ColorT;
  r.Ptr2Smpl = c.Ptr2Smpl;
  return r;
}

}  // namespace

RCell5 DecodeCell5(const std::uint8_t* p) {
  RCell5 c;
  c.Base = Get16(p);
  c.QV = p[2];
  c.MismStatus = static_cast<TMismStat>(p[3]);
  c.Trimmed = p[4] != 0;
  c.EdtOrig = Get16(p + 6);
  DecodeMiddle(p, c);
  c.SnpOrig = Get16(p + 28);
  c.CtgMutation = static_cast<TCtgMutation>(p[30]);
  c.CellProb = GetProb(p + 31);
  c.SnpAreaRatio = p[35];
  c.SnpOverlap = p[36];
  return c;
}

void EncodeCell5(const RCell5& c, std::uint8_t* p) {
  // Clearing first gives the unused bytes, such as 5, 14 and 15, a fixed value, so equal cells
  // encode to equal bytes.
  for (std::size_t i = 0; i < kCellBytes5; ++i) p[i] = 0;
  Put16(p, c.Base);
  p[2] = c.QV;
  p[3] = c.MismStatus;
  p[4] = c.Trimmed ? 1 : 0;
  Put16(p + 6, c.EdtOrig);
  EncodeMiddle(c, p);
  Put16(p + 28, c.SnpOrig);
  p[30] = c.CtgMutation;
  PutProb(p + 31, c.CellProb);
  p[35] = c.SnpAreaRatio;
  p[36] = c.SnpOverlap;
}

RSample DecodeSample(const std::uint8_t* p) {
  // The values fill the struct in order, so this relies on RSample declaring the heights as A, C,
  // G, T and then the link.
  return {Get16(p), Get16(p + 2), Get16(p + 4), Get16(p + 6), GetI32(p + 8)};
}

void EncodeSample(const RSample& s, std::uint8_t* p) {
  Put16(p, s.HeightA);
  Put16(p + 2, s.HeightC);
  Put16(p + 4, s.HeightG);
  Put16(p + 6, s.HeightT);
  PutI32(p + 8, s.Ptr2Base);
}

RCellV3 DecodeCellV3(const std::uint8_t* p) {
  RCellV3 c;
  DecodeCommon(p, c);
  return c;
}

RCell4 DecodeCell4(const std::uint8_t* p) {
  RCell4 c;
  DecodeCommon(p, c);
  // This layout has no mutation byte, so CtgMutation keeps its default and CellFrom4 derives it
  // from SnpOrig.
  c.SnpOrig = p[28];
  c.CellProb = GetProb(p + 29);
  c.SnpAreaRatio = p[33];
  c.SnpOverlap = p[34];
  return c;
}

RCell4 DecodeCell41(const std::uint8_t* p) {
  RCell4 c;
  DecodeCommon(p, c);
  c.SnpOrig = p[28];
  // The mutation byte at 29 pushes the later fields up by one: the probabilities start at 30
  // instead of 29. A record read with the wrong one of the two decoders gets shifted values.
  c.CtgMutation = p[29];
  c.CellProb = GetProb(p + 30);
  c.SnpAreaRatio = p[34];
  c.SnpOverlap = p[35];
  return c;
}

void EncodeCellV3(const RCellV3& c, std::uint8_t* p) {
  for (std::size_t i = 0; i < kCellBytesV3; ++i) p[i] = 0;
  EncodeCommon(c, p);
}

void EncodeCell4(const RCell4& c, std::uint8_t* p) {
  // Both layouts share the size kCellBytes4, so a record's length cannot tell them apart.
  for (std::size_t i = 0; i < kCellBytes4; ++i) p[i] = 0;
  EncodeCommon(c, p);
  p[28] = c.SnpOrig;
  PutProb(p + 29, c.CellProb);
  p[33] = c.SnpAreaRatio;
  p[34] = c.SnpOverlap;
}

void EncodeCell41(const RCell4& c, std::uint8_t* p) {
  for (std::size_t i = 0; i < kCellBytes4; ++i) p[i] = 0;
  EncodeCommon(c, p);
  p[28] = c.SnpOrig;
  p[29] = c.CtgMutation;
  PutProb(p + 30, c.CellProb);
  p[34] = c.SnpAreaRatio;
  p[35] = c.SnpOverlap;
}

RCell5 CellFromV3(const RCellV3& c) { return CommonTo5(c); }

RCell5 CellFrom4(const RCell4& c) {
  RCell5 r = CommonTo5(c);
  r.SnpOrig = c.SnpOrig;
  // A nonzero SnpOrig can only be reported as a difference; an indel written through EncodeCell4
  // does not come back as one.
  r.CtgMutation = c.SnpOrig != 0 ? mtDifference : mtNone;
  r.CellProb = c.CellProb;
  r.SnpAreaRatio = c.SnpAreaRatio;
  r.SnpOverlap = c.SnpOverlap;
  return r;
}

RCell5 CellFrom41(const RCell4& c) {
  RCell5 r = CellFrom4(c);
  // Replaces the value CellFrom4 derived with the one the record stored.
  r.CtgMutation = static_cast<TCtgMutation>(c.CtgMutation);
  return r;
}

RCell4 CellTo41(const RCell5& c) {
  RCell4 r;
  // Base, EdtOrig and SnpOrig shrink from 16 to 8 bits, keeping the low byte: 0x0141 becomes 0x41.
  // Values up to 255 survive the round trip.
  r.Base = static_cast<std::uint8_t>(c.Base);
  r.QV = c.QV;
  r.MismStatus = c.MismStatus;
  r.Trimmed = c.Trimmed;
  r.OrigBase = static_cast<std::uint8_t>(c.EdtOrig);
  r.EditPtr = c.EditPtr;
  r.Bookmark = c.Bookmark;
  r.Vector = c.Vector;
  r.ColorB = c.ColorB;
  r.ColorT = c.ColorT;
  r.Ptr2Smpl = c.Ptr2Smpl;
  r.SnpOrig = static_cast<std::uint8_t>(c.SnpOrig);
  r.CtgMutation = c.CtgMutation;
  r.CellProb = c.CellProb;
  r.SnpAreaRatio = c.SnpAreaRatio;
  r.SnpOverlap = c.SnpOverlap;
  return r;
}

namespace {
template <class Record, class Encode>
std::string EncodeRecords(std::span<const Record> records, std::size_t recordBytes, Encode encode) {
  // Sized in full up front, so p stays valid throughout; record k, counted from 0, starts at k *
  // recordBytes. An encoder must not write more than recordBytes, and an empty span gives an empty
  // string.
  std::string out(records.size() * recordBytes, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  for (const Record& r : records) {
    encode(r, p);
    p += recordBytes;
  }
  return out;
}
}  // namespace

std::string EncodeCells5(std::span<const RCell5> cells) { return EncodeRecords(cells, kCellBytes5, EncodeCell5); }

std::string EncodeTrace(std::span<const RSample> trace) { return EncodeRecords(trace, kSampleBytes, EncodeSample); }
