/*
 * Maps letters to base counters and counters back to one letter. BucketFill bumps a counter for
 * each base that a letter's mask holds, and BucketIUPAC rebuilds the mask from the counters above
 * zero to look up the code. BigBucketConsensus works on the six counters of a column instead and
 * goes by their size, not just their presence.
 */
#include "assembler/buckets.h"

#include <stdexcept>

#include "sanger/letters.h"

namespace {
// Bases of each letter as a mask: bit 0 A, 1 C, 2 G, 3 T; 0 for a non-base.
int BaseMask(char letter) {
  switch (UpCaseAscii(letter)) {
    case 'A': return 1;
    case 'C': return 2;
    case 'G': return 4;
    case 'T': return 8;
    case 'M': return 1 | 2;
    case 'R': return 1 | 4;
    case 'W': return 1 | 8;
    case 'S': return 2 | 4;
    case 'Y': return 2 | 8;
    case 'K': return 4 | 8;
    case 'V': return 1 | 2 | 4;
    case 'H': return 1 | 2 | 8;
    case 'D': return 1 | 4 | 8;
    case 'B': return 2 | 4 | 8;
    case 'N': return 15;
    default: return 0;
  }
}
}  // namespace

void BucketClear(TBaseBucket& Bucket) { Bucket.fill(0); }

void BucketFill(TBaseBucket& Bucket, char Letter) {
  const int mask = BaseMask(Letter);
  if (mask == 0) throw std::runtime_error("Invalid fill input.");
  // 'R' has mask 5, bits 0 and 2, so the counters of A and G each go up by one.
  for (int b = 0; b < 4; ++b)
    if (mask & (1 << b)) BucketBump(Bucket[b]);
}

int BucketKinds(const TBaseBucket& Bucket) {
  int kinds = 0;
  for (std::uint16_t c : Bucket) kinds += c > 0;
  return kinds;
}

char BucketIUPAC(const TBaseBucket& Bucket) {
  // Indexed by the mask, so its order must match the bits in BaseMask.
  static constexpr char kCode[16] = {0,   'A', 'C', 'M', 'G', 'R', 'S', 'V',
                                     'T', 'W', 'Y', 'H', 'K', 'D', 'B', 'N'};
  int mask = 0;
  for (int b = 0; b < 4; ++b)
    if (Bucket[b] > 0) mask |= 1 << b;
  if (mask == 0) throw std::runtime_error("Input base is not valid.");
  return kCode[mask];
}

char BigBucketConsensus(const TBigBucket& Bucket) {
  static constexpr char kLetter[6] = {'A', 'C', 'G', 'T', 'N', '-'};
  std::uint16_t best = 0;
  char result = '?';
  for (int k = 0; k < 6; ++k)
    if (Bucket.Count[k] > best) {
      best = Bucket.Count[k];
      result = kLetter[k];
    }
  return result;
}
