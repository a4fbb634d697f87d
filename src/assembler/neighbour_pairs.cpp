#include "assembler/neighbour_pairs.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "assembler/seed_word_index.h"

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
    if (*v && !*end && n > 0) return static_cast<int>(std::min(n, 256L));
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

RNeighbourPairs FindNeighbourPairs(const std::vector<std::string>& texts, const std::vector<std::string>& reversed,
                                   int wordSize, const TPairTest& test, int threads, const std::atomic<bool>* abort) {
  const int n = static_cast<int>(std::min(texts.size(), reversed.size()));
  const TSeedWordIndex index(texts, wordSize);

  std::vector<std::vector<int>> earlier(texts.size());
  std::atomic<int> next{1};
  std::atomic<bool> stopped{false};
  std::mutex failMutex;
  std::exception_ptr failure;
  auto worker = [&] {
    try {
      for (int j; !stopped && (j = next.fetch_add(1)) < n;) {
        if (abort && abort->load()) {
          stopped = true;
          return;
        }
        earlier[static_cast<std::size_t>(j)] = EarlierNeighbours(index, texts, reversed, j, test);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failMutex);
      if (!failure) failure = std::current_exception();
      stopped = true;
    }
  };
  const int count = std::clamp(threads, 1, std::max(1, n - 1));
  std::vector<std::thread> pool;
  for (int t = 1; t < count; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);

  RNeighbourPairs out;
  out.Aborted = stopped || (abort && abort->load());
  out.Later.resize(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j)
    for (int i : earlier[static_cast<std::size_t>(j)]) out.Later[static_cast<std::size_t>(i)].push_back(j);
  return out;
}
