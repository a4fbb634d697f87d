// Counting helpers of the consensus: a presence bucket that turns a set of bases into its
// IUPAC code, and the six counters of one column with their majority letter.
#pragma once
#include <array>
#include <cstdint>

// Presence counters of A, C, G, T.
using TBaseBucket = std::array<std::uint16_t, 4>;

// Counters of A, C, G, T, ambiguity letters (B D H K M N R S V W Y) and gaps, in that order.
enum { bbA, bbC, bbG, bbT, bbAmbiguity, bbGap };
struct TBigBucket {
  std::array<std::uint16_t, 6> Count{};
};

void BucketClear(TBaseBucket& Bucket);
// Adds every base the letter stands for (a..z count as upper case); any other character
// throws "Invalid fill input.".
void BucketFill(TBaseBucket& Bucket, char Letter);
int BucketKinds(const TBaseBucket& Bucket);
// The IUPAC code of the present bases; an empty bucket throws "Input base is not valid.".
char BucketIUPAC(const TBaseBucket& Bucket);
// The letter of the largest counter (A C G T, "N" for ambiguity, "-" for gap); a tie keeps
// the earlier, all zero gives "?".
char BigBucketConsensus(const TBigBucket& Bucket);

// Counters only grow to their ceiling: a huge column never wraps a present base to absent.
inline void BucketBump(std::uint16_t& Counter) {
  if (Counter != UINT16_MAX) ++Counter;
}
