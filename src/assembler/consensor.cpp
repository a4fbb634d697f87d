/*
 * Turns the stored cells of one alignment column into one contig cell. Consens resets the result,
 * has CountColumn tally the letters into Compacted, and passes the column to DecideAssembly or
 * DecideMutation according to Mode. Both pick a rule from the tallies and from small queries over
 * InputStorage, so the tallies must belong to the cells now stored. Assembly mode lets summed
 * weights settle a disagreement, while the mutation modes look the outcome up in kMutRules.
 */
#include "assembler/alignment_mode.h"
#include "assembler/consensor.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "kestro/message_boxes.h"
#include "sanger/letters.h"

namespace {
// N is left to the caller: CountColumn and SameAmbiguity treat it as an ambiguity, while
// SetAmbiguityQV leaves its QV alone.
bool IsAmbiguity(char c, bool withN) {
  switch (UpCaseAscii(c)) {
    case 'B': case 'D': case 'H': case 'K': case 'M': case 'R':
    case 'S': case 'V': case 'W': case 'Y': return true;
    case 'N': return withN;
    default: return false;
  }
}

char BaseOf(const RCell5& c) { return CellLetter(c); }

// Where a mutation mode takes its base from.
enum TSource : std::uint8_t { srGap, srDot, srN, srFirstNonGap, srGoodIUPAC, srSingleOrBest };
// Mism and Mut are raw numbers that DecideMutation casts to TMismStat and TCtgMutation, so they
// must stay in step with those enums.
struct ROutcome {
  TSource Src;
  std::uint8_t Mism, Mut;
};
// One rule of the mutation modes: its outcome in mode 1, mode 2, modes 3 and 4, mode 5.
struct RMutRule {
  const char* Case;
  ROutcome Out[4];
};
constexpr ROutcome kGapU{srGap, 1, 0}, kDot{srDot, 0, 0}, kIupacDiff{srGoodIUPAC, 0, 1},
    kBestU{srSingleOrBest, 1, 0}, kFirstIndel{srFirstNonGap, 0, 2}, kBestIndel{srSingleOrBest, 0, 2},
    kFirst{srFirstNonGap, 0, 0}, kFirstDiff{srFirstNonGap, 0, 1}, kNU{srN, 1, 0};
// In the order they are tried; the conditions are in DecideMutation.
constexpr RMutRule kMutRules[] = {
    {"GI1", {kGapU, kGapU, kDot, kFirstDiff}},
    {"GI2", {kGapU, {srFirstNonGap, 1, 0}, kDot, kFirstDiff}},
    {"GI3", {kGapU, kNU, kDot, kIupacDiff}},
    {"G2", {kFirstIndel, {srFirstNonGap, 1, 0}, kFirstIndel, kFirstIndel}},
    {"G1", {kIupacDiff, kBestU, kIupacDiff, kIupacDiff}},
    {"G5", {kGapU, kGapU, kDot, kDot}},
    {"G4", {kIupacDiff, kBestU, kIupacDiff, kIupacDiff}},
    {"G3", {kBestIndel, kBestU, kBestIndel, kBestIndel}},
    {"NI1", {{srFirstNonGap, 1, 0}, kFirstDiff, kDot, kFirstDiff}},
    {"NI2", {kNU, kNU, kDot, kIupacDiff}},
    {"NM0", {kFirst, kFirst, kDot, kDot}},
    {"NM1", {kFirst, kFirst, kDot, kDot}},
    {"NM2", {kIupacDiff, kBestU, kIupacDiff, kIupacDiff}},
    {"NM5", {kBestU, kBestU, kDot, kDot}},
    {"NM3", {kIupacDiff, kBestU, kIupacDiff, kIupacDiff}},
    {"NM4", {kBestU, kBestU, kDot, kDot}},
};
}  // namespace

int GapWeight(int LeftQV, int RightQV) {
  // With no left base the right one decides, and max turns a second -1 into 0: (-1, 30) gives 30,
  // (-1, -1) gives 0, and (40, 12) gives 12 further down.
  if (LeftQV < 0) return std::max(RightQV, 0);
  if (RightQV < 0) return LeftQV;
  return std::min(LeftQV, RightQV);
}

// Cells and weights are paired by index, so they are emptied together. Mode and QvThreshold stay,
// which lets one object serve column after column.
void TConsensor::Clear() {
  InputStorage.clear();
  InputWeights.clear();
  Compacted = TBigBucket{};
}

void TConsensor::CountColumn() {
  Compacted = TBigBucket{};
  for (const RCell5& cell : InputStorage) {
    const char c = UpCaseAscii(BaseOf(cell));
    int k;
    switch (c) {
      case 'A': k = bbA; break;
      case 'C': k = bbC; break;
      case 'G': k = bbG; break;
      case 'T': k = bbT; break;
      case '-': k = bbGap; break;
      default:
        if (!IsAmbiguity(c, true)) throw std::runtime_error("Invalid consensor input base.");
        // All ambiguity letters share this counter, so R and Y together count as one kind of base;
        // SameAmbiguity is what tells them apart.
        k = bbAmbiguity;
    }
    BucketBump(Compacted.Count[k]);
  }
}

// Counts kinds, not cells: A, A, G gives 2. Gaps are left out, and the loop needs the counters
// from bbA to bbAmbiguity to be consecutive.
int TConsensor::TotalDifBases() const {
  int n = 0;
  for (int k = bbA; k <= bbAmbiguity; ++k) n += Has(k);
  return n;
}

int TConsensor::TotalDifBasesG() const { return TotalDifBases() + Has(bbGap); }

// The last kind present wins, so a column of A and G gives 'G'. An ambiguity gives '+', and a
// column without bases gives '?'.
char TConsensor::GlobalBase() const {
  static constexpr char kLetter[5] = {'A', 'C', 'G', 'T', '+'};
  char result = '?';
  for (int k = bbA; k <= bbAmbiguity; ++k)
    if (Has(k)) result = kLetter[k];
  return result;
}

bool TConsensor::HasBase() const { return Has(bbA) || Has(bbC) || Has(bbG) || Has(bbT); }

int TConsensor::NonGapCount() const {
  int n = 0;
  for (const RCell5& c : InputStorage) n += BaseOf(c) != '-';
  return n;
}

// Gaps count here but not in LowQVBaseCount, so the two need not add up to the number of cells:
// with a threshold of 25, a gap of QV 10 is in neither.
int TConsensor::GoodQVCount() const {
  int n = 0;
  for (const RCell5& c : InputStorage) n += c.QV >= QvThreshold;
  return n;
}

int TConsensor::LowQVBaseCount() const {
  int n = 0;
  for (const RCell5& c : InputStorage) n += BaseOf(c) != '-' && c.QV < QvThreshold;
  return n;
}

// Letters are compared without folding case, and a column with no ambiguity at all gives true.
bool TConsensor::SameAmbiguity() const {
  char first = 0;
  for (const RCell5& c : InputStorage) {
    if (!IsAmbiguity(BaseOf(c), true)) continue;
    if (first == 0) first = BaseOf(c);
    else if (BaseOf(c) != first) return false;
  }
  return true;
}

bool TConsensor::GoodQVMixed() const {
  TBaseBucket bucket{};
  for (const RCell5& c : InputStorage)
    if (c.QV >= QvThreshold) BucketFill(bucket, BaseOf(c));
  return BucketKinds(bucket) > 1;
}

char TConsensor::FirstNonGap() const {
  for (const RCell5& c : InputStorage)
    if (BaseOf(c) != '-') return BaseOf(c);
  return '?';
}

// The strict comparison keeps the first of equal QVs: 30, 40, 40 gives index 1, and all zeros give
// 0. Callers index InputStorage with the result, so the column must not be empty.
int TConsensor::BestQVIndex() const {
  int best = 0, index = 0;
  for (size_t i = 0; i < InputStorage.size(); ++i)
    if (InputStorage[i].QV > best) {
      best = InputStorage[i].QV;
      index = static_cast<int>(i);
    }
  return index;
}

char TConsensor::BestQVBaseOrGap() const {
  const RCell5& c = InputStorage[BestQVIndex()];
  return c.QV < QvThreshold ? '-' : BaseOf(c);
}

bool TConsensor::EqualQVs() const {
  for (const RCell5& c : InputStorage)
    if (c.QV != InputStorage.front().QV) return false;
  return true;
}

// Equal QVs single out no cell, so the tallies decide then; otherwise the cell with the highest QV
// does, even when it is a gap.
char TConsensor::SingleOrBest() const {
  if (InputStorage.size() == 1) return BaseOf(InputStorage.front());
  if (EqualQVs()) return BigBucketConsensus(Compacted);
  return BaseOf(InputStorage[BestQVIndex()]);
}

// Weak cells have no say: with a threshold of 25, A at 30, G at 40 and T at 10 put only A and G
// into the bucket.
char TConsensor::GoodQVIUPAC() const {
  TBaseBucket bucket{};
  for (const RCell5& c : InputStorage)
    if (BaseOf(c) != '-' && c.QV >= QvThreshold) BucketFill(bucket, UpCaseAscii(BaseOf(c)));
  return BucketIUPAC(bucket);
}

// The letter (either case counts alike) whose cells weigh most in total, as the first of
// its cells holds it; Tie when two letters share the largest total.
char TConsensor::HeaviestOr(char Tie) const {
  // Totals can outvote the best single cell: A at 30 and A at 20 make 50 and beat one G at 45.
  std::array<long long, 128> total{};
  for (size_t i = 0; i < InputStorage.size(); ++i) {
    // A cell stored without a weight (straight into InputStorage) weighs its QV.
    const int weight = i < InputWeights.size() ? InputWeights[i] : InputStorage[i].QV;
    total[static_cast<unsigned char>(UpCaseAscii(BaseOf(InputStorage[i]))) & 0x7F] += weight;
  }
  long long best = -1;
  int bestLetter = 0, leaders = 0;
  for (int k = 0; k < 128; ++k) {
    // Letters without weight do not compete, so a column whose weights are all 0 has no leader and
    // returns Tie.
    if (total[k] == 0) continue;
    if (total[k] > best) {
      best = total[k];
      bestLetter = k;
      leaders = 1;
    } else if (total[k] == best) {
      ++leaders;
    }
  }
  if (leaders != 1) return Tie;
  for (const RCell5& c : InputStorage)
    if ((UpCaseAscii(BaseOf(c)) & 0x7F) == bestLetter) return BaseOf(c);
  return Tie;
}

// Rewrites the stored cells themselves, so later queries by QV see the new value; InputWeights is
// not touched.
void TConsensor::SetAmbiguityQV(std::uint8_t QV) {
  for (RCell5& c : InputStorage)
    if (IsAmbiguity(BaseOf(c), false)) c.QV = QV;
}

void TConsensor::Consens(RCell5& Result) {
  Result = RCell5{};
  Result.Base = '?';
  if (InputStorage.empty()) {
    Result.Base = '.';
    return;
  }
  CountColumn();
  if (Mode == alAssembly) {
    DecideAssembly(Result);
  } else if (Mode <= alMutDiff5) {
    DecideMutation(Result);
  } else {
    ShowError("Not implemented");
    return;
  }
  // A column of gaps ends as '-' whatever letter the rule gave. In mutation mode 1, for example,
  // rule G2 asks for the first non-gap and gets '?'. The two status fields keep the rule's values.
  if (Has(bbGap) && NonGapCount() == 0) Result.Base = '-';
}

void TConsensor::DecideAssembly(RCell5& Result) {
  const bool G = Has(bbGap), I = Has(bbAmbiguity), B = HasBase();
  auto set = [&](const char* code, char base, std::uint8_t mism) {
    ResultCase = code;
    Result.Base = LetterCode(base);
    Result.MismStatus = static_cast<TMismStat>(mism);
    Result.CtgMutation = mtNone;
  };
  // Where the cells disagree, the letter or gap of the largest total weight wins; the
  // rule of the row decides only a tie.
  if (G) {
    if (I && !B) return set(SameAmbiguity() ? "GI1" : "GI3", HeaviestOr(BestQVBaseOrGap()), 1);
    // With a gap present, fewer than two kinds means nothing but gaps, so this is no mismatch.
    if (TotalDifBasesG() < 2) return set("G2", BestQVBaseOrGap(), 0);
    // The two gap rules differ in a tie: A and a gap of weight 20 each give '-' when no QV is
    // good, while G1 asks SingleOrBest.
    if (GoodQVCount() == 0) return set("G5", HeaviestOr('-'), 1);
    return set("G1", HeaviestOr(SingleOrBest()), 1);
  }
  if (I && B) return set("NIB", HeaviestOr(SingleOrBest()), 1);
  if (I) return SameAmbiguity() ? set("NI1", FirstNonGap(), 1) : set("NI2", HeaviestOr(SingleOrBest()), 1);
  if (NonGapCount() == 1) return set("NM0", FirstNonGap(), 0);
  // Several cells that agree on one letter, in either case; the first one supplies the letter as
  // it is stored.
  if (TotalDifBases() < 2) return set("NM1", FirstNonGap(), 0);
  set("NM2", HeaviestOr(SingleOrBest()), 1);
}

void TConsensor::DecideMutation(RCell5& Result) {
  const bool G = Has(bbGap), I = Has(bbAmbiguity), B = HasBase();
  // Must come before the rules are tried, because many of them count by QV. With the default
  // threshold of 25, the value 1 makes an ambiguity weak and 99 makes it good. A column of
  // ambiguities alone keeps its QVs.
  if ((G && I) || (!G && I && B)) SetAmbiguityQV(Mode == alMutDiff5 ? 99 : 1);
  const bool ambOnly = I && !B;
  // The first rule whose condition holds; conditions are evaluated only as far as needed.
  auto holds = [&](int rule) {
    // The numbers are row indexes of kMutRules, so a row added or moved there needs the same
    // change here. Later cases lean on earlier ones: case 7 takes every remaining column with a
    // gap, so cases 8 and up see none.
    switch (rule) {
      case 0: return G && ambOnly && Compacted.Count[bbAmbiguity] == 1;
      case 1: return G && ambOnly && SameAmbiguity();
      case 2: return G && ambOnly;
      case 3: return G && TotalDifBases() < 2;
      case 4: return G && LowQVBaseCount() == 0;
      case 5: return G && GoodQVCount() == 0;
      case 6: return G && GoodQVMixed();
      case 7: return G;
      case 8: return ambOnly && SameAmbiguity();
      case 9: return ambOnly;
      case 10: return NonGapCount() == 1;
      case 11: return TotalDifBases() < 2;
      case 12: return LowQVBaseCount() == 0 && GoodQVCount() > 1;
      case 13: return LowQVBaseCount() > 1 && GoodQVCount() == 0;
      case 14: return LowQVBaseCount() > 0 && GoodQVMixed();
      default: return LowQVBaseCount() > 0;
    }
  };
  constexpr int kRules = static_cast<int>(std::size(kMutRules));
  int rule = 0;
  while (rule < kRules && !holds(rule)) ++rule;
  // A guard: without gaps, a weak base meets the last rule, and two or more bases that are all
  // good meet rule 12 at the latest.
  if (rule == kRules) throw std::runtime_error("Cannot make consensus (1).");
  const int column = Mode == alMutSame1 ? 0 : Mode == alMutSame2 ? 1 : Mode == alMutDiff5 ? 3 : 2;
  // For example, A at QV 30 and G at QV 40 in mode 3 reach rule 12, NM2, whose third outcome
  // builds the letter from both bases and sets mutation 1. In mode 2 the same column takes G as
  // the best and sets mismatch 1.
  const ROutcome& out = kMutRules[rule].Out[column];
  char base = '.';
  switch (out.Src) {
    case srGap: base = '-'; break;
    case srDot: base = '.'; break;
    case srN: base = 'N'; break;
    case srFirstNonGap: base = FirstNonGap(); break;
    case srGoodIUPAC: base = GoodQVIUPAC(); break;
    case srSingleOrBest: base = SingleOrBest(); break;
  }
  ResultCase = kMutRules[rule].Case;
  Result.Base = LetterCode(base);
  Result.MismStatus = static_cast<TMismStat>(out.Mism);
  Result.CtgMutation = static_cast<TCtgMutation>(out.Mut);
}
