/*
 * Runs the same worker on the caller and on extra threads; each takes the next index from an
 * atomic counter until the count is reached or a job has failed.
 */
#include "kestro/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex failMutex;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      for (std::size_t i; !failed && (i = next++) < count;) job(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failMutex);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  // The caller is one worker, so 8 threads for 3 items start 2 more. The zero test keeps count - 1
  // from wrapping around.
  const std::size_t extra = count == 0 ? 0 : std::min<std::size_t>(std::max(threads, 1) - 1, count - 1);
  std::vector<std::thread> pool;
  try {
    for (std::size_t t = 0; t < extra; ++t) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // fewer threads than asked for: those started and the caller share the rest
  }
  work();
  // The workers use this function's locals by reference, so they must end before it returns; after
  // that, failure can be read without the lock.
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}
