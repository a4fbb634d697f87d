// Damaged copies of real SCF files: refused or read, never a crash, a hang or an
// allocation out of proportion to the file. Allocation sizes are watched through the
// sanitizer's allocator hooks when the tests run under AddressSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

#include "scf_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define SCF_WATCH_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCF_WATCH_ALLOCATIONS 1
#endif
#endif

#ifdef SCF_WATCH_ALLOCATIONS
// Declared here: GCC ships the runtime function but not its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                        void (*)(const volatile void*));

namespace {
std::atomic<bool> gWatching{false};
std::atomic<std::size_t> gLargest{0};
void OnMalloc(const volatile void*, std::size_t size) {
  if (!gWatching.load(std::memory_order_relaxed)) return;
  std::size_t cur = gLargest.load(std::memory_order_relaxed);
  while (size > cur && !gLargest.compare_exchange_weak(cur, size)) {
  }
}
void OnFree(const volatile void*) {}
const int gHooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace
#endif

namespace {

// Loads the bytes and checks that what is held is consistent; returns the largest single
// allocation during the load (0 when not watched).
std::size_t LoadAndCheck(const std::string& bytes, const std::string& what) {
  TRamLog log;
  TScfRead scf(&log);
#ifdef SCF_WATCH_ALLOCATIONS
  gLargest = 0;
  gWatching = true;
#endif
  const bool ok = scf.LoadFromBytes(bytes, what);
#ifdef SCF_WATCH_ALLOCATIONS
  gWatching = false;
#endif
  EXPECT_EQ(scf.BaseArray.size(), scf.NoOfBases() + 1ULL) << what;
  for (const TWordTrace* t : scf.Traces()) EXPECT_EQ(t->size(), scf.NrOfSamples()) << what;
  if (!ok) {
    EXPECT_FALSE(log.Lines().empty()) << what << ": a refused file must say why";
  } else {
    EXPECT_GT(scf.NoOfBases(), 2u);
    for (std::uint32_t i = 1; i <= scf.NoOfBases(); ++i)
      EXPECT_NE(std::string("ABCDGHKMNRSTVWYabcdghkmnrstvwy").find(scf.BaseArray[i].Base), std::string::npos);
  }
#ifdef SCF_WATCH_ALLOCATIONS
  return gLargest;
#else
  return 0;
#endif
}

std::vector<std::string> RealScfFiles() {
  const auto dir = testdata::ScratchDir("scf_robust");
  std::vector<std::string> out;
  for (const auto& abi : scftest::RealAbiFiles()) out.push_back(testdata::ReadAll(scftest::ConvertToScf(abi, dir)));
  return out;
}

// Generous bound: the file copy, one-byte samples widened to 16 bits, the base records.
std::size_t AllocationBound(std::size_t fileSize) { return 4 * fileSize + 65536; }

}  // namespace

TEST(ScfRobustness, TruncatedCopiesAreRefused) {
  for (const std::string& file : RealScfFiles()) {
    std::vector<std::size_t> lengths = {0, 1, 4, 127, 128, 511, 512};
    for (std::size_t at : {scftest::kOffBasesOffset, scftest::kOffCommentsOffset}) {
      const std::size_t block = scftest::GetBE32(file, at);
      for (std::size_t d : {0, 1, 2, 3, 5, 11, 12, 13}) lengths.push_back(block + d), lengths.push_back(block - d);
    }
    for (std::size_t len = 600; len < file.size(); len += file.size() / 97) lengths.push_back(len);
    lengths.push_back(file.size() - 1);
    for (std::size_t len : lengths) {
      if (len >= file.size()) continue;
      const std::string what = "cut to " + std::to_string(len) + " of " + std::to_string(file.size());
      TRamLog log;
      TScfRead scf(&log);
      EXPECT_FALSE(scf.LoadFromBytes(file.substr(0, len), what)) << what;
      EXPECT_LE(LoadAndCheck(file.substr(0, len), what), AllocationBound(len)) << what;
    }
    const std::size_t largest = LoadAndCheck(file, "whole");
    EXPECT_LE(largest, AllocationBound(file.size()));
#ifdef SCF_WATCH_ALLOCATIONS
    // The watch sees a channel: two bytes a sample (the file itself is never copied).
    EXPECT_GE(largest, 2ULL * scftest::GetBE32(file, 4));
#endif
  }
}

TEST(ScfRobustness, RandomlyChangedBytesNeverCrash) {
  std::mt19937 rng(20240611);
  for (const std::string& file : RealScfFiles()) {
    for (int copy = 0; copy < 300; ++copy) {
      std::string damaged = file;
      const int changes = 1 + static_cast<int>(rng() % 8);
      for (int k = 0; k < changes; ++k) {
        // Half of the changes hit the header, where the counts and offsets are.
        const std::size_t at = (rng() % 2) ? rng() % 128 : rng() % damaged.size();
        damaged[at] = static_cast<char>(rng());
      }
      const std::string what = "copy " + std::to_string(copy);
      EXPECT_LE(LoadAndCheck(damaged, what), AllocationBound(damaged.size())) << what;
    }
  }
}
