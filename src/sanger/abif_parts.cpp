#include "sanger/abif_parts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "kestro/ascii_case.h"
#include "kestro/file_buffer.h"
#include "kestro/temp_file.h"
#include "kestro/whole_read.h"

namespace {

constexpr std::uint64_t kHead = kAbifTagsOffset + kAbifTagsLength;  // the header up to its tag text
constexpr std::uint64_t kSmallFile = 64 << 10;  // read whole
constexpr std::uint64_t kJoinGap = 8 << 10;   // parts closer than this are read as one

using TPart = std::pair<std::uint64_t, std::uint64_t>;  // [first, last)

// The bytes the reader may look at from a used tag's data position: its elements at
// their width, at least the four of a base-order tag.
std::uint64_t UsedBytes(const RDirEntry& e) {
  const std::uint64_t width = e.Tag == AbifTag("DATA") || e.Tag == AbifTag("PLOC") ? 2 : 1;
  return std::max<std::uint64_t>(std::uint64_t{e.NrOfElems} * width, 4);
}

// pread of exactly [first, last) into the buffer's bytes; false when the file gave fewer.
bool ReadPart(int fd, std::uint8_t* base, TPart part) {
  std::uint64_t at = part.first;
  while (at < part.second) {
    const ssize_t r = ::pread(fd, base + at, static_cast<std::size_t>(part.second - at), static_cast<off_t>(at));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    at += static_cast<std::uint64_t>(r);
  }
  return true;
}

// Sorted, with parts that touch or lie close joined.
std::vector<TPart> Joined(std::vector<TPart> parts) {
  std::sort(parts.begin(), parts.end());
  std::vector<TPart> out;
  for (const TPart& p : parts) {
    if (!out.empty() && p.first <= out.back().second + kJoinGap)
      out.back().second = std::max(out.back().second, p.second);
    else
      out.push_back(p);
  }
  return out;
}

// The part without the bytes of `done` (read already) at its start or its end; empty
// when it lies wholly inside them.
TPart Unread(TPart p, TPart done) {
  if (p.first >= done.first && p.second <= done.second) return {p.first, p.first};
  if (p.first >= done.first && p.first < done.second) p.first = done.second;
  else if (p.second > done.first && p.second <= done.second) p.second = done.first;
  return p;
}

enum class TPlan { Parts, Whole, Changed };

// The parts to read after the head, into `unread`: the directory (read here) and the
// used tags' data, clipped to the file. None when the file is no ABIF file or its
// directory does not lie inside it: the reader refuses such a file from its head alone.
// Whole when the parts cover most of the file; Changed when the file ended early.
TPlan PlanParts(std::uint8_t* base, std::uint64_t size, int fd, std::vector<TPart>& unread) {
  unread.clear();
  if (!SameTextAscii(std::string_view(reinterpret_cast<const char*>(base), 4), "abif")) return TPlan::Parts;
  const RDirEntry root = ReadDirEntry(TFileBytes(base, kHead), 6);
  const std::uint64_t dirEnd = std::uint64_t{root.DataOffset} + kAbifDirEntrySize * root.NrOfElems;
  if (dirEnd > size || root.NrOfElems == 0) return TPlan::Parts;
  if (!ReadPart(fd, base, {root.DataOffset, dirEnd})) return TPlan::Changed;
  const TFileBytes file(base, size);
  std::vector<TPart> parts;
  for (std::uint64_t i = 0; i < root.NrOfElems; ++i) {
    const std::uint64_t at = root.DataOffset + i * kAbifDirEntrySize;
    if (!AbifTagUsed(BeU32(base + at), static_cast<std::int32_t>(BeU32(base + at + 4)))) continue;
    const RDirEntry e = ReadDirEntry(file, at);
    // No elements: the reader looks at the header. Data of up to 4 bytes lies in the
    // entry, but the reader reads as many elements as the entry counts from there.
    if (e.NrOfElems == 0) continue;
    const std::uint64_t first = e.DataPos();
    if (first >= size) continue;
    parts.emplace_back(first, std::min(size, first + UsedBytes(e)));
  }
  // The data of a short tag lies in its entry, so inside the directory read already.
  std::uint64_t total = 0;
  for (const TPart& p : Joined(std::move(parts))) {
    const TPart rest = Unread(Unread(p, {0, kHead}), {root.DataOffset, dirEnd});
    if (rest.first < rest.second) {
      unread.push_back(rest);
      total += rest.second - rest.first;
    }
  }
  return total > size / 4 * 3 ? TPlan::Whole : TPlan::Parts;
}

}  // namespace

bool AbifTagUsed(std::uint32_t tag, std::int32_t number) {
  switch (tag) {
    case AbifTag("FWO_"): case AbifTag("PBAS"): case AbifTag("PLOC"): case AbifTag("PCON"): return true;
    case AbifTag("DATA"): return number >= 9 && number <= 12;
    default: return false;
  }
}

bool AbifTagUsed(const RDirEntry& e) { return AbifTagUsed(e.Tag, e.Number); }

bool ReadAbifParts(const std::string& path, TFileBuffer& buf, std::string* err) {
  RFd f;
  std::uint64_t size = 0;
  if (!OpenWholeRead(path, f, size, err, kMaxWholeFileBytes, nullptr)) {
    buf.Prepare(0);  // empty after a failure, as Read leaves it
    return false;
  }
  if (size >= kSmallFile) {
    // Only the pages read are ever touched: the rest of the buffer costs no memory.
    std::uint8_t* base = buf.Prepare(static_cast<std::size_t>(size));
    std::vector<TPart> parts;
    if (ReadPart(f.fd, base, {0, kHead})) {
      const TPlan plan = PlanParts(base, size, f.fd, parts);
      bool all = plan == TPlan::Parts;
      for (std::size_t i = 0; all && i < parts.size(); ++i) all = ReadPart(f.fd, base, parts[i]);
      if (all) return true;
    }
  }
  // Small, mostly made of the parts the reader takes, or changed meanwhile: whole.
  return buf.Read(path, err);
}
