// Every item exactly once on any number of threads; a job's exception reaches the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kestro/parallel_for.h"

TEST(ParallelFor, EveryItemOnceOnAnyNumberOfThreads) {
  struct Case {
    std::size_t count;
    int threads;
  };
  // The pairs include no items at all, more threads than items, and a thread count of 0.
  for (const Case c : {Case{0, 4}, Case{1, 8}, Case{1000, 1}, Case{1000, 0}, Case{1000, 3}, Case{37, 64}}) {
    // The counters are atomic so that an item handed out twice would be counted correctly even on
    // two threads at once.
    std::vector<std::atomic<int>> seen(c.count);
    std::vector<std::thread::id> by(c.count);
    ParallelFor(c.count, c.threads, [&](std::size_t i) {
      ++seen[i];
      by[i] = std::this_thread::get_id();
    });
    for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(seen[i], 1) << c.count << " " << c.threads << " " << i;
    // With 0 or 1 threads the items have to run on the calling thread itself.
    if (c.threads <= 1) {
      for (const std::thread::id& id : by) EXPECT_EQ(id, std::this_thread::get_id());
    }
  }
}

TEST(ParallelFor, AJobsExceptionStopsTheRestAndReachesTheCaller) {
  for (const int threads : {1, 4}) {
    std::atomic<int> done{0};
    EXPECT_THROW(ParallelFor(1000, threads,
                             [&](std::size_t i) {
                               // The job throws before it counts, so one thread reaches exactly 10
                               // with items 0 to 9. With four threads other items may be under
                               // way, so no count is checked there.
                               if (i == 10) throw std::runtime_error("item 10");
                               ++done;
                             }),
                 std::runtime_error);
    if (threads == 1) {
      EXPECT_EQ(done.load(), 10);  // on one thread the hand-out stops at once
    }
  }
}
