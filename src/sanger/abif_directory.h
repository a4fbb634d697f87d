// The ABIF header and tag directory: fixed layout, every number big-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sanger/file_bytes.h"

inline constexpr std::uint64_t kAbifDirEntrySize = 28;
inline constexpr std::uint64_t kAbifTagsOffset = 129;
inline constexpr std::uint64_t kAbifTagsLength = 94;

// A tag name as the big-endian number of its four bytes, for cheap comparisons.
constexpr std::uint32_t AbifTag(const char (&name)[5]) {
  return (std::uint32_t{static_cast<unsigned char>(name[0])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(name[1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(name[2])} << 8) | std::uint32_t{static_cast<unsigned char>(name[3])};
}

// One directory entry. Counts and offsets are kept unsigned: a value that was negative
// as a signed field lies far beyond any file and fails the extent checks.
struct RDirEntry {
  std::string Name;  // four characters
  std::uint32_t Tag = 0;  // the same as AbifTag gives it
  std::int32_t Number = 0;
  std::uint16_t ElemType = 0;
  std::uint16_t ElemSize = 0;
  std::uint32_t NrOfElems = 0;
  std::uint32_t DataSize = 0;
  std::uint32_t DataOffset = 0;
  std::uint32_t DataHandle = 0;
  std::uint64_t EntryPos = 0;  // where the entry itself lies in the file

  // Where the data lies: data of up to 4 bytes is kept in the offset field itself.
  std::uint64_t DataPos() const { return DataSize <= 4 ? EntryPos + 20 : DataOffset; }
};

struct TAbiHeader {
  std::string MagicNumber;
  std::uint16_t Version = 0;
  RDirEntry MainDirectory;
  std::string AbiTags;
};

// The entry at pos; the caller has checked that its 28 bytes lie inside the file.
RDirEntry ReadDirEntry(TFileBytes file, std::uint64_t pos);

// Magic, version, root entry and the tag text; the file holds at least 512 bytes.
TAbiHeader ReadAbiHeader(TFileBytes file);

// The directory the root entry names, or false when it runs past the end of the file.
bool ReadAbiDirectory(TFileBytes file, const RDirEntry& root, std::vector<RDirEntry>& out);
