/*
 * Parses an ABIF trace file into header, four channels and two sets of base calls, logging what it
 * finds. The load functions all end in Parse, which first lets the directory entries record
 * offsets and counts, then checks these against the file size, and only then decodes the arrays
 * they point to. The decoding steps rely on those checks, so their order matters. Trouble with
 * side 1 or the channels fails the load, whereas a damaged side 2 is dropped and loading goes on.
 * NoOfSamples, set while the channels are checked, later sizes every decoded channel and goes to
 * the peak repair.
 */
#include "sanger/abif_reader.h"

#include <algorithm>
#include <filesystem>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kestro/ascii_case.h"
#include "kestro/assertion.h"
#include "kestro/file_buffer.h"
#include "kestro/file_kind.h"
#include "kestro/ram_log.h"
#include "sanger/abif_parts.h"
#include "sanger/abif_peaks.h"
#include "sanger/cpu_features.h"
#include "sanger/dna_utils.h"

namespace {

const char* const kPrematureEnd =
    "Premature end of file. This ABI file is corrupt! Please send it to us and we will try to "
    "recover the information.";
const char* const kInvalidFile =
    "Invalid ABI file. Please send this file to us and we will try to recover the information "
    "from it.";

// 16 MiB. ReadAndParse releases the thread's buffer after a file that made it grow beyond this.
constexpr std::size_t kKeptFileBuffer = 16u << 20;

std::string Num(std::uint64_t v) { return std::to_string(v); }

#if defined(__x86_64__)
// Of the letters a + k (k in 16 * half..16 * half + 15), the called ones (-1), lower case,
// at k % 16 of both 16-byte lanes.
constexpr std::array<std::int8_t, 32> CalledTable(int half) {
  // Both lanes get the same 16 entries because the AVX2 byte shuffle looks up within each 128-bit
  // lane separately.
  std::array<std::int8_t, 32> t{};
  for (int k = 0; k < 16; ++k) {
    const int letter = 'a' + 16 * half + k;
    // In half 1, k = 0 is q and k = 9 is z; the entries after z stay 0.
    if (letter <= 'z' && dna_detail::kCalledBase[static_cast<unsigned char>(letter)]) t[k] = t[16 + k] = -1;
  }
  return t;
}
// The alignment is required: _mm256_load_si256 faults on an address that is not a multiple of 32.
alignas(32) constexpr std::array<std::int8_t, 32> kCalledLow = CalledTable(0), kCalledHigh = CalledTable(1);

// IsCalledBaseLetter 32 letters a step, each other letter made an N; how many were done.
// Folded to lower case a called letter lies in a..y: a table of 16 for each half of that
// range says which.
__attribute__((target("avx2"))) std::size_t CalledLettersAvx2(char* s, std::size_t n, bool& replaced) {
  static_assert(sizeof(char) == 1);
  const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCalledLow.data()));    // a..p
  const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCalledHigh.data()));  // q..y
  const __m256i fold = _mm256_set1_epi8(0x20), a = _mm256_set1_epi8('a'), N = _mm256_set1_epi8('N');
  const __m256i last = _mm256_set1_epi8('y' - 'a'), lastLow = _mm256_set1_epi8(15);
  std::size_t k = 0;
  for (; k + 32 <= n; k += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
    // Setting bit 0x20 folds case, so C and c both give index 2. Bytes below a wrap around to
    // large unsigned values: '-' (0x2D) gives 204.
    const __m256i idx = _mm256_sub_epi8(_mm256_or_si256(v, fold), a);
    // The smaller of idx and 24 equals idx exactly when idx <= 24 unsigned; AVX2 has no unsigned
    // byte comparison. The test is needed because the shuffle looks at the low four bits: byte
    // 0x83 gives index 66, which would otherwise read the entry of s.
    const __m256i inRange = _mm256_cmpeq_epi8(_mm256_min_epu8(idx, last), idx);
    const __m256i inLow = _mm256_cmpeq_epi8(_mm256_min_epu8(idx, lastLow), idx);
    // The shuffle takes the index modulo 16, so t (19) reads entry 3 of the high table; inLow
    // picks the table that applies.
    const __m256i listed =
        _mm256_blendv_epi8(_mm256_shuffle_epi8(high, idx), _mm256_shuffle_epi8(low, idx), inLow);
    const __m256i ok = _mm256_and_si256(inRange, listed);
    // All 32 mask bits set reads as -1, so a block is written back only when it holds a letter to
    // replace. The stored letters come from v, not from the folded copy, and so keep their case.
    if (_mm256_movemask_epi8(ok) != -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + k), _mm256_blendv_epi8(N, v, ok));
      replaced = true;
    }
  }
  // A multiple of 32; the caller handles the remaining 0 to 31 letters.
  return k;
}
#endif

std::string TagName(const char* name, std::int64_t number) {
  return std::string(name) + " " + std::to_string(number);
}

// Cuts after the last slash or backslash, whatever the platform; a path without either is returned
// whole.
std::string ShortName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

TAbiObj::TAbiObj(TRamLog& aLog) : Log(aLog) { Clear(); }

// An index outside 1..4 is clamped to the nearest channel instead of reading past the table.
TAbiTrace& TAbiObj::Trace(int i) {
  TAbiTrace* t[4] = {&Trace1, &Trace2, &Trace3, &Trace4};
  return *t[std::clamp(i, 1, 4) - 1];
}

const TAbiTrace& TAbiObj::Trace(int i) const { return const_cast<TAbiObj*>(this)->Trace(i); }

// LeavePointsInFile is not reset, since it is set before a load and every load starts here.
void TAbiObj::Clear() {
  FFileName.clear();
  NoOfSamples = 0;
  H = TAbiHeader{};
  Directories.clear();
  for (int i = 1; i <= 4; ++i) Trace(i) = TAbiTrace{};
  Side1 = TSide{};
  Side2 = TSide{};
  FBaseOrder.clear();
  FPointsFile = {};
}

bool TAbiObj::LoadFromFile(const std::string& FName, bool /*WriteLog*/) {
  std::string err;
  const TFileLoad load = ReadAndParse(FName, err);
  if (load == TFileLoad::Missing) {
    // ReadAndParse reports Missing for anything that is not a regular file, a directory included.
    // Only a path that KindOfPath also finds missing counts as a caller error; the others get the
    // read error logged below.
    if (KindOfPath(FName) == TPathKind::Missing) {
      KAssert(false);  // a caller error; with checks off, a logged failure
      Log.AddError("File does not exist!");
      return false;
    }
  }
  if (load == TFileLoad::Missing || load == TFileLoad::Unread) Log.AddError(err);
  return load == TFileLoad::Loaded;
}

bool TAbiObj::LoadFromFileIfPresent(const std::string& FName, bool& missing) {
  std::string err;
  const TFileLoad load = ReadAndParse(FName, err);
  missing = load == TFileLoad::Missing;
  // Refused needs no message here, as the parser has already logged its reason.
  if (load == TFileLoad::Unread) Log.AddError(err);
  return load == TFileLoad::Loaded;
}

TAbiObj::TFileLoad TAbiObj::ReadAndParse(const std::string& FName, std::string& err) {
  // LoadFromBytes clears again, but a failed read never gets that far and must not leave the
  // previous file's data behind.
  Clear();
  FFileName = FName;
  // One buffer per thread, reused from file to file: a folder of traces then reads into
  // memory that is already mapped. A very large file's buffer is given back. Only the
  // parts the parser uses are read.
  thread_local TFileBuffer bytes;
  if (!ReadAbifParts(FName, bytes, &err)) {
    // Looked into only after a failure, so a file read costs no check of its own.
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // Missing.
    return std::filesystem::is_regular_file(FName, ec) ? TFileLoad::Unread : TFileLoad::Missing;
  }
  const bool ok = LoadFromBytes(bytes.Bytes(), FName);
  // Points left in the file refer to this buffer, so they are decoded before it is released. After
  // such a large file PointsInFile gives null and Trace(i).Points is filled, even with
  // LeavePointsInFile set.
  if (bytes.Capacity() > kKeptFileBuffer) {
    DecodePointsInFile();
    bytes.Release();
  }
  return ok ? TFileLoad::Loaded : TFileLoad::Refused;
}

bool TAbiObj::LoadFromBytes(TFileBytes file, const std::string& FName) {
  Clear();
  FFileName = FName;
  // Turns exceptions from the parsing steps, such as the out_of_range of ReadPeaks, into a logged
  // refusal. Fields filled before the failure keep their values until the next Clear.
  try {
    return Parse(file);
  } catch (const std::exception&) {
    Log.AddError(kInvalidFile);
    return false;
  }
}

bool TAbiObj::Parse(TFileBytes file) {
  if (file.size() < 512) {
    Log.AddError("The size of this ABI file is invalid!");
    return false;
  }
  H = ReadAbiHeader(file);
  if (!CheckMagic()) return false;
  if (H.MainDirectory.DataOffset >= file.size() ||
      !ReadAbiDirectory(file, H.MainDirectory, Directories)) {
    Log.AddError(kPrematureEnd);
    return false;
  }
  // Entries are applied in directory order, so of two entries for the same array the later one
  // wins.
  for (const RDirEntry& e : Directories) ApplyTag(file, e);
  if (!CheckTraces(file)) return false;
  if (NoOfSamples <= 5) {
    Log.AddError("This ABI file has no chromatogram!");
    return false;
  }
  if (!CheckBaseOrder() || !CheckSides(file)) return false;

  // Too few bases does not stop the parse: a file with 7 bases still has its arrays filled, but
  // the load returns false.
  bool result = Side1.NrOfBases >= kMinBases;
  const auto fewBases = [] { return "This ABI file has less less than " + Num(kMinBases) + " bases!"; };
  if (!result) Log.AddError(fewBases());
  if (Side2.NrOfBases > 0 && Side2.NrOfBases < kMinBases)
    Log.AddVerb("The second set of base calls holds only " + Num(Side2.NrOfBases) + " bases.");

  bool replaced = false;
  ReadLetters(file, Side1, replaced);
  ReadLetters(file, Side2, replaced);
  if (replaced) Log.AddWarn("Invalid bases detected and automatically fixed.");

  // For side 2 ReadPeaks never returns false; it drops the side instead, so the second result can
  // be ignored.
  if (!ReadPeaks(file, Side1, true)) return false;
  ReadPeaks(file, Side2, false);
  RepairPeakPositions(Side1, Side2, NoOfSamples, ShortName(FFileName), Log);
  // Twelve letters with only eight positions pass the first test and fail here. Testing result
  // first keeps the error from being logged twice.
  if (result && Side1.NrOfBases < kMinBases) {  // cut to the positions present
    Log.AddError(fewBases());
    result = false;
  }

  // Read after the repair, because QvMX is sized by NrOfBases, which the repair may have changed.
  ReadQvs(file, Side1);
  ReadQvs(file, Side2);
  if (LeavePointsInFile) FPointsFile = file;
  else
    for (int i = 1; i <= 4; ++i) ReadPoints(file, Trace(i));
  Log.AddHint("We strongly recommend you to use the SCF format instead of ABI!");
  return result;
}

bool TAbiObj::CheckMagic() {
  if (SameTextAscii(H.MagicNumber, "abif")) return true;
  if (H.MagicNumber == ".scf")
    Log.AddError("This is a SCF file with a wrong extension.\r\nPlease correct file's extension "
                 "and try again.");
  else
    Log.AddError("This ABI file is corrupt! Please send it to us and we will try to recover the "
                 "information.");
  return false;
}

void TAbiObj::ApplyTag(TFileBytes file, const RDirEntry& e) {
  if (!AbifTagUsed(e)) return;  // only these are read from the file (ReadAbifParts)
  // An entry without elements gets position 0, whatever its data field holds.
  const std::uint64_t pos = e.NrOfElems ? e.DataPos() : 0;
  if (e.Tag == AbifTag("FWO_")) {
    // Cleared first, so a later unusable entry also discards an earlier good one and
    // CheckBaseOrder then refuses the file.
    FBaseOrder.clear();
    if (e.DataSize >= 4 && InFile(file, pos, 4, 1))
      FBaseOrder.assign(reinterpret_cast<const char*>(file.data() + pos), 4);
  } else if (e.Tag == AbifTag("DATA")) {
    // DATA 9 fills channel 1 and DATA 12 channel 4.
    TAbiTrace& t = Trace(e.Number - 8);
    t.Offset = pos;
    t.NumberOf = e.NrOfElems;
  } else {  // PBAS, PLOC or PCON
    TSide& s = e.Number == 1 ? Side1 : Side2;
    if (e.Tag == AbifTag("PBAS")) {
      s.BaseArrayOfset = pos;
      s.NrOfBases = e.NrOfElems;
    } else if (e.Tag == AbifTag("PLOC")) {
      s.PtrsMXOffset = pos;
      s.NrOfPtrs = e.NrOfElems;
    } else {
      s.QvOffset = pos;
      s.QvCount = e.NrOfElems;
    }
  }
}

// Checks that each channel's two-byte points lie in the file, which ReadPoints relies on, and sets
// NoOfSamples to the longest count.
bool TAbiObj::CheckTraces(TFileBytes file) {
  for (int i = 1; i <= 4; ++i) {
    const TAbiTrace& t = Trace(i);
    if (!InFile(file, t.Offset, t.NumberOf, 2)) {
      Log.AddVerb(TagName("DATA", i + 8) + " lies beyond the end of the file.");
      Log.AddError(kPrematureEnd);
      return false;
    }
    NoOfSamples = std::max(NoOfSamples, t.NumberOf);
  }
  for (int i = 1; i <= 4; ++i)
    if (Trace(i).NumberOf != NoOfSamples) {
      // Only logged here, once; ReadPoints does the padding.
      Log.AddVerb("Mismatch between the number of samples in the 4 traces! Expanding all other 3 "
                  "traces to the length of the longest trace.");
      break;
    }
  return true;
}

// The four channels must be named by A, C, G and T, each once.
bool TAbiObj::CheckBaseOrder() {
  // Sorting tests for a permutation: "gatc" becomes "GATC" and sorts to "ACGT", while "GATT" sorts
  // to "AGTT" and is refused, as is an empty order.
  const std::string order = UpperCaseAscii(FBaseOrder);
  std::string sorted = order;
  std::sort(sorted.begin(), sorted.end());
  if (sorted != "ACGT") {
    Log.AddError("This ABI file does not name the order of its four traces (FWO_ tag missing or "
                 "invalid)!");
    return false;
  }
  for (int i = 1; i <= 4; ++i) Trace(i).Name = order[i - 1];
  return true;
}

// Side 1 must lie inside the file; a damaged side 2 is dropped. Peak positions are
// checked when read, since a short array is cut rather than refused.
bool TAbiObj::CheckSides(TFileBytes file) {
  // The name left in what is also the result, so what must be empty on entry; it still is for side
  // 2, since side 1 has passed by then.
  const auto fits = [&](const TSide& s, std::string* what) {
    if (!InFile(file, s.BaseArrayOfset, s.NrOfBases, 1)) *what = "PBAS";
    else if (!InFile(file, s.QvOffset, s.QvCount, 1)) *what = "PCON";
    return what->empty();
  };
  std::string what;
  if (!fits(Side1, &what)) {
    Log.AddVerb(TagName(what.c_str(), 1) + " lies beyond the end of the file.");
    Log.AddError(kPrematureEnd);
    return false;
  }
  if (Side2.NrOfBases == 0)
    DropSide2("This ABI file holds no second set of base calls.");
  else if (!fits(Side2, &what))
    DropSide2("The second set of base calls was ignored: its " + what +
              " lies beyond the end of the file.");
  return true;
}

// The reset sets NrOfBases to 0, which makes the later ReadPeaks and ReadQvs calls return at once
// for side 2.
void TAbiObj::DropSide2(const std::string& why) {
  Log.AddVerb(why);
  Side2 = TSide{};
}

// Relies on CheckSides for the bounds. The flag replaced is set but never cleared here, so one
// warning can cover both sides.
void TAbiObj::ReadLetters(TFileBytes file, TSide& side, bool& replaced) {
  side.BaseArray.assign(reinterpret_cast<const char*>(file.data() + side.BaseArrayOfset),
                        side.NrOfBases);
  std::size_t k = 0;
#if defined(__x86_64__)
  if (CpuHasAvx2()) k = CalledLettersAvx2(side.BaseArray.data(), side.BaseArray.size(), replaced);
#endif
  // Goes on where the wide loop stopped: of 70 letters that one does 64 and this one 6. Without
  // AVX2 it does them all.
  for (; k < side.BaseArray.size(); ++k) {
    char& c = side.BaseArray[k];
    if (!IsCalledBaseLetter(static_cast<std::uint8_t>(c))) {
      c = 'N';
      replaced = true;
    }
  }
}

bool TAbiObj::ReadPeaks(TFileBytes file, TSide& side, bool isSide1) {
  if (!isSide1 && side.NrOfBases == 0) return true;
  if (side.NrOfPtrs == 0) {
    if (isSide1) {
      Log.AddError("Number of pointers to samples is: zero!");
      return false;
    }
    DropSide2("The second set of base calls was ignored: it has no pointers to samples.");
    return true;
  }
  if (!InFile(file, side.PtrsMXOffset, side.NrOfPtrs, 2)) {
    const std::uint64_t pos = side.PtrsMXOffset;
    // Keeps the whole positions that are present: in a file of 1000 bytes, an array at 901 has 99
    // bytes left and gives 49 positions.
    side.NrOfPtrs = pos < file.size() ? static_cast<std::uint32_t>((file.size() - pos) / 2) : 0;
    Log.AddVerb("PtrsMXOffset deyond end of file! The program will attempt to recover data from "
                "file.");
    if (side.NrOfPtrs == 0) {
      // Caught in LoadFromBytes, which logs kInvalidFile and refuses the file.
      if (isSide1) throw std::out_of_range("PLOC 1 past the end of the file");
      DropSide2("The second set of base calls was ignored: its PLOC lies beyond the end of the "
                "file.");
      return true;
    }
  }
  // The extra element is the unused index 0. The sum is made in 64 bits so that the largest 32-bit
  // count cannot wrap to 0.
  side.Ptr2Smpl.assign(std::uint64_t{side.NrOfPtrs} + 1, 0);
  DecodeBe16(file.data() + side.PtrsMXOffset, side.Ptr2Smpl.data() + 1, side.NrOfPtrs);
  return true;
}

void TAbiObj::ReadQvs(TFileBytes file, TSide& side) {
  if (side.NrOfBases == 0) return;
  side.QvMX.assign(side.NrOfBases, 0);
  if (side.QvCount == 0) {
    Log.AddInfo("This file does not contain information about quality of the called bases. It "
                "is HIGHLY recommended to activate the internal base caller!!");
    // The QVs stay zero, yet the count now equals the number of bases, and AbiProperties reports
    // it so.
    side.QvCount = side.NrOfBases;
    return;
  }
  if (side.QvCount < side.NrOfBases)
    Log.AddVerb("Not all bases have a QV assigned! Bases: " + Num(side.NrOfBases) +
                ". QVs: " + Num(side.QvCount));
  else if (side.QvCount > side.NrOfBases)
    Log.AddVerb("QV matrix larger than number of bases: " + Num(side.NrOfBases) +
                ". QVs: " + Num(side.QvCount));
  // With 500 bases and 480 QVs the last 20 keep the 0 set above; surplus QVs are not copied.
  WidenBytes(file.data() + side.QvOffset, side.QvMX.data(), std::min(side.QvCount, side.NrOfBases));
}

void TAbiObj::DecodePointsInFile() {
  if (FPointsFile.empty()) return;
  for (int i = 1; i <= 4; ++i) ReadPoints(FPointsFile, Trace(i));
  // Dropping the bytes makes PointsInFile return null, which tells callers to use Trace(i).Points.
  FPointsFile = {};
}

const std::uint8_t* TAbiObj::PointsInFile(int i) const {
  return FPointsFile.empty() ? nullptr : FPointsFile.data() + Trace(i).Offset;
}

// NumberOf never exceeds NoOfSamples, the maximum over the channels, so decoding stays inside
// Points. A channel of 8990 points in a file of 9000 samples ends in ten zeros.
void TAbiObj::ReadPoints(TFileBytes file, TAbiTrace& trace) {
  trace.Points.assign(NoOfSamples, 0);
  DecodeBe16(file.data() + trace.Offset, trace.Points.data(), trace.NumberOf);
}

std::string TAbiObj::AbiProperties() const {
  const std::string crlf = "\r\n";
  return "  File version: \t" + Num(H.Version) + crlf +
         "  No of bases1: \t" + Num(Side1.NrOfBases) + crlf +
         "  No of bases2: \t" + Num(Side2.NrOfBases) + crlf +
         "  No of QVs 1: \t" + Num(Side1.QvCount) + crlf +
         "  No of QVs 2: \t" + Num(Side2.QvCount) + crlf +
         "  No of pointers1: \t" + Num(Side1.NrOfPtrs) + crlf +
         "  No of pointers2: \t" + Num(Side2.NrOfPtrs) + crlf +
         "  Tags: \t" + H.AbiTags + crlf;
}

std::string TAbiObj::ReturnAddresses() const {
  const std::string crlf = "\r\n";
  // Widened to 64 bits so that 28 * n cannot overflow; 100 entries give 2800 bytes.
  const std::uint64_t n = H.MainDirectory.NrOfElems;
  std::string out = "Header size: 28 Bytes x " + std::to_string(n) + " = " + std::to_string(28 * n) +
                    ". Header count: " + std::to_string(n) + " records" + crlf;
  out += ". Header address: " + std::to_string(H.MainDirectory.DataOffset) + crlf;
  out += "Bases array ofset1: " + std::to_string(Side1.BaseArrayOfset) + crlf;
  out += "Bases array ofset2: " + std::to_string(Side2.BaseArrayOfset) + crlf;
  out += "Ptrs array offset1: " + std::to_string(Side1.PtrsMXOffset) + crlf;
  out += "Ptrs array offset2: " + std::to_string(Side2.PtrsMXOffset) + crlf;
  // The std::string in front matters: adding a char to a bare literal would move the pointer
  // instead of appending the letter.
  out += std::string("Trace order: ") + Trace1.Name + ' ' + Trace2.Name + ' ' + Trace3.Name + ' ' + Trace4.Name +
         crlf + crlf;
  for (int i = 1; i <= 4; ++i) {
    const TAbiTrace& t = Trace(i);
    out += std::string("Trace ") + t.Name + " = " + std::to_string(t.NumberOf) +
           "samples. Address: " + std::to_string(t.Offset) + crlf;
  }
  return out;
}
