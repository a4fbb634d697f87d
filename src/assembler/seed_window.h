// Where a read can align inside a long text (the pre-contig): the diagonals on which its
// words of kSeedWord letters occur, the windows around them that every strong enough path
// stays in, and the score a path without such a word can reach at most. An alignment that
// scores above that bound inside the windows is the alignment of the whole matrix.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sanger/eng_records.h"

class TTextWordIndex;

constexpr int kSeedWord = 14;

// How many long alignments the calling thread tried in windows and how many the windows
// decided (the rest took the whole matrix); for tests and measurements.
struct RSeedCounts {
  long Tried = 0;
  long Decided = 0;
};
RSeedCounts& ThreadSeedCounts();
// The counts of every thread of the process together.
RSeedCounts ProcessSeedCounts();
enum class TSeedRoad { Tried, Decided };
// Counts one alignment in the calling thread's counts and the process's.
void CountSeedRoad(TSeedRoad Road);

struct TSeedWindow {
  int First = 1;  // 1-based positions in the long text, both included
  int Last = 0;
  long Hits = 0;  // word occurrences whose diagonals it covers
  int LowDiagonal = 0, HighDiagonal = 0;  // the least and the greatest of those diagonals
};

// Long position minus Short position (both 1-based) of every place where a word of k
// letters of Short (any start, the last one included) occurs in Long, letter for letter.
// False when there are more than Cap of them.
bool WordHitDiagonals(const std::string& Long, const std::string& Short, int k, std::size_t Cap,
                      std::vector<int>& Diagonals);
// The same, looked up in Words when it is an index of Long's words of k letters (else found
// by a pass over Long); the diagonals may come in another order.
bool WordHitDiagonals(const std::string& Long, const std::string& Short, int k, std::size_t Cap,
                      std::vector<int>& Diagonals, const TTextWordIndex* Words);

// The positions of Long that a path through a hit may touch: for each diagonal d, from
// d - Reach - 1 to d + ShortLen + Reach + 1, merged where they meet and clipped to the text;
// each diagonal given (once per occurrence) counts in its window's Hits.
std::vector<TSeedWindow> HitWindows(std::vector<int> Diagonals, int ShortLen, std::int64_t Reach,
                                    int LongLen);

// The highest score a local alignment path over at most n rows of B can reach without k
// consecutive matches; -1 when the scores give no bound (a step that does not cost).
// With Hits, the path may hold up to that many word occurrences (a run of r >= k matches
// holds r - k + 1): the most a path inside a window of that many hits can score.
std::int64_t LocalHitFreeBound(const REngScor& Scor, int k, int n, long Hits = 0);
// The same for the placement's path through all n letters of Q (+1, -1, -2).
std::int64_t PlaceHitFreeBound(int k, int n, long Hits = 0);

// How far off its diagonal a path scoring above Bound may stray.
std::int64_t LocalReach(const REngScor& Scor, int n, std::int64_t Bound);
std::int64_t PlaceReach(int n, std::int64_t Bound);
