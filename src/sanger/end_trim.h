// The good-quality range by the window rule of the trimming settings: the first and
// the last window of WindLength + 1 bases holding at least GoodBasesNr percent of
// bases with QV >= GoodQVTresh.
#pragma once
#include <span>

#include "sanger/cell.h"
#include "sanger/eng_settings.h"

struct RGoodRange {
  int Start = 0, End = 0;
  bool operator==(const RGoodRange&) const = default;
};

// cells: n + 1 elements, element 0 unused. Without QVs (or a threshold of 1 or less)
// the whole sample is good; without any passing window only the last two bases are.
RGoodRange TrimRange(std::span<const RCell5> cells, const REngTrim& e, bool qvExist);
