// Work spread over threads: the items of a count handed out one by one from a shared
// counter, so any number of threads (the caller's among them) gives the same items done.
#pragma once
#include <cstddef>
#include <functional>

// Calls job(i) for every i in 0..count-1 on the calling thread and on up to threads - 1
// more, and returns when all have returned. A thread the system refuses is left out: the
// others do its share. The first exception a job throws stops the hand-out and is thrown
// again here once every thread has stopped.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job);
