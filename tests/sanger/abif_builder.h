// Builds small ABIF files for tests: a header, tag data and a directory at the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace abif_test {

// Assembles an ABIF image in memory, with its numbers written big-endian, so that a test can
// damage one part and leave the rest sound. A test fills the tag list, usually through SmallTrace,
// edits tags or forces offsets and counts, then calls Build, which leaves the builder as it was.
// Forced values change only what the file claims; the real data and directory are still written.
inline void PutBe(std::string& out, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct TTag {
  std::string name;
  std::int32_t number;
  std::uint16_t type, size;
  std::uint32_t count;
  std::string data;
  // 64 bits hold the whole unsigned 32-bit range beside the -1, so even 0xFFFFFFF0 can be forced.
  std::int64_t offset = -1;  // forced data offset; -1 places the data normally
};

struct TAbifBuilder {
  std::string magic = "ABIF";
  std::vector<TTag> tags;
  std::int64_t dirOffset = -1;   // forced directory offset
  std::int64_t dirCount = -1;    // forced directory entry count
  bool dirFirst = false;         // directory before the data instead of at the end

  // The returned reference lasts only until the next tag is added or removed, as the vector may
  // then move its elements.
  TTag& Text(const std::string& name, int number, const std::string& text) {
    return tags.emplace_back(TTag{name, number, 2, 1, static_cast<std::uint32_t>(text.size()), text});
  }
  TTag& Shorts(const std::string& name, int number, const std::vector<std::uint16_t>& v) {
    std::string data;
    for (auto x : v) PutBe(data, x, 2);
    return tags.emplace_back(TTag{name, number, 4, 2, static_cast<std::uint32_t>(v.size()), data});
  }
  TTag* Find(const std::string& name, int number) {
    for (TTag& t : tags)
      if (t.name == name && t.number == number) return &t;
    return nullptr;
  }
  void Remove(const std::string& name, int number) {
    std::erase_if(tags, [&](const TTag& t) { return t.name == name && t.number == number; });
  }

  std::string Build() const {
    // The header's 256 bytes start as zeros. With dirFirst another 28 bytes per tag keep the
    // directory's place, so with 11 tags the data starts at 256 + 308 = 564.
    std::string out(dirFirst ? 256 + 28 * tags.size() : 256, '\0');
    std::vector<std::string> entries;
    for (const TTag& t : tags) {
      std::string e = t.name.substr(0, 4);
      PutBe(e, static_cast<std::uint32_t>(t.number), 4);
      PutBe(e, t.type, 2);
      PutBe(e, t.size, 2);
      PutBe(e, t.count, 4);
      PutBe(e, t.data.size(), 4);
      // Data of up to 4 bytes sits in the entry's offset field, padded with zeros. A forced offset
      // turns this off, or it would have no effect.
      if (t.data.size() <= 4 && t.offset < 0) {
        e += t.data + std::string(4 - t.data.size(), '\0');
      } else {
        PutBe(e, t.offset >= 0 ? static_cast<std::uint64_t>(t.offset) : out.size(), 4);
        out += t.data;
      }
      PutBe(e, 0, 4);
      entries.push_back(e);
    }
    std::uint64_t dirPos = 256;
    if (!dirFirst) {
      if (out.size() < 512) out.resize(512, '\0');
      dirPos = out.size();
    }
    std::string dir;
    for (const std::string& e : entries) dir += e;
    out.replace(dirPos, dir.size(), dir);
    std::string head = magic.substr(0, 4);
    PutBe(head, 101, 2);
    head += "tdir";
    PutBe(head, 1, 4);
    PutBe(head, 1023, 2);
    PutBe(head, 28, 2);
    // A forced count also changes the directory's byte length below: 100 claims 2800 bytes, while
    // the entries written stay the same.
    const std::uint64_t n = dirCount >= 0 ? static_cast<std::uint64_t>(dirCount) : entries.size();
    PutBe(head, n, 4);
    PutBe(head, 28 * n, 4);
    PutBe(head, dirOffset >= 0 ? static_cast<std::uint64_t>(dirOffset) : dirPos, 4);
    PutBe(head, 0, 4);
    out.replace(0, head.size(), head);
    return out;
  }
};

// A small valid trace: four channels of `samples` points, side 1 and side 2 with `bases`
// bases 10 samples apart, QVs 0, 1, 2, ...
inline TAbifBuilder SmallTrace(std::uint32_t bases = 20, std::uint32_t samples = 400) {
  TAbifBuilder b;
  b.Text("FWO_", 1, "GATC");
  for (int ch = 0; ch < 4; ++ch) {
    std::vector<std::uint16_t> pts(samples);
    for (std::uint32_t i = 0; i < samples; ++i) pts[i] = static_cast<std::uint16_t>(1000 * ch + i);
    b.Shorts("DATA", 9 + ch, pts);
  }
  std::string letters, qvs;
  std::vector<std::uint16_t> pos;
  for (std::uint32_t i = 0; i < bases; ++i) {
    letters.push_back("ACGT"[i % 4]);
    qvs.push_back(static_cast<char>(i % 60));
    // The last position is 10 * bases, so a sound trace needs at least that many samples: 20 bases
    // reach sample 200 of 400.
    pos.push_back(static_cast<std::uint16_t>(10 * (i + 1)));
  }
  for (int side : {1, 2}) {
    b.Text("PBAS", side, letters);
    b.Shorts("PLOC", side, pos);
    b.Text("PCON", side, qvs).type = 2;
  }
  return b;
}

}  // namespace abif_test
