#include "sanger/abif_peaks.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kestro/ram_log.h"

namespace {

using Pos = std::vector<std::uint16_t>;

struct TRepair {
  std::uint32_t NoOfSamples;
  std::uint32_t MaxPos;  // highest position a repair may produce
  const std::string& ShortName;
  TRamLog& Log;

  std::uint16_t Clamp(std::int64_t v) const {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 1, MaxPos));
  }
};

std::string Num(std::int64_t v) { return std::to_string(v); }

char Letter(const TSide& s, std::uint32_t i) {
  return i >= 1 && i <= s.BaseArray.size() ? s.BaseArray[i - 1] : '?';
}

// Afterwards the side has as many bases as positions.
void CountCheck(TSide& s, TRamLog& log) {
  if (s.NrOfBases == s.NrOfPtrs) return;
  const std::string counts =
      "No of bases (" + Num(s.NrOfBases) + ") <> No of pointers  (" + Num(s.NrOfPtrs) + ") !";
  if (s.NrOfBases < s.NrOfPtrs) {
    log.AddVerb(counts);
    s.NrOfPtrs = s.NrOfBases;
    s.Ptr2Smpl.resize(s.NrOfPtrs + 1);
  } else if (s.NrOfPtrs < s.NrOfBases) {
    log.AddVerb("!" + counts + " (Side)");
    log.AddVerb("Bases " + Num(s.NrOfPtrs + 1) + " to " + Num(s.NrOfBases) +
                " have no pointer to sample and were dropped.");
    s.NrOfBases = s.NrOfPtrs;
    s.BaseArray.resize(s.NrOfBases);
  }
}

// Every position within 1..noOfSamples and rising strictly: then only the first spacing
// can need a repair (its repair keeps the order). No early exit: a sound side is read to
// its end anyway, eight positions a step.
bool InOrder(const TSide& s, std::uint32_t noOfSamples) {
  const std::uint16_t* p = s.Ptr2Smpl.data();
  const std::uint32_t n = s.NrOfPtrs;
  if (n == 0) return true;
  const auto top = static_cast<std::uint16_t>(std::min<std::uint32_t>(noOfSamples, 65535));
  if (p[1] == 0 || p[1] > top) return false;
  std::uint32_t i = 2;
#if defined(__SSE2__)
  // p[i] > p[i - 1] is a nonzero saturated difference, p[i] > top another.
  const __m128i zero = _mm_setzero_si128(), limit = _mm_set1_epi16(static_cast<short>(top));
  __m128i notRising = zero, over = zero;
  for (; i + 8 <= n + 1; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
    notRising = _mm_or_si128(notRising, _mm_cmpeq_epi16(_mm_subs_epu16(v, before), zero));
    over = _mm_or_si128(over, _mm_subs_epu16(v, limit));
  }
  if (_mm_movemask_epi8(_mm_or_si128(notRising, _mm_xor_si128(_mm_cmpeq_epi16(over, zero), _mm_set1_epi8(-1)))))
    return false;
#endif
  for (; i <= n; ++i)
    if (p[i] <= p[i - 1] || p[i] > top) return false;
  return true;
}

void FixZeros(TSide& s, const TRepair& r) {
  for (std::uint32_t i = 1; i <= s.NrOfPtrs; ++i) {
    if (s.Ptr2Smpl[i] != 0) continue;
    r.Log.AddVerb("Warning in " + r.ShortName + " file! The base " + std::string(1, Letter(s, i)) +
                  " on position " + Num(i) + " points to sample 0");
    s.Ptr2Smpl[i] = 1;
  }
}

void FixOutOfRange(TSide& s, const TRepair& r) {
  Pos& p = s.Ptr2Smpl;
  const std::uint32_t n = s.NrOfPtrs;
  for (std::uint32_t j = 1; j <= n; ++j) {
    if (p[j] <= r.NoOfSamples) continue;
    r.Log.AddVerb("The base " + Num(j) + " points to sample " + Num(p[j]) +
                  " which is out of range. Current number of samples " + Num(r.NoOfSamples) +
                  ". Fixed.");
    const std::int64_t d = (j > 1 && j < n) ? std::abs(std::int64_t{p[j + 1]} - p[j - 1]) : 12;
    p[j] = r.Clamp(std::int64_t{p[j - 1]} + d / 2);
  }
}

void FixFirstSpacing(TSide& s, const TRepair& r) {
  if (s.NrOfPtrs < 2) return;
  Pos& p = s.Ptr2Smpl;
  if (p[2] - p[1] > 36 || p[2] < p[1]) {
    p[1] = r.Clamp(std::int64_t{p[2]} - 12);
    r.Log.AddVerb("Invalid sample spaceation. Fixed._");
  }
}

void FixOrder(TSide& s, const TRepair& r) {
  Pos& p = s.Ptr2Smpl;
  const std::uint32_t n = s.NrOfPtrs;
  bool changed = false;
  for (std::uint32_t i = std::min<std::uint32_t>(4, n ? n - 1 : 0); i >= 1; --i) {
    if (p[i + 1] >= p[i]) continue;
    p[i] = r.Clamp(std::int64_t{p[i + 1]} - 1);
    r.Log.AddVerb("Invalid pointer position at the begining of the chromatogram (base no:" +
                  Num(i) + "). Fixed.");
    changed = true;
  }
  for (std::uint32_t j = 1; j + 1 <= n; ++j) {
    if (p[j + 1] >= p[j]) continue;
    p[j] = r.Clamp(std::int64_t{p[j - 1]} + 12);
    changed = true;
  }
  if (n >= 2 && p[n] < p[n - 1]) {
    p[n] = r.Clamp(std::int64_t{p[n - 1]} + 12);
    changed = true;
  }
  if (changed) r.Log.AddVerb("Invalid pointers position. Fixed.");
}

void FixLast(TSide& s, const TRepair& r) {
  const std::uint32_t n = s.NrOfPtrs;
  if (n < 2) return;
  Pos& p = s.Ptr2Smpl;
  if (p[n] > p[n - 1]) return;
  const std::uint16_t old = p[n];
  p[n] = r.Clamp(std::int64_t{p[n - 1]} + 12);
  r.Log.AddVerb("Last base (" + Num(n) + "/" + std::string(1, Letter(s, n)) +
                ") was pointing to sample " + Num(old) + " instead of " + Num(p[n]) + ". Fixed.");
}

}  // namespace

// A base joins the run of the base before it when its stored position equals that base's
// (already moved) position; every member of a run sits one sample after the member before,
// up to maxPos. The members' stored values are only read when they join, so one pass
// with a moving run end suffices.
bool FixEqualNeighbours(TSide& s, std::uint32_t maxPos, TRamLog& log) {
  Pos& p = s.Ptr2Smpl;
  const std::uint32_t n = std::min<std::uint32_t>(s.NrOfBases, s.NrOfPtrs);
  bool changed = false;
  std::uint32_t runEnd = 2;  // bases before it (and after the current one) are in the run
  for (std::uint32_t i = 1; i < n; ++i) {
    runEnd = std::max(runEnd, i + 1);
    while (runEnd <= n && p[runEnd] == p[i]) ++runEnd;
    if (i + 1 >= runEnd) continue;
    const auto moved = static_cast<std::uint16_t>(std::min<std::uint32_t>(p[i] + 1u, maxPos));
    if (p[i + 1] == moved) continue;
    p[i + 1] = moved;
    log.AddVerb("Invalid pointer to sample: " + Num(moved) + ". Fixed.");
    changed = true;
  }
  return changed;
}

void RepairPeakPositions(TSide& side1, TSide& side2, std::uint32_t noOfSamples,
                         const std::string& shortFileName, TRamLog& log) {
  const TRepair r{noOfSamples, std::min<std::uint32_t>(std::max<std::uint32_t>(noOfSamples, 1), 65535),
                  shortFileName, log};
  TSide* sides[2] = {&side1, &side2};
  auto each = [&](auto&& step) {
    for (TSide* s : sides)
      if (s->NrOfPtrs > 0) step(*s);
  };
  each([&](TSide& s) { CountCheck(s, log); });
  // The usual file needs none of the repairs but the first spacing's; each side found so
  // here skips them (they would change and log nothing).
  const bool inOrder[2] = {side1.NrOfPtrs > 0 && InOrder(side1, noOfSamples),
                           side2.NrOfPtrs > 0 && InOrder(side2, noOfSamples)};
  auto unordered = [&](auto&& step) {
    for (int k = 0; k < 2; ++k)
      if (sides[k]->NrOfPtrs > 0 && !inOrder[k]) step(*sides[k]);
  };
  unordered([&](TSide& s) { FixZeros(s, r); });
  unordered([&](TSide& s) { FixOutOfRange(s, r); });
  bool same = false;
  unordered([&](TSide& s) { same = FixEqualNeighbours(s, r.MaxPos, log) || same; });
  if (same) log.AddVerb("Bases pointing to the same sample found. Fixed.");
  each([&](TSide& s) { FixFirstSpacing(s, r); });
  unordered([&](TSide& s) { FixOrder(s, r); });
  unordered([&](TSide& s) { FixLast(s, r); });
}
