/*
 * Turns a project into bytes and back. The writer emits settings, sections, a check point and then
 * the samples; the reader recognises the version from the opening bytes and hands the stream to
 * the matching version's function. Sections are found by position alone, so reads must follow the
 * writes in order and width. Counts that do not fit throw through Need, while a wrong header or
 * failed check point returns Ok false. Either failure can leave the caller's project partly
 * filled, so it is usable only when Ok is true.
 */
#include "assembler/project_file_format.h"

#include <cstring>

#include "kestro/code_page.h"
#include "kestro/mem_stream.h"

namespace {

constexpr std::size_t kZeroBlock = 1024;
constexpr std::uint64_t kV4MinSize = 1032;       // a shorter or equal file cannot be one
// Counted from after the leading integer; only bytes 0 to 37 are looked at, the rest just moves
// the position on to the settings.
constexpr std::uint64_t kV3HeaderSize = 1062;
constexpr std::uint64_t kV3SettingsSize = 1179;
constexpr std::int32_t kDefaultMaximImport = 200;
// Highest values CheckRanges accepts; raise them together with any new choice, or files using it
// are refused.
constexpr std::uint8_t kLastInvalidFileOp = 2, kLastBatchType = 2, kLastAlignmentMode = 5;

const char* const kSectionEdits = "\r\n#EditMX";
const char* const kSectionInvalid = "\r\n#Invalid";
const char* const kSectionContig = "\r\n#Contig";
const char* const kSectionReference = "\r\n#Reference";
const char* const kSectionLog = "\r\n#Log";

// Text written by the original platform may be in its 8-bit code page.
std::string FromFileText(std::string s) {
  // Plain ASCII passes unchanged either way; only bytes that do not form UTF-8 are converted.
  return IsValidUtf8(s) ? s : Cp1252ToUtf8(s);
}

void Need(bool ok, const std::string& what) {
  if (!ok) throw EProjectDamaged(what);
}

void WriteTriple(TKestroMemStream& s, std::int32_t a, std::int32_t b, std::int32_t c) {
  s.WriteInteger(a);
  s.WriteInteger(b);
  s.WriteInteger(c);
}

void ReadTriple(TKestroMemStream& s, std::int32_t& a, std::int32_t& b, std::int32_t& c) {
  a = s.ReadInteger();
  b = s.ReadInteger();
  c = s.ReadInteger();
}

// Entries 0 .. counter, whatever the vector holds: a reader takes exactly that many.
void WriteEdits(TKestroMemStream& s, const std::vector<RProjectEdit>& edits, std::int32_t counter) {
  // counter must not be negative, since the cast would turn it into a huge bound; the caller
  // writes edits only for a positive one. With counter 2 and one stored edit, entries 1 and 2 go
  // out as zeros.
  for (std::size_t k = 0; k <= static_cast<std::size_t>(counter); ++k) {
    const RProjectEdit e = k < edits.size() ? edits[k] : RProjectEdit{};
    s.WriteChar(e.EdtBase);
    s.WriteChar(e.OrigBase);
    s.WriteByte(e.Mismatch);
  }
}

// count entries of 3 bytes, checked against the bytes left before anything is allocated.
std::vector<RProjectEdit> ReadEdits(TKestroMemStream& s, std::int64_t count) {
  // The sign is tested first because the cast would make a negative count huge. Five entries need
  // 15 bytes. The 64-bit count keeps both the product and the caller's counter + 1 from
  // overflowing.
  Need(count >= 0 && static_cast<std::uint64_t>(count) * 3 <= s.Remaining(),
       "The edit history (" + std::to_string(count) + " entries) does not fit in the file.");
  std::vector<RProjectEdit> edits(static_cast<std::size_t>(count));
  for (RProjectEdit& e : edits) {
    e.EdtBase = s.ReadChar();
    e.OrigBase = s.ReadChar();
    e.Mismatch = s.ReadByte();
  }
  return edits;
}

// Shared by both versions and run as soon as the settings are read, before any of these values
// steers further reading.
void CheckRanges(const RProjectFile& p) {
  Need(p.SavedSamples >= 0, "The sample count is negative.");
  Need(p.EditCounter >= 0, "The edit counter is negative.");
  Need(p.InvalidFileOp <= kLastInvalidFileOp, "Unknown operation for invalid files.");
  Need(p.BatchType <= kLastBatchType, "Unknown batch type.");
  Need(p.AlignmentMode <= kLastAlignmentMode, "Unknown alignment mode.");
}

// Each sample: a count and that many bytes, the count checked against the bytes left.
void ReadSamples(TKestroMemStream& s, RProjectFile& p) {
  for (std::int32_t k = 0; k < p.SavedSamples; ++k) {
    const std::int32_t n = s.ReadInteger();
    Need(n >= 0 && static_cast<std::uint64_t>(n) <= s.Remaining(),
         "Sample " + std::to_string(k + 1) + " claims " + std::to_string(n) + " bytes; " +
             std::to_string(s.Remaining()) + " are left.");
    // Samples are added one by one, with no space reserved for SavedSamples, because that count is
    // still unproven here. An empty sample is valid and still takes its four count bytes.
    p.Samples.push_back(s.ReadCharacters(n));
  }
}

void WriteSettings(TKestroMemStream& s, const RProjectFile& p) {
  // The count comes from the list itself, not from SavedSamples, so it agrees with the loop that
  // later writes the samples.
  s.WriteInteger(static_cast<std::int32_t>(p.Samples.size()));
  s.WriteInteger(p.InitialFiles);
  s.WriteInteger(p.TotalMismatches);
  s.WriteInteger(p.QVTreshold);
  s.WriteBoolean(p.LowQualityInput);
  s.WriteByte(p.InvalidFileOp);
  s.WriteBoolean(p.AutoSaveContig);
  s.WriteBoolean(p.ShowVectors);
  s.WritePadding(2);
  for (std::int32_t c : p.Colors) s.WriteInteger(c);
  s.WriteInteger(p.RulerOffset);
  s.WriteInteger(p.EditCounter);
  WriteTriple(s, p.EngTrim.GoodBasesNr, p.EngTrim.WindLength, p.EngTrim.GoodQVTresh);
  WriteTriple(s, p.EngScor.Match, p.EngScor.NonMatch, p.EngScor.GapOpen);
  WriteTriple(s, p.EngAsm.WordSize, p.EngAsm.IdentProc, p.EngAsm.MinOverlap);
  WriteTriple(s, p.EngSNP.ScanDistance, p.EngSNP.AreaRatio, p.EngSNP.OverlapArea);
  s.WriteByte(p.BatchType);
  s.WriteByte(p.AlignmentMode);
  s.WritePadding(1);
  s.WriteBoolean(p.FixHomopolymers);
  s.WriteInteger(p.MaximImport);
  s.WriteBoolean(p.TrusFastaFiles);
  s.WriteBoolean(p.RecomputeQVs);
}

// Mirrors WriteSettings field by field; a change to one needs the same change in the other, or
// every later value shifts.
void ReadSettings4(TKestroMemStream& s, RProjectFile& p) {
  p.SavedSamples = s.ReadInteger();
  p.InitialFiles = s.ReadInteger();
  p.TotalMismatches = s.ReadInteger();
  p.QVTreshold = s.ReadInteger();
  p.LowQualityInput = s.ReadBoolean();
  p.InvalidFileOp = s.ReadByte();
  p.AutoSaveContig = s.ReadBoolean();
  p.ShowVectors = s.ReadBoolean();
  s.ReadPadding(2);
  for (std::int32_t& c : p.Colors) c = s.ReadInteger();
  p.RulerOffset = s.ReadInteger();
  p.EditCounter = s.ReadInteger();
  ReadTriple(s, p.EngTrim.GoodBasesNr, p.EngTrim.WindLength, p.EngTrim.GoodQVTresh);
  ReadTriple(s, p.EngScor.Match, p.EngScor.NonMatch, p.EngScor.GapOpen);
  ReadTriple(s, p.EngAsm.WordSize, p.EngAsm.IdentProc, p.EngAsm.MinOverlap);
  ReadTriple(s, p.EngSNP.ScanDistance, p.EngSNP.AreaRatio, p.EngSNP.OverlapArea);
  p.BatchType = s.ReadByte();
  p.AlignmentMode = s.ReadByte();
  s.ReadPadding(1);
  p.FixHomopolymers = s.ReadBoolean();
  p.MaximImport = s.ReadInteger();
  // Zero or a negative limit is replaced by 200 instead of refusing the file.
  if (p.MaximImport < 1) p.MaximImport = kDefaultMaximImport;
  p.TrusFastaFiles = s.ReadBoolean();
  p.RecomputeQVs = s.ReadBoolean();
  CheckRanges(p);
}

RProjectRead ReadVersion4(TKestroMemStream& s, const std::string& name, RProjectFile& p) {
  if (s.Size() <= kV4MinSize) return {false, "  " + name + " is not a valid project file! Size doesn't match"};
  // The dispatcher has already consumed the two opening texts, so reading restarts and skips them
  // (32 bytes) together with the first padding block.
  s.SetPosition(0);
  s.ReadPadding(32 + kZeroBlock);
  p = RProjectFile{};
  p.Version = 4;
  ReadSettings4(s, p);
  s.ReadPadding(kZeroBlock);
  s.ReadStringA();  // section markers are not compared
  // A counter of 3 is followed by four entries, 0 to 3, but a counter of 0 by none at all. The
  // counter is widened before adding 1 so that its largest value cannot overflow.
  if (p.EditCounter > 0) p.Edits = ReadEdits(s, std::int64_t{p.EditCounter} + 1);
  s.ReadStringA();
  p.SmplUnAssem = s.ReadStringList();
  p.SmplInvalid = s.ReadStringList();
  s.ReadStringA();
  p.ContigPrefix = FromFileText(s.ReadStringA());
  p.ContigExt = FromFileText(s.ReadStringA());
  s.ReadStringA();
  p.ReferenceName = FromFileText(s.ReadStringA());
  s.ReadStringA();
  p.LogText = FromFileText(s.ReadStringA());
  // The check point stands before the samples, so a mismatch stops the read before any sample is
  // loaded.
  if (!s.ReadCheckPoint()) return {false, "  " + name + " is corrupted!"};
  ReadSamples(s, p);
  return {true, {}};
}

std::int32_t LE32(std::span<const std::uint8_t> r, std::size_t at) {
  std::uint32_t v = 0;
  // Starts from the highest byte: 78 56 34 12 (hex) becomes 0x12345678 whatever the machine's byte
  // order. The caller must make sure that four bytes exist at this position.
  for (int k = 3; k >= 0; --k) v = (v << 8) | r[at + static_cast<std::size_t>(k)];
  return static_cast<std::int32_t>(v);
}

// The version 3 settings record, 1179 bytes.
void ReadSettings3(std::span<const std::uint8_t> r, RProjectFile& p) {
  // Fields are picked by fixed offset, unlike the sequential version 4 read. The last one ends at
  // byte 126, well within the record.
  auto i32 = [&](std::size_t at) { return LE32(r, at); };
  p.SavedSamples = i32(0);
  p.InitialFiles = i32(4);
  p.TotalMismatches = i32(8);
  p.QVTreshold = i32(12);
  p.BatchType = r[17] ? 2 : 0;      // baBatchPtrn or baManual
  p.InvalidFileOp = r[18] ? 1 : 0;  // opCopy or opNothing
  p.AutoSaveContig = r[19] != 0;
  p.EngTrim = {i32(20), i32(24), i32(28)};
  p.EngScor = {i32(32), i32(36), i32(40)};
  p.EngAsm = {i32(44), i32(48), i32(52)};
  p.EditCounter = i32(56);
  p.ShowVectors = r[61] != 0;
  // The 14 colours fill bytes 64 to 119.
  for (std::size_t c = 0; c < kProjectColors; ++c) p.Colors[c] = i32(64 + 4 * c);
  p.RulerOffset = i32(123);
  // What version 3 did not store takes the values every such project had.
  p.LowQualityInput = false;
  p.AlignmentMode = 0;
  p.FixHomopolymers = true;
  p.MaximImport = kDefaultMaximImport;
  p.TrusFastaFiles = false;
  p.RecomputeQVs = false;
  p.EngSNP = REngSNP{};
  CheckRanges(p);
}

bool ShortText16(std::span<const std::uint8_t> h, std::size_t at, const char* text) {
  // A length byte of 16 and then the characters, 17 bytes in all, which is why the second header
  // text starts at 17.
  return h[at] == 16 && std::memcmp(h.data() + at + 1, text, 16) == 0;
}

RProjectRead ReadVersion3(TKestroMemStream& s, const std::string& name, RProjectFile& p) {
  if (s.Size() <= kV3HeaderSize)
    return {false, "  " + name + " is not a valid project file! Size doesn't match."};
  s.SetPosition(0);
  s.ReadInteger();
  const auto header = s.ReadSpan(kV3HeaderSize);
  if (!ShortText16(header, 0, kProjectMagic)) return {false, "  " + name + " is not a valid DNA Tolvo project file!"};
  if (!ShortText16(header, 17, kProjectVersion3)) return {false, {}};
  // This count sits right behind the two header texts and is separate from the edit counter in the
  // settings; the two are compared once both are known.
  const std::int32_t edits = LE32(header, 34);
  p = RProjectFile{};
  p.Version = 3;
  ReadSettings3(s.ReadSpan(kV3SettingsSize), p);
  Need(edits >= 0, "The edit history count is negative.");
  // The counter sizes the job's edit history: it may not claim edits the file lacks.
  Need(p.EditCounter == 0 || p.EditCounter < edits,
       "The edit counter (" + std::to_string(p.EditCounter) + ") claims more edits than the file holds.");
  // Here the header's count, not the counter, says how many entries follow: 5 entries take 15
  // bytes and allow a counter of at most 4.
  if (edits > 0) p.Edits = ReadEdits(s, edits);
  p.SmplUnAssem = s.ReadStringList();
  p.SmplInvalid = s.ReadStringList();
  // Strings whose result is dropped must still be read, since each one moves the stream to the
  // next value.
  s.ReadStringA();
  s.ReadStringA();
  p.ContigPrefix = FromFileText(s.ReadStringA());
  p.ContigExt = FromFileText(s.ReadStringA());
  p.ReferenceName = FromFileText(s.ReadStringA());
  s.ReadStringA();
  p.LogText = FromFileText(s.ReadStringA());
  s.ReadStringA();
  if (!s.ReadCheckPoint()) return {false, "  This project file is corrupted!"};
  ReadSamples(s, p);
  return {true, {}};
}

bool LooksLikeVersion3(const TKestroMemStream& s) {
  // Up to 1062 header bytes after the leading integer; missing bytes count as zero.
  std::array<std::uint8_t, 40> h{};
  // Works on the raw bytes, so the stream position stays where the dispatcher left it.
  const std::string& b = s.Bytes();
  for (std::size_t k = 0; k < h.size() && 4 + k < b.size(); ++k) h[k] = static_cast<std::uint8_t>(b[4 + k]);
  return ShortText16(h, 0, kProjectMagic) && ShortText16(h, 17, kProjectVersion3);
}

}  // namespace

std::string WriteProjectFile(const RProjectFile& p) {
  TKestroMemStream s;
  s.WriteCharacters(kProjectMagic);
  // Both texts are exactly 16 characters, the version being filled up with spaces; the dispatcher
  // compares them in full.
  s.WriteCharacters(kProjectVersion4);
  s.WritePadding(kZeroBlock);
  WriteSettings(s, p);
  s.WritePadding(kZeroBlock);
  s.WriteStringA(kSectionEdits);
  if (p.EditCounter > 0) WriteEdits(s, p.Edits, p.EditCounter);
  s.WriteStringA(kSectionInvalid);
  s.WriteStringList(p.SmplUnAssem);
  s.WriteStringList(p.SmplInvalid);
  s.WriteStringA(kSectionContig);
  s.WriteStringA(p.ContigPrefix);
  s.WriteStringA(p.ContigExt);
  s.WriteStringA(kSectionReference);
  s.WriteStringA(p.ReferenceName);
  s.WriteStringA(kSectionLog);
  s.WriteStringA(p.LogText);
  s.WriteCheckPoint();
  for (const std::string& sample : p.Samples) {
    // The length goes out even for an empty sample, because the reader expects one per counted
    // sample.
    s.WriteInteger(static_cast<std::int32_t>(sample.size()));
    s.WriteCharacters(sample);
  }
  return s.Bytes();
}

RProjectRead ReadProjectFile(std::string_view bytes, const std::string& name, RProjectFile& out) {
  TKestroMemStream s;
  s.PushData(bytes);
  s.SetPosition(0);
  s.ReadInteger();  // the dispatcher reads and drops the leading integer first
  // The layouts cannot be confused: version 3 has a length byte of 16 at offset 4, where version 4
  // has a letter of its opening text.
  if (LooksLikeVersion3(s)) return ReadVersion3(s, name, out);
  // Version 4 has no leading integer, so its texts are read from the very start.
  s.SetPosition(0);
  if (s.ReadCharacters(16) == kProjectMagic && s.ReadCharacters(16) == kProjectVersion4)
    return ReadVersion4(s, name, out);
  return {false, "  " + name + " is not a valid project file!"};
}
