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

bool TFileBuffer::Read(const std::string& path, std::string* err, std::uint64_t maxBytes, bool* tooLarge) {
  FSize = 0;
  RFd f;
  std::uint64_t size = 0;
  if (!OpenWholeRead(path, f, size, err, maxBytes, tooLarge)) return false;
  if (size > FCapacity) {
    const std::size_t cap = (static_cast<std::size_t>(size) + kPage - 1) / kPage * kPage;
    FData.reset(static_cast<std::uint8_t*>(::operator new[](cap, std::align_val_t{kPage})));
    FCapacity = cap;
  }
  std::size_t got = 0;
  if (!ReadAllFrom(f, path, FData.get(), static_cast<std::size_t>(size), got, err)) return false;
  FSize = got;
  return true;
}
