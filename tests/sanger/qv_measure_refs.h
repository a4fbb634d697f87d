// Checks shared by the QV agreement tests: float results equal bit for bit, and the
// per-sample measures of one base equal the per-base routines.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "sanger/qv_measures.h"
#include "sanger/trace_view.h"

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline void ExpectMeasuresOfBase(const TQvData& d, const TTraceView& v, const RWorkTraces& w,
                                 const TUncalledHeights& u, int average, int i) {
  EXPECT_TRUE(SameBits(d[i].PeakSp, PeakSpacingMeasure(v, i)));
  EXPECT_TRUE(SameBits(d[i].UnCaR7, UnCaRMeasure(v, u, i, 3)));
  EXPECT_TRUE(SameBits(d[i].UnCaR3, UnCaRMeasure(v, u, i, 1)));
  EXPECT_TRUE(SameBits(d[i].PeakHeight, PeakHeightMeasure(v, i, average)));
  EXPECT_TRUE(SameBits(d[i].Background, BackgroundMeasure(v, w, i)));
  EXPECT_TRUE(SameBits(d[i].Amplitude, AmplitudeMeasure(v, w, i)));
}
