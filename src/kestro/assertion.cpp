/*
 * Keeps one process-wide switch, which KAssert reads only after a condition has failed, so passing
 * checks never touch it.
 */
#include "kestro/assertion.h"

#include <atomic>

namespace {
std::atomic<bool> gAssertionsOn{true};
}

bool AssertionsEnabled() { return gAssertionsOn.load(std::memory_order_relaxed); }
void SetAssertionsEnabled(bool on) { gAssertionsOn.store(on, std::memory_order_relaxed); }

void KAssert(bool condition, const std::string& message) {
  if (!condition && AssertionsEnabled()) throw EAssertionFailed(message);
}
