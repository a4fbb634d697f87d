/*
 * Finds the best-scoring local alignment of two texts by dynamic programming. LocalAlign checks
 * the input and the memory needed, Fill computes a score and a direction for each cell, and the
 * directions are then followed back from the best cell to a score of 0. Rows stand for seq2 and
 * columns for seq1; row 0 and column 0 are the empty prefixes and stay 0. The inputs are
 * overwritten only as the last step, so a failure leaves them unchanged.
 */
#include "sanger/local_align.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "kestro/assertion.h"
#include "kestro/ram_log.h"

RLocalAlignSettings LocalAlignSettings;

namespace {
constexpr char kDiag = '\\';
constexpr char kLeft = '-';  // a letter of seq1 against a gap
constexpr char kUp = '|';    // a letter of seq2 against a gap

bool Alignable(const std::string& s) { return !s.empty() && s.find(' ') == std::string::npos; }

// Checks that hold for every caller in the viewer; the console runs without them and
// gets the failure result instead.
bool Check(bool ok, const char* message = "Assertion failure") {
  KAssert(ok, message);
  return ok;
}

void ReportNoMemory(TRamLog* log, std::uint64_t bytes) {
  if (!log) return;
  log->AddError("Local AlignThere is not sufficient memory to complete this alignment!  Memory required: " +
                std::to_string(bytes / 1024) + " KBytes. Details: " + LocalAlignSettings.HelpAddress);
}

// The floor at 0 makes the alignment local, since a bad stretch restarts the score instead of
// lowering what follows. Scores too large for 32 bits stay at the maximum.
std::int32_t Floored(std::int64_t v) {
  return v < 1 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

struct TMatrices {
  std::size_t Width;  // columns 0..len1
  std::vector<std::int32_t> Score;
  std::vector<char> Dir;
  std::size_t At(std::size_t row, std::size_t col) const { return row * Width + col; }
};

// Fills both matrices row by row; returns the last cell, in that order, scoring at least
// as much as every cell before it.
void Fill(const std::string& s1, const std::string& s2, const REngScor& sc, TMatrices& m, std::size_t& bestRow,
          std::size_t& bestCol) {
  std::int32_t best = 0;
  bestRow = bestCol = 0;
  for (std::size_t r = 1; r <= s2.size(); ++r) {
    for (std::size_t c = 1; c <= s1.size(); ++c) {
      const std::int64_t diag =
          std::int64_t{m.Score[m.At(r - 1, c - 1)]} + (s1[c - 1] == s2[r - 1] ? sc.Match : sc.NonMatch);
      const std::int64_t up = std::int64_t{m.Score[m.At(r - 1, c)]} + sc.GapOpen;
      const std::int64_t left = std::int64_t{m.Score[m.At(r, c - 1)]} + sc.GapOpen;
      std::int64_t v;
      char d;
      // On equal scores up wins over diagonal, and both win over left. Changing a comparison
      // changes which of several equally good alignments is returned.
      if (diag > up) {
        if (diag >= left) v = diag, d = kDiag;
        else v = left, d = kLeft;
      } else if (up >= left) {
        v = up, d = kUp;
      } else {
        v = left, d = kLeft;
      }
      const std::size_t at = m.At(r, c);
      m.Score[at] = Floored(v);
      m.Dir[at] = d;
      // When no score rises above 0 this ends on the last cell. The walk back then takes no step:
      // both texts come out empty and each Start is one past its End.
      if (m.Score[at] >= best) best = m.Score[at], bestRow = r, bestCol = c;
    }
  }
}
}  // namespace

std::uint64_t LocalAlignBytes(std::uint64_t len1, std::uint64_t len2) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t cells = 0, bytes = 0;
  // A length of kMax is caught first, because adding 1 would wrap it to 0. Two lengths of 999 need
  // 1,000,000 cells and 5,000,000 bytes.
  if (len1 == kMax || len2 == kMax || __builtin_mul_overflow(len1 + 1, len2 + 1, &cells) ||
      __builtin_mul_overflow(cells, std::uint64_t{5}, &bytes))
    return kMax;
  return bytes;
}

bool LocalAlign(std::string& seq1, std::string& seq2, const REngScor& scores, RLocalAlignSpan& span,
                TRamLog* log) {
  span = {};
  if (!Check(Alignable(seq1) && Alignable(seq2))) return false;
  const std::uint64_t bytes = LocalAlignBytes(seq1.size(), seq2.size());
  // A saturated size is refused even if the limit itself is set to the largest value.
  if (bytes > LocalAlignSettings.MaxMatrixBytes || bytes == std::numeric_limits<std::uint64_t>::max()) {
    ReportNoMemory(log, bytes);
    return false;
  }
  TMatrices m{seq1.size() + 1, {}, {}};
  try {
    const std::size_t cells = (seq1.size() + 1) * (seq2.size() + 1);
    m.Score.assign(cells, 0);
    m.Dir.assign(cells, 0);
  } catch (const std::bad_alloc&) {
    ReportNoMemory(log, bytes);
    return false;
  } catch (const std::length_error&) {
    ReportNoMemory(log, bytes);
    return false;
  }
  std::size_t r, c;
  Fill(seq1, seq2, scores, m, r, c);
  span.End1 = static_cast<int>(c);
  span.End2 = static_cast<int>(r);
  span.Score = m.Score[m.At(r, c)];

  std::string out1, out2;
  while (r >= 1 && c >= 1 && m.Score[m.At(r, c)] != 0) {
    switch (m.Dir[m.At(r, c)]) {
      // Column c belongs to letter c - 1, so the index is lowered before the letter is read.
      case kDiag: out1 += seq1[--c]; out2 += seq2[--r]; break;
      case kLeft: out1 += seq1[--c]; out2 += '-'; break;
      case kUp: out1 += '-'; out2 += seq2[--r]; break;
      default:
        if (log) log->AddError("Direction is unknown!");
        Check(false, "Direction is unknown!");
        return false;
    }
  }
  // The walk stops one cell before the first aligned letter, hence the 1 added.
  span.Start1 = static_cast<int>(c) + 1;
  span.Start2 = static_cast<int>(r) + 1;
  if (!Check(out1.size() == out2.size(), "A. Internal check failure. Please report this error.")) return false;
  // The texts were collected from end to start and are turned round here.
  seq1.assign(out1.rbegin(), out1.rend());
  seq2.assign(out2.rbegin(), out2.rend());
  return true;
}
