#include "assembler/precontig.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assembler/alignment_engine.h"
#include "sanger/dna_utils.h"
#include "sanger/letters.h"

namespace {
bool IsIupac(char c) {
  switch (UpCaseAscii(c)) {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'K': case 'M':
    case 'N': case 'R': case 'S': case 'T': case 'V': case 'W': case 'Y': return true;
    default: return false;
  }
}
bool IsGapMark(char c) { return c == '-' || c == '_'; }

std::string Upper(std::string s) {
  for (char& c : s) c = UpCaseAscii(c);
  return s;
}

// Whether the hits of a text's words of kSeedWord letters hold a word of K >= kSeedWord
// letters starting at 0 .. len - K - 1: K - kSeedWord + 1 hits in a row on one diagonal.
bool HoldsSeedWord(std::vector<TTextWordIndex::RHit> hits, std::size_t len, int K) {
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
    return x.Diagonal != y.Diagonal ? x.Diagonal < y.Diagonal : x.Start < y.Start;
  });
  const std::int64_t lastSeed = static_cast<std::int64_t>(len) - K - 1;
  for (std::size_t i = 0; i < hits.size();) {
    std::size_t j = i;
    while (j + 1 < hits.size() && hits[j + 1].Diagonal == hits[i].Diagonal && hits[j + 1].Start == hits[j].Start + 1) ++j;
    if (hits[j].Start - hits[i].Start >= K - kSeedWord && hits[i].Start <= lastSeed) return true;
    i = j + 1;
  }
  return false;
}

// s[from..to], 1-based and inclusive; empty when to < from.
std::string Part(const std::string& s, int from, int to) {
  return to < from ? std::string() : s.substr(from - 1, to - from + 1);
}
bool IsBaseLetter(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }

// The QVs of the sample's good bases, reversed with them; 0 for a sample without QVs.
std::vector<std::uint8_t> GoodQVs(TVyreObj& sample, bool reverse) {
  const std::size_t n = sample.GoodBases().size();
  std::vector<std::uint8_t> q(n, 0);
  if (!sample.QVExist()) return q;
  const int first = sample.GoodQVStart();
  for (std::size_t k = 0; k < n; ++k)
    q[k] = static_cast<std::uint8_t>(std::clamp(sample.getQV(first + static_cast<int>(k)), 0, 255));
  if (reverse) std::reverse(q.begin(), q.end());
  return q;
}

// The QV behind each column of one side of an overlap: the side's letters from the 1-based
// position first on, one per column that is not a gap, and 0 at its gaps. All 0 when the
// columns do not hold the expected number of letters (a text with gaps of its own).
std::vector<std::uint8_t> ColumnQVs(const std::vector<std::uint8_t>& q, int first, const std::string& columns,
                                    int letters) {
  std::vector<std::uint8_t> out(columns.size(), 0);
  if (static_cast<int>(columns.size() - std::count(columns.begin(), columns.end(), '-')) != letters || first < 1 ||
      static_cast<std::size_t>(first - 1 + letters) > q.size())
    return out;
  std::size_t at = static_cast<std::size_t>(first - 1);
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] != '-') out[i] = q[at++];
  return out;
}

struct RConfidentColumns {
  std::int64_t Compared = 0;     // columns where both sides call a base with confidence
  std::int64_t Disagreeing = 0;  // of those, the columns whose bases differ
};

// Two reads of one place differ where both call a base with confidence only by rare errors;
// an overlap that does so in more than kMaxContradictPercent of such columns joins
// sequences from different places (copies of a repeat, low-complexity stretches that look
// alike on both strands), however identical its columns are on the whole.
constexpr std::int64_t kMaxContradictPercent = 3;

bool Contradicts(const RConfidentColumns& c) { return c.Disagreeing * 100 > kMaxContradictPercent * c.Compared; }

// The QV of a gap column on the side whose column text holds the gap: the lower QV of the
// letters on either side of the gap run (0 at an end).
std::uint8_t GapQV(const std::string& columns, const std::vector<std::uint8_t>& q, std::size_t i) {
  std::size_t before = i, after = i;
  while (before > 0 && columns[before - 1] == '-') --before;
  while (after < columns.size() && columns[after] == '-') ++after;
  if (before == 0 || after == columns.size()) return 0;
  return std::min(q[before - 1], q[after]);
}

RConfidentColumns CountConfident(const std::string& EP, const std::string& ES, const std::vector<std::uint8_t>& qP,
                                 const std::vector<std::uint8_t>& qS, int threshold) {
  RConfidentColumns c;
  for (std::size_t i = 0; i < EP.size(); ++i) {
    const bool gapP = EP[i] == '-', gapS = ES[i] == '-';
    if ((!gapP && !IsBaseLetter(EP[i])) || (!gapS && !IsBaseLetter(ES[i])) || (gapP && gapS)) continue;
    const int p = gapP ? GapQV(EP, qP, i) : qP[i], s = gapS ? GapQV(ES, qS, i) : qS[i];
    if (p < threshold || s < threshold) continue;
    ++c.Compared;
    c.Disagreeing += EP[i] != ES[i];
  }
  return c;
}
}  // namespace

char MergeBase(char X, char Y) {
  if (X == Y || UpCaseAscii(X) == UpCaseAscii(Y)) return X;
  const bool xBase = X == '$' || IsIupac(X), yBase = Y == '$' || IsIupac(Y);
  if (xBase && yBase) return '$';
  if ((IsIupac(X) && IsGapMark(Y)) || (IsIupac(Y) && IsGapMark(X))) return '_';
  if (IsGapMark(X) && IsGapMark(Y)) return '_';
  if ((X == '$' && Y == '_') || (X == '_' && Y == '$')) return '_';
  return 'N';
}

void TPrecObj::Define(TVyreObj& Sample) {
  ParentName = Sample.ScreenName();
  Sample.Assembled = true;
  Bases = Upper(Sample.GoodBases());
  FSupport = GoodQVs(Sample, false);
}

bool TPrecObj::AddVyre(TVyreObj& Sample, bool ReverseIt) {
  const std::string S = Upper(ReverseIt ? Sample.GoodBasesRC() : Sample.GoodBases());
  const std::string P = Upper(Bases);
  if (FSupport.size() != P.size()) FSupport.assign(P.size(), 0);
  std::string AP = P, AS = S;
  int startP = 0, startS = 0, endP = 0, endS = 0;
  FWords.Update(P);
  if (!LocalAlign(AP, AS, startP, startS, endP, endS, Scores, &FWords, &FMemos[ReverseIt ? 1 : 0][&Sample]))
    return false;

  // The prefix and suffix come from P or from S, from these 1-based positions on.
  std::string flankP, flankS, rflankP, rflankS;
  bool prefixFromS = false, suffixFromS = false;
  int prefixLen = 0, suffixFrom = 0;
  if (startP > 1 && startS == 1) {
    prefixLen = startP - 1;
  } else if (startP == 1 && startS > 1) {
    prefixFromS = true;
    prefixLen = startS - 1;
  } else if (startP > 1 && startS > 1) {
    if (startP > startS) {
      prefixLen = startP - startS;
      flankP = Part(P, startP - startS + 1, startP - 1);
      flankS = Part(S, 1, startS - 1);
    } else {
      prefixFromS = true;
      prefixLen = startS - startP;
      flankP = Part(P, 1, startP - 1);
      flankS = Part(S, startS - startP + 1, startS - 1);
    }
  }
  const int lenP = static_cast<int>(P.size()), lenS = static_cast<int>(S.size());
  const int tailP = lenP - endP, tailS = lenS - endS;
  if (tailP > 0 && tailS == 0) {
    suffixFrom = endP + 1;
  } else if (tailP == 0 && tailS > 0) {
    suffixFromS = true;
    suffixFrom = endS + 1;
  } else if (tailP > 0 && tailS > 0) {
    if (tailS < tailP) {
      rflankP = Part(P, endP + 1, endP + tailS);
      rflankS = Part(S, endS + 1, lenS);
      suffixFrom = endP + tailS + 1;
    } else {
      rflankP = Part(P, endP + 1, lenP);
      rflankS = Part(S, endS + 1, endS + tailP);
      suffixFromS = true;
      suffixFrom = endS + tailP + 1;
    }
  }
  const std::string EP = flankP + AP + rflankP, ES = flankS + AS + rflankS;
  const std::int64_t L = static_cast<std::int64_t>(EP.size());
  if (L == 0) return false;  // nothing overlaps: no identity to speak of
  std::string merged(EP.size(), ' ');
  std::int64_t marks = 0;
  for (size_t i = 0; i < EP.size(); ++i) {
    merged[i] = MergeBase(EP[i], ES[i]);
    marks += merged[i] == '$' || merged[i] == '_';
  }
  const float identity = static_cast<float>((L - marks) * 100) / static_cast<float>(L);
  const std::vector<std::uint8_t> qS = GoodQVs(Sample, ReverseIt);
  const std::vector<std::uint8_t> colP = ColumnQVs(FSupport, startP - static_cast<int>(flankP.size()), EP,
                                                   endP - startP + 1 + static_cast<int>(flankP.size() + rflankP.size()));
  const std::vector<std::uint8_t> colS = ColumnQVs(qS, startS - static_cast<int>(flankS.size()), ES,
                                                   endS - startS + 1 + static_cast<int>(flankS.size() + rflankS.size()));
  const RConfidentColumns conf = CountConfident(EP, ES, colP, colS, QvThreshold);
  if (!(identity >= static_cast<float>(AsmblParam.IdentProc) && L >= AsmblParam.MinOverlap))
    return false;
  if (Contradicts(conf)) return false;
  std::vector<std::uint8_t> support;
  support.reserve(static_cast<std::size_t>(prefixLen) + merged.size() + static_cast<std::size_t>(lenP + lenS));
  const std::vector<std::uint8_t>& prefixQ = prefixFromS ? qS : FSupport;
  support.insert(support.end(), prefixQ.begin(), prefixQ.begin() + prefixLen);
  for (std::size_t i = 0; i < merged.size(); ++i)
    support.push_back(IsBaseLetter(merged[i]) ? std::max(colP[i], colS[i]) : std::uint8_t{0});
  if (suffixFrom > 0) {
    const std::vector<std::uint8_t>& suffixQ = suffixFromS ? qS : FSupport;
    support.insert(support.end(), suffixQ.begin() + (suffixFrom - 1), suffixQ.end());
  }
  const std::string prefix = prefixFromS ? Part(S, 1, prefixLen) : Part(P, 1, prefixLen);
  const std::string suffix = suffixFrom == 0 ? std::string() : suffixFromS ? Part(S, suffixFrom, lenS) : Part(P, suffixFrom, lenP);
  Bases = prefix + merged + suffix;
  FSupport = std::move(support);
  if (ReverseIt) Sample.Reverse();
  Sample.Assembled = true;
  return true;
}

bool TPrecObj::FindOffset(TVyreObj& Sample) {
  std::string Q = Upper(Sample.GoodBases());
  const int r = SubStringAlign(Bases, Q, &FWords);
  if (r < 0) return false;
  Sample.ReinsertGoodBases(Q);
  Sample.AsmOffset = r - Sample.GoodQVStart() + 1;
  return true;
}

void TPrecObj::IndexWords() { FWords.Update(Upper(Bases)); }

// A word of WordSize >= kSeedWord letters occurs where WordSize - kSeedWord + 1 words of the
// index's length follow each other on one diagonal, so the index answers; shorter seed
// words (or a source with too many hits) take a pass over the pre-contig.
int TPrecObj::Strand(const std::string& Source, int WordSize) {
  if (WordSize < 1 || Source.size() <= static_cast<std::size_t>(WordSize)) return 0;
  if (WordSize < kSeedWord) return FStrands.Find(Bases, Source, WordSize);
  IndexWords();
  const std::string s = Upper(Source);
  const std::size_t cap = 64 * s.size();
  std::vector<TTextWordIndex::RHit> hits;
  if (!FWords.Hits(s, cap, hits)) return FStrands.Find(Bases, Source, WordSize);
  if (HoldsSeedWord(std::move(hits), s.size(), WordSize)) return 1;
  if (!FWords.Hits(ReverseComplement(s), cap, hits)) return FStrands.Find(Bases, Source, WordSize);
  return HoldsSeedWord(std::move(hits), s.size(), WordSize) ? -1 : 0;
}
