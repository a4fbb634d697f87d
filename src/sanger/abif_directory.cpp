/*
 * Decodes the fixed-layout records of an ABIF file from its bytes. ReadAbiHeader yields the root
 * entry, which ReadAbiDirectory then follows to the full list of tags; both decode entries through
 * ReadDirEntry, which does no bounds check itself.
 */
#include "sanger/abif_directory.h"

namespace {
// Blank and above, plus TAB, LF and CR.
bool Printable(std::uint8_t c) { return c >= 32 || c == 9 || c == 10 || c == 13; }
}  // namespace

RDirEntry ReadDirEntry(TFileBytes file, std::uint64_t pos) {
  const std::uint8_t* p = file.data() + pos;
  // Built whole: a name constructed from its four bytes costs far less than one assigned.
  return RDirEntry{std::string(reinterpret_cast<const char*>(p), 4), BeU32(p), static_cast<std::int32_t>(BeU32(p + 4)),
                   BeU16(p + 8), BeU16(p + 10), BeU32(p + 12), BeU32(p + 16), BeU32(p + 20), BeU32(p + 24), pos};
}

TAbiHeader ReadAbiHeader(TFileBytes file) {
  TAbiHeader h;
  h.MagicNumber.assign(reinterpret_cast<const char*>(file.data()), 4);
  h.Version = BeU16(file.data() + 4);
  h.MainDirectory = ReadDirEntry(file, 6);
  // Unprintable bytes are dropped, so AbiTags can be shorter than 94 characters.
  for (std::uint64_t i = 0; i < kAbifTagsLength; ++i) {
    const std::uint8_t c = file[kAbifTagsOffset + i];
    if (Printable(c)) h.AbiTags.push_back(static_cast<char>(c));
  }
  return h;
}

bool ReadAbiDirectory(TFileBytes file, const RDirEntry& root, std::vector<RDirEntry>& out) {
  out.clear();
  // The extent is checked before the reserve, so a count too large for the file doesn't lead to an
  // allocation; out stays empty on failure.
  if (!InFile(file, root.DataOffset, root.NrOfElems, kAbifDirEntrySize)) return false;
  out.reserve(root.NrOfElems);
  for (std::uint64_t i = 0; i < root.NrOfElems; ++i)
    out.emplace_back(ReadDirEntry(file, root.DataOffset + i * kAbifDirEntrySize));
  return true;
}
