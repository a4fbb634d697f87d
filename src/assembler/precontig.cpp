#include "assembler/precontig.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "assembler/alignment_engine.h"
#include "assembler/merge_support.h"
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

// The text with every run of kSeedWord or more letters that merely repeats one or two
// letters (AAAA..., TATA...) blotted out: such a run occurs wherever its like does, on
// either strand, so its words tell neither where a read lies nor on which strand.
std::string BlotRepeatRuns(std::string s) {
  std::size_t from = 0;
  for (std::size_t i = 2; i <= s.size(); ++i) {
    if (i < s.size() && s[i] == s[i - 2]) continue;
    // s[from .. i-1] repeats with a period of one or two letters
    if (i - from >= static_cast<std::size_t>(kSeedWord)) std::fill(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(i), '#');
    from = i - 1;
  }
  return s;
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
  FSupport = GoodBaseQVs(Sample, false);
}

bool TPrecObj::AddVyre(TVyreObj& Sample, bool ReverseIt) {
  const std::string S = Upper(ReverseIt ? Sample.GoodBasesRC() : Sample.GoodBases());
  const std::string P = Upper(Bases);
  if (FSupport.size() != P.size()) FSupport.assign(P.size(), 0);
  RPrecAlignment a{P, S};
  FWords.Update(P);
  if (!LocalAlign(a.AP, a.AS, a.StartP, a.StartS, a.EndP, a.EndS, Scores, &FWords,
                  &FMemos[ReverseIt ? 1 : 0][&Sample]))
    return false;
  if (Merge(Sample, ReverseIt, P, S, a)) return true;
  // The best local alignment may join look-alike stretches (in AT-rich DNA any two stretches
  // align with a score that grows with their length); the sample may still overlap where
  // its words put it.
  RPrecAlignment there{P, S};
  return AlignAtWords(P, S, a, there) && Merge(Sample, ReverseIt, P, S, there);
}

// The diagonal (pre-contig position minus sample position) on which most of the sample's
// words of the index's length lie, words of one or two repeated letters left out, and the
// local alignment of the sample with the stretch of the pre-contig around it. False when no
// diagonal holds a seed word's worth of hits, or when that diagonal is the refused one's.
bool TPrecObj::AlignAtWords(const std::string& P, const std::string& S, const RPrecAlignment& refused,
                            RPrecAlignment& out) {
  std::vector<TTextWordIndex::RHit> hits;
  if (!FWords.Hits(BlotRepeatRuns(S), 64 * S.size(), hits)) return false;
  std::unordered_map<int, int> count;
  for (const auto& h : hits) ++count[h.Diagonal];
  int best = 0, diagonal = 0;
  for (const auto& [d, n] : count)
    if (n > best || (n == best && d < diagonal)) best = n, diagonal = d;
  constexpr int kMargin = 48;  // room for the indels of a read
  if (best < std::max(1, AsmblParam.WordSize - kSeedWord + 1) ||
      std::abs(diagonal - (refused.StartP - refused.StartS)) <= kMargin)
    return false;
  const int lenP = static_cast<int>(P.size()), lenS = static_cast<int>(S.size());
  const int from = std::max(1, diagonal + 1 - kMargin), to = std::min(lenP, diagonal + lenS + kMargin);
  if (to < from) return false;
  out.AP = Part(P, from, to);
  if (!LocalAlign(out.AP, out.AS, out.StartP, out.StartS, out.EndP, out.EndS, Scores)) return false;
  out.StartP += from - 1;
  out.EndP += from - 1;
  return true;
}

// Judges the flanked overlap of an alignment as the merge rules do and, when it passes both
// the identity and the confident columns, merges it.
bool TPrecObj::Merge(TVyreObj& Sample, bool ReverseIt, const std::string& P, const std::string& S,
                     const RPrecAlignment& a) {
  const int startP = a.StartP, startS = a.StartS, endP = a.EndP, endS = a.EndS;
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
  const std::string EP = flankP + a.AP + rflankP, ES = flankS + a.AS + rflankS;
  const std::int64_t L = static_cast<std::int64_t>(EP.size());
  if (L == 0) return false;  // nothing overlaps: no identity to speak of
  std::string merged(EP.size(), ' ');
  std::int64_t marks = 0;
  for (size_t i = 0; i < EP.size(); ++i) {
    merged[i] = MergeBase(EP[i], ES[i]);
    marks += merged[i] == '$' || merged[i] == '_';
  }
  const float identity = static_cast<float>((L - marks) * 100) / static_cast<float>(L);
  if (!(identity >= static_cast<float>(AsmblParam.IdentProc) && L >= AsmblParam.MinOverlap))
    return false;
  if (SharesOnlyRepeatWords(a.AP, a.AS, AsmblParam.WordSize)) return false;
  const std::vector<std::uint8_t> qS = GoodBaseQVs(Sample, ReverseIt);
  const int flanks = static_cast<int>(flankP.size() + rflankP.size());
  const std::vector<std::uint8_t> colP =
      ColumnQVs(FSupport, startP - static_cast<int>(flankP.size()), EP, endP - startP + 1 + flanks);
  const std::vector<std::uint8_t> colS =
      ColumnQVs(qS, startS - static_cast<int>(flankS.size()), ES, endS - startS + 1 + flanks);
  if (Contradicts(CountConfident(EP, ES, colP, colS, QvThreshold))) return false;

  std::vector<std::uint8_t> support;
  support.reserve(static_cast<std::size_t>(prefixLen + lenP + lenS));
  const std::vector<std::uint8_t>& prefixQ = prefixFromS ? qS : FSupport;
  support.insert(support.end(), prefixQ.begin(), prefixQ.begin() + prefixLen);
  for (std::size_t i = 0; i < merged.size(); ++i)
    support.push_back(IsBaseLetter(merged[i]) ? std::max(colP[i], colS[i]) : std::uint8_t{0});
  if (suffixFrom > 0) {
    const std::vector<std::uint8_t>& suffixQ = suffixFromS ? qS : FSupport;
    support.insert(support.end(), suffixQ.begin() + (suffixFrom - 1), suffixQ.end());
  }
  const std::string prefix = prefixFromS ? Part(S, 1, prefixLen) : Part(P, 1, prefixLen);
  const std::string suffix =
      suffixFrom == 0 ? std::string() : suffixFromS ? Part(S, suffixFrom, lenS) : Part(P, suffixFrom, lenP);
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
// words (or a source with too many hits) take a pass over the pre-contig. Runs of one or two
// repeated letters are blotted out of the source first: they read alike on both strands.
// When seed words occur on both strands, the strand with more of the source's words wins.
int TPrecObj::Strand(const std::string& Source, int WordSize) {
  if (WordSize < 1 || Source.size() <= static_cast<std::size_t>(WordSize)) return 0;
  const std::string s = BlotRepeatRuns(Upper(Source));
  if (WordSize < kSeedWord) return FStrands.Find(Bases, s, WordSize);
  IndexWords();
  const std::size_t cap = 64 * s.size();
  std::vector<TTextWordIndex::RHit> hits;
  if (!FWords.Hits(s, cap, hits)) return FStrands.Find(Bases, s, WordSize);
  const std::size_t forward = hits.size();
  const bool onForward = HoldsSeedWord(std::move(hits), s.size(), WordSize);
  if (!FWords.Hits(BlotRepeatRuns(ReverseComplement(Upper(Source))), cap, hits))
    return FStrands.Find(Bases, s, WordSize);
  const std::size_t reverse = hits.size();
  const bool onReverse = HoldsSeedWord(std::move(hits), s.size(), WordSize);
  if (onForward && onReverse) return forward >= reverse ? 1 : -1;
  return onForward ? 1 : onReverse ? -1 : 0;
}
