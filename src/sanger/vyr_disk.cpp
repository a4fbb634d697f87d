/*
 * Translates a sample's packed disk record to and from a struct, field by field at fixed offsets.
 * Numbers are assembled byte by byte with the lowest byte first, so neither the host's byte order
 * nor struct padding or alignment matters. Decoding and encoding spell out the same layout
 * separately, so a change to an offset or width must be made in both. Decoding does not check the
 * size of its input: it can read up to byte 977, so the caller must supply at least 978 bytes.
 */
#include "sanger/vyr_disk.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace {

// Field access at fixed offsets of the packed record.
class TRecordReader {
public:
  // The reader only borrows the buffer and checks no bounds.
  explicit TRecordReader(const std::uint8_t* p) : p_(p) {}
  std::uint8_t U8(std::size_t at) const { return p_[at]; }
  // Any nonzero byte reads as true, but the writer stores 1, so a flag kept as 255 comes back as 1
  // after a round trip.
  bool Bool(std::size_t at) const { return p_[at] != 0; }
  std::uint32_t U32(std::size_t at) const { return static_cast<std::uint32_t>(Bytes(at, 4)); }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  // The bit pattern is taken over as it is, without numeric conversion.
  double Double(std::size_t at) const { return std::bit_cast<double>(Bytes(at, 8)); }
  // The braces fill REngTrim in its declared member order, which must agree with the order SetTrim
  // writes: GoodBasesNr, WindLength, GoodQVTresh. The three take 12 bytes.
  REngTrim Trim(std::size_t at) const { return {I32(at), I32(at + 4), I32(at + 8)}; }

private:
  std::uint64_t Bytes(std::size_t at, int n) const {
    std::uint64_t v = 0;
    // Runs from the highest byte down, so bytes 34 12 00 00 give 0x1234.
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p_[at + static_cast<std::size_t>(i)];
    return v;
  }
  const std::uint8_t* p_;
};

class TRecordWriter {
public:
  explicit TRecordWriter(std::uint8_t* p) : p_(p) {}
  void SetU8(std::size_t at, std::uint8_t v) { p_[at] = v; }
  void SetBool(std::size_t at, bool v) { p_[at] = v ? 1 : 0; }
  void SetU32(std::size_t at, std::uint32_t v) { SetBytes(at, v, 4); }
  // The cast keeps the bits of a negative number: -1 is stored as FF FF FF FF and read back as -1.
  void SetI32(std::size_t at, std::int32_t v) { SetU32(at, static_cast<std::uint32_t>(v)); }
  void SetDouble(std::size_t at, double d) { SetBytes(at, std::bit_cast<std::uint64_t>(d), 8); }
  void SetTrim(std::size_t at, const REngTrim& t) {
    SetI32(at, t.GoodBasesNr);
    SetI32(at + 4, t.WindLength);
    SetI32(at + 8, t.GoodQVTresh);
  }

private:
  void SetBytes(std::size_t at, std::uint64_t v, int n) {
    // Each shift brings the next byte to the bottom and the cast drops the rest; the lowest byte
    // lands first, as the reader expects.
    for (int i = 0; i < n; ++i) p_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::uint8_t* p_;
};

}  // namespace

std::string DecodeShortText(const std::uint8_t* p, std::size_t n) {
  // A length byte larger than the field is cut to the field, so a stored 200 in a 32-byte field
  // reads 32 bytes and not its neighbours.
  const std::size_t len = std::min<std::size_t>(p[0], n);
  return std::string(reinterpret_cast<const char*>(p + 1), len);
}

// The field takes n + 1 bytes at p, counting the length byte. Longer text is cut without notice,
// and no character set conversion is done.
void EncodeShortText(std::string_view text, std::size_t n, std::uint8_t* p) {
  // The limit of 255 holds even for a larger n, because the length must fit in one byte.
  const std::size_t len = std::min(text.size(), std::min<std::size_t>(n, 255));
  // Clearing the whole field first leaves zeros after a short text, so equal values give equal
  // bytes.
  std::memset(p, 0, n + 1);
  p[0] = static_cast<std::uint8_t>(len);
  std::memcpy(p + 1, text.data(), len);
}

RVyrDisk DecodeVyrDisk(const std::uint8_t* p) {
  const TRecordReader r(p);
  RVyrDisk d;
  d.ParentObject = r.U8(0);
  // The length byte and 32 characters fill bytes 1 to 33, which puts the next field at 34.
  d.ParentVersion = DecodeShortText(p + 1, 32);
  d.OrigLength = r.I32(34);
  d.Reversed = r.Bool(38);
  d.IsReference = r.Bool(39);
  d.IsPart = r.Bool(40);
  d.BasesNr = r.U32(41);
  // Each trim set takes 12 bytes: 45, then 57, then NoOfSamples at 69.
  d.EngTrim1 = r.Trim(45);
  d.EngTrim2 = r.Trim(57);
  d.NoOfSamples = r.U32(69);
  d.QVExist = r.Bool(73);
  d.GoodQVStart = r.I32(74);
  d.GoodQVEnd = r.I32(78);
  d.ContigClass = static_cast<char>(r.U8(82));
  d.Assembled = r.Bool(83);
  d.VeciniDepleated = r.Bool(84);
  d.AsmOffset = r.I32(85);
  d.IsContig = r.Bool(89);
  // The two doubles take 8 bytes each, so 90 and 98 lead to the flag at 106.
  d.DateAdd = r.Double(90);
  d.DateModify = r.Double(98);
  d.OBSOLETE = r.Bool(106);
  d.Disabled = r.Bool(107);
  d.IsAssembled = r.Bool(108);
  d.Checked = r.Bool(109);
  d.MetaData = r.I32(110);
  d.VectorsShow = r.Bool(114);
  d.VectorsColor = r.U32(115);
  d.Legacy = r.Bool(119);
  d.ShowLowQvBases = r.Bool(120);
  d.RainbowBkg = r.Bool(121);
  d.ShowMismatches = r.Bool(122);
  // From here to FontColor lie 14 values of 4 bytes without a gap: 123 + 14 * 4 = 179, where the
  // tags begin.
  d.RainbowTextClr = r.U32(123);
  d.BaseColorC = r.U32(127);
  d.BaseColorG = r.U32(131);
  d.BaseColorA = r.U32(135);
  d.BaseColorT = r.U32(139);
  d.BaseColorN = r.U32(143);
  d.BaseColorGap = r.U32(147);
  d.ColorEErrorB = r.U32(151);
  d.ColorESolvedB = r.U32(155);
  d.ColorSelectedB = r.U32(159);
  d.ColorBookmarkB = r.U32(163);
  d.ColorBookmarkT = r.U32(167);
  d.ColorBkg = r.U32(171);
  d.FontColor = r.U32(175);
  d.bTag1 = r.Bool(179);
  d.bTag2 = r.Bool(180);
  d.bTag3 = r.Bool(181);
  // The seven numbers fill 182 to 209, so the first long text starts at 210.
  for (std::size_t i = 0; i < 7; ++i) d.iTag[i] = r.I32(182 + 4 * i);
  // Each long text takes 256 bytes with its length byte, hence the steps 210, 466 and 722.
  d.sTag1 = DecodeShortText(p + 210, 255);
  d.sTag2 = DecodeShortText(p + 466, 255);
  d.sTag3 = DecodeShortText(p + 722, 255);
  return d;
}

std::string EncodeVyrDisk(const RVyrDisk& d) {
  // The buffer has its full size before any write, since the writer stores through a raw pointer
  // and cannot grow it.
  std::string out(kVyrDiskBytes, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  TRecordWriter r(p);
  r.SetU8(0, d.ParentObject);
  EncodeShortText(d.ParentVersion, 32, p + 1);
  r.SetI32(34, d.OrigLength);
  r.SetBool(38, d.Reversed);
  r.SetBool(39, d.IsReference);
  r.SetBool(40, d.IsPart);
  r.SetU32(41, d.BasesNr);
  r.SetTrim(45, d.EngTrim1);
  r.SetTrim(57, d.EngTrim2);
  r.SetU32(69, d.NoOfSamples);
  r.SetBool(73, d.QVExist);
  r.SetI32(74, d.GoodQVStart);
  r.SetI32(78, d.GoodQVEnd);
  // ContigClass goes through an unsigned byte in both directions, so its bits survive whether char
  // is signed or not.
  r.SetU8(82, static_cast<std::uint8_t>(d.ContigClass));
  r.SetBool(83, d.Assembled);
  r.SetBool(84, d.VeciniDepleated);
  r.SetI32(85, d.AsmOffset);
  r.SetBool(89, d.IsContig);
  r.SetDouble(90, d.DateAdd);
  r.SetDouble(98, d.DateModify);
  r.SetBool(106, d.OBSOLETE);
  r.SetBool(107, d.Disabled);
  r.SetBool(108, d.IsAssembled);
  r.SetBool(109, d.Checked);
  r.SetI32(110, d.MetaData);
  r.SetBool(114, d.VectorsShow);
  r.SetU32(115, d.VectorsColor);
  r.SetBool(119, d.Legacy);
  r.SetBool(120, d.ShowLowQvBases);
  r.SetBool(121, d.RainbowBkg);
  r.SetBool(122, d.ShowMismatches);
  r.SetU32(123, d.RainbowTextClr);
  r.SetU32(127, d.BaseColorC);
  r.SetU32(131, d.BaseColorG);
  r.SetU32(135, d.BaseColorA);
  r.SetU32(139, d.BaseColorT);
  r.SetU32(143, d.BaseColorN);
  r.SetU32(147, d.BaseColorGap);
  r.SetU32(151, d.ColorEErrorB);
  r.SetU32(155, d.ColorESolvedB);
  r.SetU32(159, d.ColorSelectedB);
  r.SetU32(163, d.ColorBookmarkB);
  r.SetU32(167, d.ColorBookmarkT);
  r.SetU32(171, d.ColorBkg);
  r.SetU32(175, d.FontColor);
  r.SetBool(179, d.bTag1);
  r.SetBool(180, d.bTag2);
  r.SetBool(181, d.bTag3);
  for (std::size_t i = 0; i < 7; ++i) r.SetI32(182 + 4 * i, d.iTag[i]);
  EncodeShortText(d.sTag1, 255, p + 210);
  EncodeShortText(d.sTag2, 255, p + 466);
  // The last field ends at byte 977, so kVyrDiskBytes must be at least 978; a new field behind it
  // needs a larger value.
  EncodeShortText(d.sTag3, 255, p + 722);
  return out;
}
