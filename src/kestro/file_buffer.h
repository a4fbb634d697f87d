// A reusable buffer for reading whole files: page-aligned, grown only when a file is
// larger than any before, and never cleared, so a folder of files is read straight into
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
  std::size_t Capacity() const { return FCapacity; }
  // Gives the memory back.
  void Release();

private:
  struct RFree {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t[], RFree> FData;
  std::size_t FSize = 0, FCapacity = 0;
};
