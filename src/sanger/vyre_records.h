// Byte layouts of the records the own sample file stores: the current cell (40 bytes),
// the trace position (12 bytes) and the three older cell layouts with their conversion
// to the current cell. Every record is decoded field by field, so any byte pattern gives
// a valid value (Booleans are "non-zero is true") and padding is ignored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sanger/cell.h"

inline constexpr std::size_t kCellBytes5 = 40;
inline constexpr std::size_t kCellBytesV3 = 28;  // version 3.00.21
inline constexpr std::size_t kCellBytes4 = 36;   // versions 4.00.00 and 4.00.01
inline constexpr std::size_t kSampleBytes = 12;

// Older cells: 8-bit characters, the current cell's meanings.
struct RCellV3 {
  std::uint8_t Base = 0, QV = 0, MismStatus = 0;
  bool Trimmed = false;
  std::uint8_t OrigBase = 0;
  std::int32_t EditPtr = 0;
  bool Bookmark = false, Vector = false;
  std::uint32_t ColorB = 0, ColorT = 0;
  std::int32_t Ptr2Smpl = 0;
};
struct RCell4 : RCellV3 {  // OrigBase holds EdtOrig here
  std::uint8_t SnpOrig = 0;
  std::uint8_t CtgMutation = 0;  // stored by 4.00.01 only
  RBaseProb CellProb;
  std::uint8_t SnpAreaRatio = 0, SnpOverlap = 0;
};

RCell5 DecodeCell5(const std::uint8_t* p);
void EncodeCell5(const RCell5& c, std::uint8_t* p);
RSample DecodeSample(const std::uint8_t* p);
void EncodeSample(const RSample& s, std::uint8_t* p);

RCellV3 DecodeCellV3(const std::uint8_t* p);
RCell4 DecodeCell4(const std::uint8_t* p);   // 4.00.00
RCell4 DecodeCell41(const std::uint8_t* p);  // 4.00.01
void EncodeCellV3(const RCellV3& c, std::uint8_t* p);
void EncodeCell4(const RCell4& c, std::uint8_t* p);
void EncodeCell41(const RCell4& c, std::uint8_t* p);

// Conversions to the current cell: 8-bit letters become 16-bit codes of the same value.
RCell5 CellFromV3(const RCellV3& c);
// A 4.00.00 cell with a double-peak letter becomes a contig difference.
RCell5 CellFrom4(const RCell4& c);
RCell5 CellFrom41(const RCell4& c);
// The current cell in the 4.00.01 layout: letters keep their low byte.
RCell4 CellTo41(const RCell5& c);

// Whole arrays as stored (element 0 included).
std::string EncodeCells5(std::span<const RCell5> cells);
std::string EncodeTrace(std::span<const RSample> trace);
