// In-memory records of the SCF version-3 trace file: the 128-byte header and one base.
#pragma once
#include <cstdint>
#include <vector>

inline constexpr std::uint32_t kScfHeaderSize = 128;
inline constexpr std::uint32_t kScfBaseRecordSize = 12;  // bytes per base in the base block
inline constexpr int kScfSpareWords = 18;

// The file header, every number in host byte order (big-endian in the file).
struct RHeaderSCF {
  char MagicNumber[4];
  std::uint32_t NoOfSamples;
  std::uint32_t SamplesOffset;
  std::uint32_t NoOfBases;
  std::uint32_t ClipLeft;
  std::uint32_t ClipRight;
  std::uint32_t BasesOffset;
  std::uint32_t CommentsSize;
  std::uint32_t CommentsOffset;
  char Version[4];  // four ASCII characters such as "3.00"
  std::uint32_t SampleSize;
  std::uint32_t Code_set;
  std::uint32_t PrivateSize;
  std::uint32_t PrivateOffset;
  std::uint32_t Spare[kScfSpareWords];
};

struct TBase_v30 {
  std::uint32_t Ptr2Smpl;  // 0-based trace position of the base's peak
  std::uint8_t prob_A;
  std::uint8_t prob_C;
  std::uint8_t prob_G;
  std::uint8_t prob_T;
  char Base;
  std::uint8_t Spare[3];
};
static_assert(sizeof(TBase_v30) == 12);

using TWordTrace = std::vector<std::uint16_t>;  // one channel, indexed from 0
using TBaseArray = std::vector<TBase_v30>;      // bases from 1; element 0 is never filled
