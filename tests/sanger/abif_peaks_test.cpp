// Repairs of peak positions.
#include "sanger/abif_peaks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "kestro/ram_log.h"

namespace {

// Feeds faulty peak positions to RepairPeakPositions and FixEqualNeighbours and checks both the
// repaired positions and the log. Sides are built with an unused slot 0, so base n has its
// position at index n, and the helpers strip that slot again before comparing. A table pins exact
// results and messages, a slow but simple version of the equal-neighbour rule serves as the
// reference for random input, and the remaining tests ask for speed and for positions that stay
// between 1 and the number of samples.
TSide Side(const std::vector<std::uint16_t>& positions, std::string letters = "") {
  TSide s;
  if (letters.empty()) letters.assign(positions.size(), 'A');
  s.BaseArray = letters;
  s.NrOfBases = static_cast<std::uint32_t>(letters.size());
  s.NrOfPtrs = static_cast<std::uint32_t>(positions.size());
  s.Ptr2Smpl = {0};
  s.Ptr2Smpl.insert(s.Ptr2Smpl.end(), positions.begin(), positions.end());
  return s;
}

std::vector<std::uint16_t> Positions(const TSide& s) { return {s.Ptr2Smpl.begin() + 1, s.Ptr2Smpl.end()}; }

// Strips the level prefix from each raw log line, so the expected lines hold the message text
// alone.
std::vector<std::string> Texts(const TRamLog& log) {
  std::vector<std::string> out;
  for (const std::string& l : log.Lines()) out.push_back(RawLineText(l));
  return out;
}

// The rule as first written: for each base, the following bases that share its position
// move one past it; the whole pass repeats until nothing moves.
std::vector<std::uint16_t> EqualNeighboursByPasses(std::vector<std::uint16_t> p, std::uint32_t maxPos) {
  bool changed = true;
  // Within a pass the work runs left to right: 100, 100, 100 becomes 100, 101, 101 at the first
  // base and 100, 101, 102 at the second. The pass that then moves nothing ends the loop.
  while (changed) {
    changed = false;
    // A position of 0 never starts or joins a run, so neighbouring zeros stay as they are.
    for (size_t i = 0; i + 1 < p.size(); ++i)
      for (size_t k = i + 1; k < p.size() && p[k] == p[i] && p[k] != 0; ++k) {
        const auto moved = static_cast<std::uint16_t>(std::min<std::uint32_t>(p[i] + 1u, maxPos));
        // At the cap the new value equals the old one. With 5, 5 and maxPos 5 nothing changes, and
        // counting that as a move would repeat the passes forever.
        if (p[k] != moved) changed = true;
        p[k] = moved;
      }
  }
  return p;
}

}  // namespace

TEST(AbifPeaks, Repairs) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> in;
    // Empty gives every position the letter A. Giving fewer letters than positions sets up the
    // mismatch case, where the surplus position is dropped.
    std::string letters;
    std::uint32_t samples;
    // The repair depends on where the fault lies. Between 20 and 40 a wild 999 becomes the
    // midpoint 30, but after a last good 30 it becomes 36. A falling pair near the start pulls the
    // earlier base down (20, 15 becomes 14, 15), while further on the earlier base is set from the
    // one before it (50, 60, 55 becomes 50, 62, 55).
    std::vector<std::uint16_t> out;
    // The texts are compared in full and in order, so changing the wording of a message or the
    // sequence of the repairs fails here. An empty list demands silence.
    std::vector<std::string> lines;
  } cases[] = {
      {"good", {10, 20, 30, 40}, "", 100, {10, 20, 30, 40}, {}},
      {"equal run", {90, 100, 100, 100, 120}, "", 200, {90, 100, 101, 102, 120},
       {"Invalid pointer to sample: 101. Fixed.", "Invalid pointer to sample: 102. Fixed.",
        "Bases pointing to the same sample found. Fixed."}},
      {"zero", {0, 10, 20, 30}, "GACT", 100, {1, 10, 20, 30},
       {"Warning in x.ab1 file! The base G on position 1 points to sample 0"}},
      {"out of range inside", {10, 20, 999, 40, 50}, "", 100, {10, 20, 30, 40, 50},
       {"The base 3 points to sample 999 which is out of range. Current number of samples 100. Fixed."}},
      {"out of range last", {10, 20, 30, 999}, "", 100, {10, 20, 30, 36},
       {"The base 4 points to sample 999 which is out of range. Current number of samples 100. Fixed."}},
      {"first spacing", {5, 60, 70, 80}, "", 100, {48, 60, 70, 80}, {"Invalid sample spaceation. Fixed._"}},
      // The first position would go below sample 1: it stops at 1.
      {"first spacing clamped", {50, 8, 20, 30}, "", 100, {1, 8, 20, 30}, {"Invalid sample spaceation. Fixed._"}},
      {"order at start", {10, 20, 15, 30, 40, 50}, "", 100, {10, 14, 15, 30, 40, 50},
       {"Invalid pointer position at the begining of the chromatogram (base no:2). Fixed.",
        "Invalid pointers position. Fixed."}},
      {"order later", {10, 20, 30, 40, 50, 60, 55, 70}, "", 100, {10, 20, 30, 40, 50, 62, 55, 70},
       {"Invalid pointers position. Fixed."}},
      {"order later pushed to the end", {10, 20, 30, 40, 50, 99, 55, 70}, "", 100,
       {10, 20, 30, 40, 50, 62, 55, 70}, {"Invalid pointers position. Fixed."}},
      {"last not above", {10, 20, 30, 30}, "ACGT", 100, {10, 20, 30, 31},
       {"Invalid pointer to sample: 31. Fixed.", "Bases pointing to the same sample found. Fixed."}},
      {"last below", {10, 20, 30, 40, 50, 45}, "ACGTAC", 60, {10, 20, 30, 40, 52, 60},
       {"Invalid pointers position. Fixed."}},
      {"last equal after reordering", {10, 20, 30, 40, 60, 52}, "ACGTAC", 100, {10, 20, 30, 40, 52, 64},
       {"Invalid pointers position. Fixed.",
        "Last base (6/C) was pointing to sample 52 instead of 64. Fixed."}},
      {"last at the end of the trace", {10, 20, 30, 40, 100, 100}, "ACGTAC", 100, {10, 20, 30, 40, 100, 100},
       {"Last base (6/C) was pointing to sample 100 instead of 100. Fixed."}},
      {"more positions than bases", {10, 20, 30, 40}, "ACG", 100, {10, 20, 30},
       {"No of bases (3) <> No of pointers  (4) !"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRamLog log;
    log.SetVerbosity(lvVerbose);
    // s2 stays empty; since the log must match exactly, an empty side may not add a line of its
    // own.
    TSide s1 = Side(c.in, c.letters), s2;
    RepairPeakPositions(s1, s2, c.samples, "x.ab1", log);
    EXPECT_EQ(Positions(s1), c.out);
    EXPECT_EQ(Texts(log), c.lines);
    EXPECT_EQ(s1.NrOfPtrs, s1.NrOfBases);
  }
}

TEST(AbifPeaks, EqualNeighboursInOnePassMatchesRepeatedPasses) {
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    // A limit of 3 to 32 with up to 40 positions makes equal runs, and runs that hit the limit,
    // frequent.
    const std::uint32_t maxPos = 3 + rng() % 30;
    std::vector<std::uint16_t> p(1 + rng() % 40);
    for (auto& v : p) v = static_cast<std::uint16_t>(1 + rng() % maxPos);
    TSide s = Side(p);
    TRamLog log;
    log.SetVerbosity(lvVerbose);
    const bool changed = FixEqualNeighbours(s, maxPos, log);
    const auto expected = EqualNeighboursByPasses(p, maxPos);
    ASSERT_EQ(Positions(s), expected) << "round " << round;
    ASSERT_EQ(changed, expected != p);
    int moved = 0;
    // A base counts once however far it moves: in 7, 7, 7 the last base goes to 9 in two steps of
    // the slow version but must give one log line.
    for (size_t i = 0; i < p.size(); ++i) moved += p[i] != expected[i];
    ASSERT_EQ(log.Count(), moved);  // one line per moved base
  }
}

TEST(AbifPeaks, LongEqualRunIsLinear) {
  TSide s = Side(std::vector<std::uint16_t>(60000, 7));
  TRamLog log;
  // The limit is the largest 16-bit value and the run ends at 60006, so it never interferes.
  // Moving the bases one step at a time would take about 1.8 billion moves.
  EXPECT_TRUE(FixEqualNeighbours(s, 65535, log));
  EXPECT_EQ(s.Ptr2Smpl[60000], 7 + 59999);
}

TEST(AbifPeaks, RepairedPositionsStayInsideTheTrace) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    const std::uint32_t samples = 6 + rng() % 200;
    std::vector<std::uint16_t> p(1 + rng() % 30);
    // About half the values lie from 0 to samples, the rest anywhere in 16 bits, so zeros,
    // disorder and positions past the end mix within one side.
    for (auto& v : p) v = static_cast<std::uint16_t>(rng() % 2 ? rng() % (samples + 1) : rng());
    TSide s1 = Side(p), s2 = Side(p);
    TRamLog log;
    RepairPeakPositions(s1, s2, samples, "x.ab1", log);
    for (const TSide* s : {&s1, &s2})
      for (size_t i = 1; i < s->Ptr2Smpl.size(); ++i) {
        // Only the bounds are asked for. With as few as 6 samples and up to 30 bases, distinct
        // positions may not even exist.
        ASSERT_GE(s->Ptr2Smpl[i], 1) << round;
        ASSERT_LE(s->Ptr2Smpl[i], samples) << round;
      }
  }
}

// A side that rises inside the trace but for one position, wherever it lies (the check of
// the order runs eight positions a step), is repaired: logged, and inside afterwards.
TEST(AbifPeaks, OneFaultAnywhereInALongSideIsRepaired) {
  const std::uint32_t samples = 1000;
  // 41 positions make 40 neighbouring pairs, five full steps of eight, so the fault visits every
  // place within a step as well as both ends of the side.
  for (std::uint16_t k = 1; k <= 41; ++k)
    for (const char* fault : {"equal", "falling", "past the trace", "zero"}) {
      SCOPED_TRACE(std::string(fault) + " at " + std::to_string(k));
      std::vector<std::uint16_t> p;
      for (std::uint16_t i = 1; i <= 41; ++i) p.push_back(static_cast<std::uint16_t>(10 * i));
      std::uint16_t& v = p[k - 1u];
      // The first base has no predecessor to equal, so it gets 0 instead. For the falling fault,
      // base 3 goes from 30 to 15, below base 2 at 20; base 1 would become -5, which wraps to
      // 65531 and so lies past the trace.
      if (!std::strcmp(fault, "equal")) v = k > 1 ? p[k - 2u] : 0;
      else if (!std::strcmp(fault, "falling")) v = static_cast<std::uint16_t>(v - 15);
      else if (!std::strcmp(fault, "past the trace")) v = samples + 1;
      else v = 0;
      TSide s1 = Side(p), s2;
      TRamLog log;
      log.SetVerbosity(lvVerbose);
      RepairPeakPositions(s1, s2, samples, "x.ab1", log);
      EXPECT_GT(log.Count(), 0);
      const std::vector<std::uint16_t> out = Positions(s1);
      for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_GE(out[i], 1) << i;
        ASSERT_LE(out[i], samples) << i;
      }
    }
}
