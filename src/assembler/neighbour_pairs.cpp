/*
 * Finds the pairs of texts that pass a test, the later text taken as given or reversed. A seed
 * word index picks the candidates, so the test runs only on marked pairs. Parallel tasks list each
 * text's earlier partners, and a serial pass then inverts these into lists of later ones.
 */
#include "assembler/neighbour_pairs.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "assembler/seed_word_index.h"
#include "kestro/parallel_for.h"

namespace {

// The earlier lines linked to line j, ascending.
std::vector<int> EarlierNeighbours(const TSeedWordIndex& index, const std::vector<std::string>& texts,
                                   const std::vector<std::string>& reversed, int j, const TPairTest& test) {
  std::vector<char> fwd(static_cast<std::size_t>(j), 0), rev(static_cast<std::size_t>(j), 0);
  index.MarkTextsSharingSeedWord(texts[static_cast<std::size_t>(j)], j, fwd);
  index.MarkTextsSharingSeedWord(reversed[static_cast<std::size_t>(j)], j, rev);
  std::vector<int> linked;
  for (int i = 0; i < j; ++i) {
    const std::string& a = texts[static_cast<std::size_t>(i)];
    // The reversed form is tested only when the forward one fails, so a pair is linked once at
    // most.
    if ((fwd[static_cast<std::size_t>(i)] && test(a, texts[static_cast<std::size_t>(j)])) ||
        (rev[static_cast<std::size_t>(i)] && test(a, reversed[static_cast<std::size_t>(j)])))
      linked.push_back(i);
  }
  return linked;
}

}  // namespace

int AssemblyThreads() {
  if (const char* v = std::getenv("TOLVO_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // Trailing characters or a value below 1 fall through to the hardware count; 1000 becomes 256.
    if (*v && !*end && n > 0) return static_cast<int>(std::min(n, 256L));
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

RNeighbourPairs FindNeighbourPairs(const std::vector<std::string>& texts, const std::vector<std::string>& reversed,
                                   int wordSize, const TPairTest& test, int threads, const std::atomic<bool>* abort) {
  const int n = static_cast<int>(std::min(texts.size(), reversed.size()));
  const TSeedWordIndex index(texts, wordSize);

  std::vector<std::vector<int>> earlier(texts.size());
  std::atomic<bool> stopped{false};
  ParallelFor(static_cast<std::size_t>(std::max(0, n - 1)), threads, [&](std::size_t k) {
    const int j = static_cast<int>(k) + 1;
    if (stopped || (abort && abort->load())) {
      stopped = true;
      return;
    }
    // Each task writes only its own element, so no lock is needed.
    earlier[static_cast<std::size_t>(j)] = EarlierNeighbours(index, texts, reversed, j, test);
  });

  RNeighbourPairs out;
  out.Aborted = stopped || (abort && abort->load());
  out.Later.resize(static_cast<std::size_t>(n));
  // Rising j keeps every list ascending: earlier[2] = {0, 1} appends 2 to Later[0] and Later[1].
  for (int j = 0; j < n; ++j)
    for (int i : earlier[static_cast<std::size_t>(j)]) out.Later[static_cast<std::size_t>(i)].push_back(j);
  return out;
}
