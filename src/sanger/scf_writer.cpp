/*
 * Lays out an SCF file in memory and then writes it out. Two routes share the layout code:
 * SaveToBytes builds the file in FStream from separate channel arrays, while StartTraceSave builds
 * it in FOut from an interleaved trace and leaves the base block to its caller. On both,
 * WriteHeader runs before any block is placed, because it computes the offsets in H that FileSize
 * and the block positions are read from. WriteSaved writes what FOut holds, so a trace save has to
 * be completed before it is called.
 */
#include "sanger/scf_writer.h"

#include <cstring>
#include <stdexcept>

#include "kestro/file_batch.h"
#include "kestro/whole_file.h"
#include "sanger/scf_delta.h"
#include "sanger/scf_trace_coding.h"

namespace {

// Callers add and multiply in 64 bits and narrow here, so a size past 32 bits throws instead of
// wrapping to a small offset.
std::uint32_t Checked32(std::uint64_t v) {
  if (v > UINT32_MAX) throw std::overflow_error("SCF writer: the file would exceed 4 GB");
  return static_cast<std::uint32_t>(v);
}

// The comment block is never empty: an empty comment is written as one blank.
std::string_view CommentBytes(const std::string& comments) {
  // The view points at a literal or into the caller's string, so it must not outlive that string.
  // Header size and written bytes both come from here and therefore agree.
  return comments.empty() ? std::string_view(" ") : std::string_view(comments);
}

}  // namespace

bool TScfWriter::SaveToFile(const std::string& FullFileName) {
  FFileName = FullFileName;
  SaveToBytes();
  std::string err;
  if (!FStream.SaveToFile(FullFileName, &err)) throw std::runtime_error(err);
  return true;
}

bool TScfWriter::SaveTraceToFile(const std::string& FullFileName, const RTracePoint* trace, std::uint32_t n,
                                 TFileBatch* batch) {
  SaveTraceToBytes(trace, n);
  return WriteSaved(FullFileName, batch);
}

// Takes the bytes from FOut, not FStream, so it belongs after SaveTraceToBytes or a StartTraceSave
// whose base block has been filled.
bool TScfWriter::WriteSaved(const std::string& FullFileName, TFileBatch* batch) {
  FFileName = FullFileName;
  const std::span<const std::uint8_t> bytes = FOut.Bytes();
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string err;
  if (!(batch ? batch->Add(FullFileName, data, &err) : WriteFileAtomic(FullFileName, data, &err)))
    throw std::runtime_error(err);
  return true;
}

void TScfWriter::CheckBases() const {
  if (H.NoOfSamples == 0) throw std::overflow_error("SCF writer: the trace has no samples");
  // Bases count from 1, so 500 bases need 501 elements. The 1ULL makes the sum 64-bit, so the
  // largest NoOfBases cannot wrap to 0 and pass.
  if (BaseArray.size() < H.NoOfBases + 1ULL)
    throw std::logic_error("SCF writer: BaseArray is shorter than NoOfBases");
}

const std::string& TScfWriter::SaveToBytes() {
  // Any other sample size falls back to one byte, before WriteHeader and WriteSamples compute with
  // it.
  if (H.SampleSize != 1 && H.SampleSize != 2) H.SampleSize = 1;
  std::memcpy(H.MagicNumber, ".scf", 4);
  for (const TWordTrace* t : Traces())
    if (t->size() != H.NoOfSamples) throw std::logic_error("SCF writer: a trace length differs from NrOfSamples");
  CheckBases();

  FStream.Clear();  // a second save must not keep bytes of the first
  std::uint8_t header[kScfHeaderSize];
  WriteHeader(header);
  // FileSize reads H.PrivateOffset, which is current only once WriteHeader has run. The appends
  // below must follow the order of the offsets it computed.
  FStream.Reserve(FileSize());
  FStream.WriteBytes(header, sizeof header);
  WriteSamples();
  WriteBases(FStream.WriteSpan(std::size_t{kScfBaseRecordSize} * H.NoOfBases).data());
  Write(CommentBytes(Comments));
  return FStream.Bytes();
}

std::span<const std::uint8_t> TScfWriter::SaveTraceToBytes(const RTracePoint* trace, std::uint32_t n) {
  // Set before CheckBases, which tests this count rather than n.
  H.NoOfSamples = n;
  CheckBases();
  const RScfBaseColumns block = StartTraceSave(trace, n, H.NoOfBases);
  // Ptr2Smpl is the first column, so its pointer is also the start of the block. The spare columns
  // zeroed by StartTraceSave are overwritten from the records.
  WriteBases(block.Ptr2Smpl);
  return FOut.Bytes();
}

RScfBaseColumns TScfWriter::StartTraceSave(const RTracePoint* trace, std::uint32_t n, std::uint32_t nBases) {
  if (n == 0) throw std::overflow_error("SCF writer: the trace has no samples");
  H.SampleSize = 2;
  std::memcpy(H.MagicNumber, ".scf", 4);
  H.NoOfSamples = n;
  H.NoOfBases = nBases;
  std::uint8_t header[kScfHeaderSize];
  WriteHeader(header);
  // Every byte of the buffer is written here or by the caller, so it is never cleared first.
  std::uint8_t* out = FOut.Prepare(static_cast<std::size_t>(FileSize()));
  std::memcpy(out, header, sizeof header);
  std::uint8_t* samples = out + H.SamplesOffset;
  // Bytes per channel: with n = 1000 the four channels start at file offsets 128, 2128, 4128 and
  // 6128, and the bases follow at 8128.
  const std::size_t channel = 2 * std::size_t{n};
  ScfEncodeTrace16(trace, n, samples, samples + channel, samples + 2 * channel, samples + 3 * channel);
  const std::string_view comment = CommentBytes(Comments);
  std::memcpy(out + H.CommentsOffset, comment.data(), comment.size());
  const RScfBaseColumns block = Columns(out + H.BasesOffset);
  std::memset(block.Spare, 0, 3 * std::size_t{nBases});
  return block;
}

void TScfWriter::Release() {
  Clear();
  // Swapping with a temporary hands it the storage, which is freed with it. BaseArray keeps one
  // element, the unused element 0.
  for (TWordTrace* t : Traces()) TWordTrace().swap(*t);
  TBaseArray(1).swap(BaseArray);
  FOut.Release();
}

void TScfWriter::WriteHeader(std::uint8_t* out) {
  // The 4ULL keeps the product in 64 bits. For 1000 two-byte samples, 500 bases and a 20-byte
  // comment, the bases start at 128 + 8000 = 8128, the comment at 8128 + 6000 = 14128, and the
  // private block at 14148, which, being empty, is also the file size.
  const std::uint64_t samplesBytes = 4ULL * H.NoOfSamples * H.SampleSize;
  H.SamplesOffset = kScfHeaderSize;
  H.BasesOffset = Checked32(kScfHeaderSize + samplesBytes);
  H.CommentsOffset = Checked32(std::uint64_t{H.BasesOffset} + std::uint64_t{kScfBaseRecordSize} * H.NoOfBases);
  H.CommentsSize = Checked32(CommentBytes(Comments).size());
  H.PrivateOffset = Checked32(std::uint64_t{H.CommentsOffset} + H.CommentsSize);
  H.PrivateSize = 0;

  std::uint8_t* p = out;
  // The calls below follow the field order of the SCF header; moving one shifts the fields after
  // it.
  auto put = [&p](std::uint32_t v) {
    PutBe32(p, v);
    p += 4;
  };
  std::memcpy(p, H.MagicNumber, 4);
  p += 4;
  put(H.NoOfSamples);
  put(H.SamplesOffset);
  put(H.NoOfBases);
  put(H.ClipLeft);
  put(H.ClipRight);
  put(H.BasesOffset);
  put(H.CommentsSize);
  put(H.CommentsOffset);
  std::memcpy(p, H.Version, 4);
  p += 4;
  put(H.SampleSize);
  put(H.Code_set);
  put(H.PrivateSize);
  put(H.PrivateOffset);
  for (std::uint32_t w : H.Spare) put(w);
}

void TScfWriter::WriteSamples() {
  const std::size_t n = H.NoOfSamples;
  for (const TWordTrace* t : Traces()) {
    std::uint8_t* out = FStream.WriteSpan(n * H.SampleSize).data();
    if (H.SampleSize == 2)
      ScfEncode16(t->data(), n, out);
    else
      ScfEncode8(t->data(), n, out);
  }
}

RScfBaseColumns TScfWriter::Columns(std::uint8_t* block) const {
  // With n = 500 the positions take bytes 0..1999, the probabilities start at 2000, 2500, 3000 and
  // 3500, the letters at 4000 and the spares at 4500, 6000 bytes together.
  const std::size_t n = H.NoOfBases;
  std::uint8_t* p = block + 4 * n;
  return {block, {p, p + n, p + 2 * n, p + 3 * n}, p + 4 * n, p + 5 * n};
}

// One pass over the records, each field to its column.
void TScfWriter::WriteBases(std::uint8_t* p) const {
  const std::size_t n = H.NoOfBases;
  const RScfBaseColumns col = Columns(p);
  // Skips element 0, so b[0] is base 1 and j matches the column index.
  const TBase_v30* b = BaseArray.data() + 1;
  for (std::size_t j = 0; j < n; ++j) {
    col.PutPtr2Smpl(j, b[j].Ptr2Smpl);
    col.Prob[0][j] = b[j].prob_A;
    col.Prob[1][j] = b[j].prob_C;
    col.Prob[2][j] = b[j].prob_G;
    col.Prob[3][j] = b[j].prob_T;
    col.Base[j] = static_cast<std::uint8_t>(b[j].Base);
    for (std::size_t k = 0; k < 3; ++k) col.Spare[k * n + j] = b[j].Spare[k];
  }
}
