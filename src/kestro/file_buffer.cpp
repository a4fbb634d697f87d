/*
 * Holds one page-aligned block that serves file after file and is replaced only when a larger one
 * is needed. The size is zero while a fill is prepared and set once memory or data is there, so a
 * failure leaves an empty span.
 */
#include "kestro/file_buffer.h"

#include <new>

#include "kestro/whole_read.h"

namespace {
constexpr std::size_t kPage = 4096;
}  // namespace

void TFileBuffer::RFree::operator()(std::uint8_t* p) const { ::operator delete[](p, std::align_val_t{kPage}); }

void TFileBuffer::Release() {
  FData.reset();
  FSize = FCapacity = 0;
}

void TFileBuffer::Grow(std::size_t n) {
  if (n <= FCapacity) return;
  // Rounds up to whole pages: 5000 bytes ask for 8192.
  const std::size_t cap = (n + kPage - 1) / kPage * kPage;
  FData.reset();  // the old bytes are not kept, so both blocks are never held at once
  // The allocation may throw, and the capacity must not describe the freed block.
  FCapacity = 0;
  FData.reset(static_cast<std::uint8_t*>(::operator new[](cap, std::align_val_t{kPage})));
  FCapacity = cap;
}

std::uint8_t* TFileBuffer::Prepare(std::size_t n) {
  FSize = 0;
  Grow(n);
  FSize = n;
  return FData.get();
}

bool TFileBuffer::Read(const std::string& path, std::string* err, std::uint64_t maxBytes, bool* tooLarge) {
  FSize = 0;
  RFd f;
  std::uint64_t size = 0;
  if (!OpenWholeRead(path, f, size, err, maxBytes, tooLarge)) return false;
  Grow(static_cast<std::size_t>(size));
  std::size_t got = 0;
  if (!ReadAllFrom(f, path, FData.get(), static_cast<std::size_t>(size), got, err)) return false;
  FSize = got;
  return true;
}
