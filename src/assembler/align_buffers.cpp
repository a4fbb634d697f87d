/*
 * Gives each thread its own alignment buffers and split setting, so threads can align at once
 * without locking them. Score rows are sized together with the memory limit check, direction cells
 * in a separate step. Both stay grown for later calls until trimming frees the oversized ones.
 */
#include "assembler/align_buffers.h"

#include <cstdlib>
#include <new>

#include "assembler/align_memory.h"

namespace {
constexpr std::uint64_t kKeepBytes = 64ull << 20;
}

bool AlignForceWideScores = false;
// Read once at program start; setting the variable to an empty value also turns windows off.
bool AlignSeedWindows = std::getenv("TOLVO_WHOLE_MATRIX") == nullptr;

TAlignBuffers& ThreadAlignBuffers() {
  thread_local TAlignBuffers buffers;
  return buffers;
}

RAlignSplit& ThreadAlignSplit() {
  thread_local RAlignSplit split;
  return split;
}

bool PrepareAlignBuffers(TAlignBuffers& Buf, std::uint64_t Rows, std::uint64_t Cols, bool Wide,
                         std::uint64_t& Needed) {
  // Set before any refusal, so the caller can report the size even when this returns false.
  Needed = AlignBytesNeeded(Rows, Cols);
  if (Needed > AlignMemory().LimitBytes || Needed > SIZE_MAX / 2) return false;
  try {
    for (int k = 0; k < 4; ++k) {
      if (Wide) Buf.Row64[k].resize(static_cast<size_t>(Cols + 1 + kRowPad));
      else Buf.Row32[k].resize(static_cast<size_t>(Cols + 1 + kRowPad));
    }
  } catch (const std::bad_alloc&) {
    TrimAlignBuffers(Buf);
    return false;
  }
  return true;
}

bool SizeDirections(TAlignBuffers& Buf, std::uint64_t Cells) {
  if (Cells > SIZE_MAX / 2) return false;
  try {
    Buf.Dir.resize(static_cast<size_t>(Cells));
  } catch (const std::bad_alloc&) {
    TrimAlignBuffers(Buf);
    return false;
  }
  return true;
}

void TrimAlignBuffers(TAlignBuffers& Buf) {
  // Swapping with an empty temporary releases the storage, which clear() would leave allocated.
  if (Buf.Dir.capacity() > kKeepBytes) std::vector<std::uint8_t>().swap(Buf.Dir);
  for (int k = 0; k < 4; ++k) {
    if (Buf.Row32[k].capacity() * 4 > kKeepBytes) std::vector<std::int32_t>().swap(Buf.Row32[k]);
    if (Buf.Row64[k].capacity() * 8 > kKeepBytes) std::vector<std::int64_t>().swap(Buf.Row64[k]);
  }
}
