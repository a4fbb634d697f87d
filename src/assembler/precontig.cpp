#include "assembler/precontig.h"

#include <algorithm>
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
}

bool TPrecObj::AddVyre(TVyreObj& Sample, bool ReverseIt) {
  const std::string S = Upper(ReverseIt ? Sample.GoodBasesRC() : Sample.GoodBases());
  const std::string P = Upper(Bases);
  std::string AP = P, AS = S;
  int startP = 0, startS = 0, endP = 0, endS = 0;
  FWords.Update(P);
  if (!LocalAlign(AP, AS, startP, startS, endP, endS, Scores, &FWords, &FMemos[ReverseIt ? 1 : 0][&Sample]))
    return false;

  std::string prefix, flankP, flankS, rflankP, rflankS, suffix;
  if (startP > 1 && startS == 1) {
    prefix = Part(P, 1, startP - 1);
  } else if (startP == 1 && startS > 1) {
    prefix = Part(S, 1, startS - 1);
  } else if (startP > 1 && startS > 1) {
    if (startP > startS) {
      prefix = Part(P, 1, startP - startS);
      flankP = Part(P, startP - startS + 1, startP - 1);
      flankS = Part(S, 1, startS - 1);
    } else {
      prefix = Part(S, 1, startS - startP);
      flankP = Part(P, 1, startP - 1);
      flankS = Part(S, startS - startP + 1, startS - 1);
    }
  }
  const int lenP = static_cast<int>(P.size()), lenS = static_cast<int>(S.size());
  const int tailP = lenP - endP, tailS = lenS - endS;
  if (tailP > 0 && tailS == 0) {
    suffix = Part(P, endP + 1, lenP);
  } else if (tailP == 0 && tailS > 0) {
    suffix = Part(S, endS + 1, lenS);
  } else if (tailP > 0 && tailS > 0) {
    if (tailS < tailP) {
      rflankP = Part(P, endP + 1, endP + tailS);
      rflankS = Part(S, endS + 1, lenS);
      suffix = Part(P, endP + tailS + 1, lenP);
    } else {
      rflankP = Part(P, endP + 1, lenP);
      rflankS = Part(S, endS + 1, endS + tailP);
      suffix = Part(S, endS + tailP + 1, lenS);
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
  if (!(identity >= static_cast<float>(AsmblParam.IdentProc) && L >= AsmblParam.MinOverlap))
    return false;
  Bases = prefix + merged + suffix;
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
