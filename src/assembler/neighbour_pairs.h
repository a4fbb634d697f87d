// The pair tests of the neighbour graph, on all cores. Pair (i, j), i < j, is gated by
// the seed words of j (forward, then reverse-complemented) found in i, and confirmed by
// an overlap test of i's text against j's text in that orientation; a failed forward test
// falls back to the reverse one. The result does not depend on the number of threads.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

// The overlap test of two upper-cased texts (A the earlier line, B the later one).
using TPairTest = std::function<bool(const std::string& A, const std::string& B)>;

struct RNeighbourPairs {
  // For each line i, the lines j > i it is linked to, ascending: walking i, then j, gives
  // the pairs in the order a single thread tests them.
  std::vector<std::vector<int>> Later;
  bool Aborted = false;
};

// forward: the upper-cased good bases of every line; reverse: their upper-cased reverse
// complements. abort is polled between lines; once it is set the result is incomplete
// and Aborted is true. An exception of a test reaches the caller after every thread ended.
RNeighbourPairs FindNeighbourPairs(const std::vector<std::string>& forward, const std::vector<std::string>& reverse,
                                   int wordSize, const TPairTest& test, int threads,
                                   const std::atomic<bool>* abort = nullptr);

// Threads for the assembly: TOLVO_THREADS when set to a positive number, else the cores.
int AssemblyThreads();
