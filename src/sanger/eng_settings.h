// Settings records of the trimming and double-peak engines, with their defaults.
#pragma once
#include <cstdint>

struct REngTrim {
  std::int32_t GoodBasesNr = 60;  // percent of good bases a window must hold
  std::int32_t WindLength = 16;   // window length in bases
  std::int32_t GoodQVTresh = 20;  // lowest QV of a good base
};

struct REngSNP {
  std::int32_t ScanDistance = 50;  // percent of the distance to the neighbouring peak
  std::int32_t AreaRatio = 50;     // percent of the called peak's area
  std::int32_t OverlapArea = 70;   // percent of the second peak's area
};

inline void InitEngTrim(REngTrim& e) { e = REngTrim{}; }
inline void InitEngSNP(REngSNP& e) { e = REngSNP{}; }
