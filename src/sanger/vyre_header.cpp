// The header shared by every version, and the whole-file reader around the bodies.
#include <cstring>

#include "sanger/vyr_disk.h"
#include "sanger/vyre_body.h"
#include "sanger/vyre_format.h"

namespace {

// Recognises and writes the fixed-size header, then hands the stream to the body reader that fits
// the version found. The header is two 17-byte short texts, magic and version, three 32-bit
// integers and padding. Reading and writing build the expected texts with the same helper, so the
// two directions cannot drift apart.
constexpr std::size_t kShortText16 = 17;
// A version missing here is refused by ReadVyreHeader even if VyreVersionText knows it.
constexpr TVyreVersion kVersions[] = {TVyreVersion::v3_00_21, TVyreVersion::v4_00_00, TVyreVersion::v4_00_01,
                                      TVyreVersion::v5_00_00};

// The stored form of a short text[16]: the length byte 16 and the text padded with blanks.
std::string Padded16(std::string_view text) {
  // The text must have at most 16 characters, or the copy below overruns the buffer. "5.00.00"
  // becomes the byte 16, seven characters and nine blanks.
  std::string out(kShortText16, ' ');
  out[0] = 16;
  std::memcpy(out.data() + 1, text.data(), text.size());
  return out;
}

bool Equals(const std::uint8_t* p, const std::string& stored) {
  return std::memcmp(p, stored.data(), stored.size()) == 0;
}

std::int32_t GetI32(const std::uint8_t* p) {
  // Unsigned shifts make the result independent of the host's byte order; bytes 2E 04 00 00 give
  // 1070.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

std::string_view VyreVersionText(TVyreVersion v) {
  switch (v) {
    case TVyreVersion::v3_00_21: return "3.00.21";
    case TVyreVersion::v4_00_00: return "4.00.00";
    case TVyreVersion::v4_00_01: return "4.00.01";
    case TVyreVersion::v5_00_00: break;
  }
  return "5.00.00";
}

bool ReadVyreHeader(TKestroMemStream& s, RVyreHeader& h, TRamLog& log) {
  // Checked first, so every fixed offset below lies inside the span.
  if (s.Remaining() < kVyreHeaderBytes) {
    log.AddError("Invalid file size!");
    return false;
  }
  const std::uint8_t* p = s.ReadSpan(kVyreHeaderBytes).data();
  if (!Equals(p, Padded16(kVyreMagic))) {
    log.AddError("Invalid magic number: " + DecodeShortText(p, 16));
    return false;
  }
  bool known = false;
  for (TVyreVersion v : kVersions) {
    if (Equals(p + kShortText16, Padded16(VyreVersionText(v)))) {
      h.Version = v;
      known = true;
    }
  }
  if (!known) {
    log.AddError("Unsuported version " + DecodeShortText(p + kShortText16, 16));
    return false;
  }
  // Two texts of 17 bytes end at 34; h stays untouched on any earlier failure.
  h.RecordSize = GetI32(p + 34);
  h.TraceBytes = GetI32(p + 38);
  h.CellBytes = GetI32(p + 42);
  return true;
}

void WriteVyreHeader(TKestroMemStream& s, TVyreVersion v, std::int32_t recordSize, std::int32_t traceBytes,
                     std::int32_t cellBytes) {
  s.WriteCharacters(Padded16(kVyreMagic));
  s.WriteCharacters(Padded16(VyreVersionText(v)));
  s.WriteInteger(recordSize);
  s.WriteInteger(traceBytes);
  s.WriteInteger(cellBytes);
  // 46 = 34 + 3 * 4 bytes already written, leaving 1024.
  s.WritePadding(static_cast<std::int64_t>(kVyreHeaderBytes - 46));
}

void ReadVyreBody(TKestroMemStream& s, const RVyreHeader& h, RVyreData& d, TRamLog& log) {
  if (h.Version == TVyreVersion::v5_00_00)
    ReadVyreBody5(s, h, d, log);
  else
    ReadVyreBodyOld(s, h, d);
}

bool ReadVyreFile(TKestroMemStream& s, RVyreData& d, TRamLog& log) {
  RVyreHeader h;
  if (!ReadVyreHeader(s, h, log)) return false;
  try {
    // Filled apart, so a body that throws midway leaves the caller's d unchanged.
    RVyreData read;
    ReadVyreBody(s, h, read, log);
    d = std::move(read);
    return true;
  } catch (const EKestroStream& e) {
    log.AddError(std::string("Damaged sample file: ") + e.what());
    return false;
  }
}
