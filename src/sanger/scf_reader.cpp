/*
 * Turns the bytes of an SCF file into the arrays of the object. Both loaders clear it and pass
 * Load a fetch function, so a file on disk and bytes in memory go through the same parsing. Parse
 * takes the header, the layout check, the bases, the comments, the samples and the private data in
 * that order; the check must precede the block fetches, which rely on the header's offsets. Load
 * turns standard exceptions into log lines and, on success or failure, sets the counts to what the
 * arrays hold.
 */
#include "sanger/scf_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "kestro/ascii_case.h"
#include "kestro/file_buffer.h"
#include "kestro/file_kind.h"
#include "kestro/whole_read.h"
#include "sanger/dna_utils.h"
#include "sanger/file_bytes.h"
#include "sanger/scf_delta.h"

namespace {

constexpr std::uint64_t kMinFileSize = 512;
// A block buffer larger than this is given back after the file.
constexpr std::size_t kKeptBlockBuffer = 16u << 20;

// A structural fault of the file, logged as its own error line before the general one.
class EScfFormat : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The file could not be read: its reason is the whole story, the file is not at fault.
class EScfUnread : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Every line break (CR LF, LF or CR) becomes CR LF.
std::string ToCrLf(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      // Skips the LF of a CR LF pair, which would otherwise give a second line break.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (s[i] == '\n') {
      out += "\r\n";
    } else {
      out += s[i];
    }
  }
  return out;
}

// Comparing with fileSize - offset avoids a sum that could wrap, and the first test keeps that
// difference from going below zero. In a file of 1000 bytes, offset 900 with length 100 passes and
// length 101 throws. An empty block still needs an offset of at most 1000.
void CheckBlock(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t length, const char* what) {
  if (offset > fileSize || length > fileSize - offset)
    throw EScfFormat(std::string("SCF is malformed! The ") + what +
                     " block runs past the end of the file.");
}

// The 64-bit factor comes first so that the whole product is 64 bits wide: 2^31 samples of two
// bytes in four channels make 2^34 bytes.
std::uint64_t SamplesBytes(const RHeaderSCF& h) { return 4ULL * h.NoOfSamples * h.SampleSize; }
std::uint64_t BasesBytes(const RHeaderSCF& h) { return std::uint64_t{kScfBaseRecordSize} * h.NoOfBases; }

}  // namespace

bool TScfRead::LoadFromFile(const std::string& FullFileName) {
  Clear();
  if (KindOfPath(FullFileName) == TPathKind::Missing) {
    if (Profile != TScfProfile::Console) throw std::logic_error("SCF file does not exist: " + FullFileName);
    Log->AddError("File does not exist");
    return false;
  }
  FFileName = FullFileName;
  RFd f;
  std::uint64_t size = 0;
  std::string err;
  if (!OpenWholeRead(FullFileName, f, size, &err, kMaxWholeFileBytes, nullptr)) {
    Log->AddError(err);
    return false;
  }
  // One buffer per thread, reused from block to block and from file to file.
  thread_local TFileBuffer block;
  // Failed and short reads leave as EScfUnread, so that Load reports the reason without calling
  // the file invalid.
  const bool ok = Load(size, [&](std::uint64_t pos, std::uint64_t n) -> TFileBytes {
    std::uint8_t* dst = block.Prepare(static_cast<std::size_t>(n));
    std::size_t got = 0;
    if (!ReadFileAt(f, FullFileName, dst, static_cast<std::size_t>(n), pos, got, &err)) throw EScfUnread(err);
    if (got < n) throw EScfUnread("Cannot read file \"" + FullFileName + "\": it was cut short while being read");
    return block.Bytes();
  });
  // Load returns false for a standard exception instead of passing it on, so this is reached after
  // a failed parse too.
  if (block.Capacity() > kKeptBlockBuffer) block.Release();
  return ok;
}

bool TScfRead::LoadFromBytes(std::string_view data, const std::string& name) {
  Clear();
  FFileName = name;
  const TFileBytes file(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  // The readers copy what they keep, so data is needed only during this call.
  return Load(file.size(), [file](std::uint64_t pos, std::uint64_t n) { return file.subspan(pos, n); });
}

bool TScfRead::Load(std::uint64_t fileSize, const TFetch& fetch) {
  const bool console = Profile == TScfProfile::Console;
  bool result = false;
  try {
    result = Parse(fileSize, fetch);
  } catch (const EScfUnread& e) {
    KeepCountsWithArrays();
    Log->AddError(e.what());
    return false;
  } catch (const std::exception& e) {
    KeepCountsWithArrays();
    // A format fault gives two error lines, its own and the general one; another exception, such
    // as std::bad_alloc from resizing, gives just the general one.
    if (dynamic_cast<const EScfFormat*>(&e)) Log->AddError(e.what());
    Log->AddError(console ? "Invalid SCF file. Please send the file to us and we will try to recover it."
                          : "Invalid SCF file. Please send the file to us and we will try to recover it. " +
                                FFileName);
    return false;
  }
  // Tests the header's counts before they are replaced below. They are still 0 for a file refused
  // by size or signature, so the viewer logs this line after Parse's own.
  if (!console && (H.NoOfBases < 2 || H.NoOfSamples < 2)) {
    Log->AddError("Invalid file: the sample is empty.");
    result = false;
  }
  KeepCountsWithArrays();
  return result;
}

// A load that stops early leaves header counts the arrays never got; the counts must
// describe what is held, so callers can index by them.
void TScfRead::KeepCountsWithArrays() {
  // Element 0 holds no base, so 501 elements mean 500 bases. A file refused for having 2 bases
  // keeps those 2 and reports 0 samples, whatever its header said.
  H.NoOfBases = static_cast<std::uint32_t>(BaseArray.empty() ? 0 : BaseArray.size() - 1);
  H.NoOfSamples = static_cast<std::uint32_t>(TraceA.size());
}

bool TScfRead::Parse(std::uint64_t fileSize, const TFetch& fetch) {
  // Passing this test also puts the 128 header bytes inside the file, as fetch requires.
  if (fileSize < kMinFileSize) {
    Log->AddError("Invalid file! The file is too small.");
    return false;
  }
  if (!ReadHeader(fetch(0, kScfHeaderSize))) {
    // ReadHeader copies the magic number before testing it, so it can be examined here after a
    // refusal.
    if (SameTextAscii(std::string_view(H.MagicNumber, 4), "abif"))
      Log->AddError("This is an ABI file with wrong extension.\r\nPlease correct your file name and try again.");
    else
      Log->AddError("This is not a valid SCF file! Signature doesn't match.");
    return false;
  }
  const std::string version(H.Version, 4);
  if (version < "3.00") {
    Log->AddError("SCF version below 3.00 detected! Only SCF v3.00 or higher is supported.");
    return false;
  }
  CheckLayout(fileSize);
  // The bases first: a file of too few is refused without reading its other blocks,
  // none of which has anything to say about it.
  ReadBases(fetch(H.BasesOffset, BasesBytes(H)));
  const bool result = H.NoOfBases > 2;
  if (result) {
    ReadComments(fetch(H.CommentsOffset, H.CommentsSize));
    ReadSamples(fetch(H.SamplesOffset, SamplesBytes(H)));
    const TFileBytes priv = fetch(H.PrivateOffset, H.PrivateSize);
    PrivateData.assign(reinterpret_cast<const char*>(priv.data()), priv.size());
  } else {
    Log->AddError("Sample file is empty!");
  }
  Log->AddVerb("File version: " + version);
  return result;
}

// False when the magic number is not ".scf" (any case). Leaves the header in host order.
bool TScfRead::ReadHeader(TFileBytes head) {
  std::memcpy(H.MagicNumber, head.data(), 4);
  if (!SameTextAscii(std::string_view(H.MagicNumber, 4), ".scf")) return false;
  const std::uint8_t* p = head.data() + 4;
  // Each call moves p on by four bytes, so the assignments below must keep the file's field order;
  // the version text is copied and stepped over by hand.
  auto next = [&p] {
    const std::uint32_t v = BeU32(p);
    p += 4;
    return v;
  };
  H.NoOfSamples = next();
  H.SamplesOffset = next();
  H.NoOfBases = next();
  H.ClipLeft = next();
  H.ClipRight = next();
  H.BasesOffset = next();
  H.CommentsSize = next();
  H.CommentsOffset = next();
  std::memcpy(H.Version, p, 4);
  p += 4;
  H.SampleSize = next();
  H.Code_set = next();
  H.PrivateSize = next();
  H.PrivateOffset = next();
  // The 14 fields before take 56 bytes and these 18 words 72, which makes up the 128 of the
  // header.
  for (auto& w : H.Spare) w = next();
  // Any size but 1 or 2 is replaced by 1 and loading goes on. This must happen before SamplesBytes
  // is used: a stored size of 4 with 1000 samples then gives a block of 4000 bytes.
  if (H.SampleSize == 0 || H.SampleSize > 2) {
    if (Profile != TScfProfile::Console) Log->AddError("SCF is malformed! Invalid samples size.");
    H.SampleSize = 1;
  }
  return true;
}

// Every block the header names must lie inside the file before anything is allocated.
void TScfRead::CheckLayout(std::uint64_t fileSize) const {
  if (H.NoOfSamples == 0) throw EScfFormat("SCF is malformed! The file holds no trace samples.");
  CheckBlock(fileSize, H.SamplesOffset, SamplesBytes(H), "sample");
  CheckBlock(fileSize, H.BasesOffset, BasesBytes(H), "base");
  CheckBlock(fileSize, H.CommentsOffset, H.CommentsSize, "comment");
  CheckBlock(fileSize, H.PrivateOffset, H.PrivateSize, "private");
}

void TScfRead::ReadComments(TFileBytes block) {
  std::string_view text(reinterpret_cast<const char*>(block.data()), block.size());
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  Comments = Profile == TScfProfile::Console ? std::string(text) : ToCrLf(text);
}

void TScfRead::ReadSamples(TFileBytes block) {
  const std::uint32_t n = H.NoOfSamples;
  const std::uint32_t size = H.SampleSize;
  // The count is already in the header; the call is needed to size the four traces before decoding
  // writes into them.
  SetNrOfSamples(n);
  const std::uint8_t* src = block.data();
  for (TWordTrace* t : Traces()) {
    if (size == 2)
      ScfDecode16(src, n, t->data());
    else
      ScfDecode8(src, n, t->data());
    // The channels lie one after another in the order of Traces(): with 1000 two-byte samples, C
    // starts at byte 2000.
    src += std::size_t{n} * size;
  }
}

// The block is stored by columns: n positions of four bytes, then n bytes for each of the four
// probabilities, the letter and the three spares. The pointer p walks through them, so the loops
// must stay in this order and each must move p past its column. With 500 bases the letters start
// at byte 4000.
void TScfRead::ReadBases(TFileBytes block) {
  const std::size_t n = H.NoOfBases;
  SetNoOfBases(n);
  const std::uint8_t* p = block.data();
  TBase_v30* b = BaseArray.data();

  std::uint32_t prev = 0;
  for (std::size_t i = 1; i <= n; ++i, p += 4) {
    std::uint32_t pos = BeU32(p);
    // Positions 50, 50 become 50, 51. As prev starts at 0, a first base at position 0 moves to 1.
    if (pos == prev && prev < H.NoOfSamples) pos = prev + 1;  // no two neighbours share a peak
    b[i].Ptr2Smpl = pos;
    prev = pos;
  }
  for (std::size_t i = 1; i <= n; ++i) b[i].prob_A = p[i - 1];
  p += n;
  for (std::size_t i = 1; i <= n; ++i) b[i].prob_C = p[i - 1];
  p += n;
  for (std::size_t i = 1; i <= n; ++i) b[i].prob_G = p[i - 1];
  p += n;
  for (std::size_t i = 1; i <= n; ++i) b[i].prob_T = p[i - 1];
  p += n;

  if (Profile != TScfProfile::Console) {
    // One value over 100 scales the whole file, so bases stay comparable with each other. Integer
    // division drops the remainder: 250 becomes 50 and 99 becomes 19. The console profile keeps
    // the stored values.
    bool over = false;
    for (std::size_t i = 1; i <= n && !over; ++i)
      over = std::max({b[i].prob_A, b[i].prob_C, b[i].prob_G, b[i].prob_T}) > 100;
    if (over) {
      Log->AddWarn("Invald QV info found (QV probability over 100%)! Attempting to recover data.");
      for (std::size_t i = 1; i <= n; ++i) {
        b[i].prob_A /= 5;
        b[i].prob_C /= 5;
        b[i].prob_G /= 5;
        b[i].prob_T /= 5;
      }
    }
  }

  // Collects whether some letter was replaced by N, so that many bad letters give a single
  // warning.
  bool replaced = false;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::uint8_t c = p[i - 1];
    const bool ok = IsCalledBaseLetter(c);
    b[i].Base = ok ? static_cast<char>(c) : 'N';
    replaced |= !ok;
  }
  p += n;
  if (replaced) Log->AddWarn("Invalid bases detected and automatically fixed.");

  for (int k = 0; k < 3; ++k, p += n)
    for (std::size_t i = 1; i <= n; ++i) b[i].Spare[k] = p[i - 1];
}
