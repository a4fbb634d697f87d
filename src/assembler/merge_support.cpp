#include "assembler/merge_support.h"

#include <algorithm>

namespace {

// Simulated and real reads alike call well under 1 % of their confident bases wrong; copies
// of a repeat and look-alike low-complexity stretches differ in 5 % or more.
constexpr std::int64_t kMaxContradictPercent = 3;

// The lower QV of the letters on either side of the gap run holding column i; 0 at an end.
std::uint8_t GapQV(const std::string& columns, const std::vector<std::uint8_t>& q, std::size_t i) {
  std::size_t before = i, after = i;
  while (before > 0 && columns[before - 1] == '-') --before;
  while (after < columns.size() && columns[after] == '-') ++after;
  if (before == 0 || after == columns.size()) return 0;
  return std::min(q[before - 1], q[after]);
}
}  // namespace

std::vector<std::uint8_t> GoodBaseQVs(TVyreObj& sample, bool reverse) {
  const std::size_t n = sample.GoodBases().size();
  std::vector<std::uint8_t> q(n, 0);
  if (!sample.QVExist()) return q;
  const int first = sample.GoodQVStart();
  for (std::size_t k = 0; k < n; ++k)
    q[k] = static_cast<std::uint8_t>(std::clamp(sample.getQV(first + static_cast<int>(k)), 0, 255));
  if (reverse) std::reverse(q.begin(), q.end());
  return q;
}

std::vector<std::uint8_t> ColumnQVs(const std::vector<std::uint8_t>& QVs, int First, const std::string& Columns,
                                    int Letters) {
  std::vector<std::uint8_t> out(Columns.size(), 0);
  const auto gaps = std::count(Columns.begin(), Columns.end(), '-');
  if (static_cast<std::int64_t>(Columns.size()) - gaps != Letters || First < 1 ||
      static_cast<std::int64_t>(First) - 1 + Letters > static_cast<std::int64_t>(QVs.size()))
    return out;
  std::size_t at = static_cast<std::size_t>(First - 1);
  for (std::size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i] != '-') out[i] = QVs[at++];
  return out;
}

RConfidentColumns CountConfident(const std::string& P, const std::string& S, const std::vector<std::uint8_t>& QP,
                                 const std::vector<std::uint8_t>& QS, int Threshold) {
  RConfidentColumns c;
  for (std::size_t i = 0; i < P.size() && i < S.size(); ++i) {
    const bool gapP = P[i] == '-', gapS = S[i] == '-';
    if ((!gapP && !IsBaseLetter(P[i])) || (!gapS && !IsBaseLetter(S[i])) || (gapP && gapS)) continue;
    const int p = gapP ? GapQV(P, QP, i) : QP[i], s = gapS ? GapQV(S, QS, i) : QS[i];
    if (p < Threshold || s < Threshold) continue;
    ++c.Compared;
    c.Disagreeing += P[i] != S[i];
  }
  return c;
}

bool Contradicts(const RConfidentColumns& c) { return c.Disagreeing * 100 > kMaxContradictPercent * c.Compared; }

bool SharesOnlyRepeatWords(const std::string& P, const std::string& S, int WordSize) {
  const std::size_t k = static_cast<std::size_t>(std::max(WordSize, 3));
  const std::size_t n = std::min(P.size(), S.size());
  // run: agreeing columns in a row up to i; sinceBreak: columns since the last one of the
  // run whose letter differs from the one two columns back (k when there is none)
  std::size_t run = 0, sinceBreak = k;
  bool shared = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (P[i] != S[i] || !IsBaseLetter(P[i])) {
      run = 0;
      sinceBreak = k;
      continue;
    }
    ++run;
    sinceBreak = run >= 3 && P[i] != P[i - 2] ? 0 : sinceBreak + 1;
    if (run < k) continue;
    // the word of k columns ending here holds that column and the two before it
    if (sinceBreak + 3 <= k) return false;
    shared = true;
  }
  return shared;
}
