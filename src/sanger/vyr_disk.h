// The settings record of the older sample file versions: 978 packed bytes after the
// header, holding the sample's flags, trimming settings, counts and display colours.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sanger/eng_settings.h"

inline constexpr std::size_t kVyrDiskBytes = 978;

struct RVyrDisk {
  std::uint8_t ParentObject = 0;  // TBioFileType ordinal
  std::string ParentVersion;      // short text[32]
  std::int32_t OrigLength = 0;
  bool Reversed = false, IsReference = false, IsPart = false;
  std::uint32_t BasesNr = 0;
  REngTrim EngTrim1, EngTrim2;
  std::uint32_t NoOfSamples = 0;
  bool QVExist = false;
  std::int32_t GoodQVStart = 0;
  std::int32_t GoodQVEnd = 0;  // the last good base
  char ContigClass = 0;
  bool Assembled = false, VeciniDepleated = false;
  std::int32_t AsmOffset = 0;
  bool IsContig = false;
  double DateAdd = 0, DateModify = 0;
  bool OBSOLETE = false, Disabled = false, IsAssembled = false, Checked = false;
  std::int32_t MetaData = 0;
  bool VectorsShow = false;
  std::uint32_t VectorsColor = 0;
  bool Legacy = false, ShowLowQvBases = false, RainbowBkg = false, ShowMismatches = false;
  std::uint32_t RainbowTextClr = 0;
  std::uint32_t BaseColorC = 0, BaseColorG = 0, BaseColorA = 0, BaseColorT = 0, BaseColorN = 0,
                BaseColorGap = 0;
  std::uint32_t ColorEErrorB = 0, ColorESolvedB = 0, ColorSelectedB = 0, ColorBookmarkB = 0,
                ColorBookmarkT = 0, ColorBkg = 0, FontColor = 0;
  bool bTag1 = false, bTag2 = false, bTag3 = false;
  std::int32_t iTag[7] = {0, 0, 0, 0, 0, 0, 0};
  std::string sTag1, sTag2, sTag3;  // short text[255]
};

// p holds kVyrDiskBytes bytes.
RVyrDisk DecodeVyrDisk(const std::uint8_t* p);
std::string EncodeVyrDisk(const RVyrDisk& d);

// A short text[N]: a length byte, then N bytes, those beyond the length zero. A stored
// length above N is read as N.
std::string DecodeShortText(const std::uint8_t* p, std::size_t n);
void EncodeShortText(std::string_view text, std::size_t n, std::uint8_t* p);
