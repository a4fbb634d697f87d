// A reusable buffer for whole files: page-aligned, grown only when a file is larger than
// any before, and never cleared, so a folder of files is read (or made) straight in
// memory that is already mapped and without filling it with zeros first.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "kestro/whole_file.h"

class TFileBuffer {
public:
  // Reads the whole file, replacing what the buffer held; the same results and
  // messages as ReadWholeFile. Bytes() is empty after a failure.
  bool Read(const std::string& path, std::string* err = nullptr, std::uint64_t maxBytes = kMaxWholeFileBytes,
            bool* tooLarge = nullptr);
  std::span<const std::uint8_t> Bytes() const { return {FData.get(), FSize}; }
  // n bytes for the caller to fill, Bytes() from now on; they hold whatever the buffer
  // held before, so the caller writes every one of them.
  std::uint8_t* Prepare(std::size_t n);
  std::size_t Capacity() const { return FCapacity; }
  // Gives the memory back.
  void Release();

private:
  void Grow(std::size_t n);

  struct RFree {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t[], RFree> FData;
  std::size_t FSize = 0, FCapacity = 0;
};
