// A sample written as SCF 3.00 or as plain sequence, whole or cut to its clean range.
#include <algorithm>
#include <cstring>
#include <span>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kestro/ascii_case.h"
#include "kestro/assertion.h"
#include "sanger/cpu_features.h"
#include "sanger/fasta_obj.h"
#include "sanger/file_types.h"
#include "sanger/invariant.h"
#include "sanger/scf_writer.h"
#include "sanger/trace_view.h"
#include "sanger/vyre_import.h"

// The clean range within 1..n: the good-quality range less the detected vectors.
void TVyreImport::CleanRange(int& From, int& To) const {
  CleanFromTo(From, To);
  From = std::max(From, 1);
  To = std::min(To, FNoOfBases);
}

namespace {
// One writer per thread, reused from sample to sample so a folder's exports write into
// memory that is already mapped; a very long trace's memory is given back afterwards.
constexpr std::size_t kKeptWriterSamples = 1u << 20;

TScfWriter& ThreadScfWriter(TRamLog* log) {
  thread_local TScfWriter w(nullptr);
  w.Clear();
  w.Log = log;
  return w;
}

void ReleaseIfLarge(TScfWriter& w, int samples) {
  if (static_cast<std::size_t>(samples) > kKeptWriterSamples) w.Release();
}

// The probability column of a called letter: 0..3 for A, C, G, T, 4 for any other.
inline int ProbColumn(char letter) {
  const int ch = ChannelNo(letter);
  return ch >= 0 ? ch : 4;
}

// Whether every called base's peak lies in 1..samples; counts the bases written (all but
// the gaps, '-'), from cells[from] on (the earlier ones in range, without gaps).
bool PeaksInRange(std::span<const RCell5> cells, std::size_t from, int samples, std::uint32_t& written) {
  std::uint32_t gaps = 0;
  bool bad = false;
  for (const RCell5& c : cells.subspan(from)) {
    const bool gap = CellLetter(c) == '-';
    gaps += gap;
    bad |= (!gap) & ((c.Ptr2Smpl < 1) | (c.Ptr2Smpl > samples));
  }
  written = static_cast<std::uint32_t>(cells.size()) - gaps;
  return !bad;
}

#if defined(__x86_64__)
// The cells checked eight at a time while they hold no gap and no peak out of range; how
// many so passed (a multiple of 8).
__attribute__((target("avx2"))) std::size_t SoundEights(std::span<const RCell5> cells, int samples) {
  const __m256i cell = _mm256_setr_epi32(0, 10, 20, 30, 40, 50, 60, 70);  // in 4-byte words
  const __m256i gap = _mm256_set1_epi32('-'), byte = _mm256_set1_epi32(0xFF);
  const __m256i one = _mm256_set1_epi32(1), top = _mm256_set1_epi32(samples);
  std::size_t i = 0;
  for (; i + 8 <= cells.size(); i += 8) {
    const int* words = reinterpret_cast<const int*>(cells.data() + i);
    const __m256i letter = _mm256_and_si256(_mm256_i32gather_epi32(words, cell, 4), byte);
    const __m256i peak = _mm256_i32gather_epi32(words + 6, cell, 4);
    const __m256i odd = _mm256_or_si256(_mm256_cmpeq_epi32(letter, gap),
                                        _mm256_or_si256(_mm256_cmpgt_epi32(one, peak), _mm256_cmpgt_epi32(peak, top)));
    if (!_mm256_testz_si256(odd, odd)) break;
  }
  return i;
}
#endif

// One base's columns: its peak (0-based in the file), its letter, and its QV in its
// letter's probability column (a spare slot for other letters) with the other three 0,
// or all four as the cell holds them (fromScf).
inline void PutBase(const RScfBaseColumns& col, std::size_t j, const RCell5& c, bool fromScf) {
  const char letter = CellLetter(c);
  col.PutPtr2Smpl(j, static_cast<std::uint32_t>(c.Ptr2Smpl - 1));
  const int column = ProbColumn(letter);
  std::uint8_t prob[5] = {0, 0, 0, 0, 0};
  if (fromScf) {
    prob[0] = c.CellProb.A, prob[1] = c.CellProb.C, prob[2] = c.CellProb.G, prob[3] = c.CellProb.T;
    if (column == 4) prob[0] = prob[1] = prob[2] = prob[3] = c.QV;
  }
  prob[column] = c.QV;
  col.Prob[0][j] = prob[0], col.Prob[1][j] = prob[1], col.Prob[2][j] = prob[2], col.Prob[3][j] = prob[3];
  col.Base[j] = static_cast<std::uint8_t>(letter);
}

#if defined(__x86_64__)
// PutBase (not fromScf) for eight cells without a gap, from cells[0] into places j..j + 7.
__attribute__((target("avx2"))) void PutEightBases(const RScfBaseColumns& col, std::size_t j, const RCell5* cells) {
  static_assert(sizeof(RCell5) == 40 && offsetof(RCell5, Base) == 0 && offsetof(RCell5, QV) == 2 &&
                offsetof(RCell5, Ptr2Smpl) == 24);
  const __m256i cell = _mm256_setr_epi32(0, 10, 20, 30, 40, 50, 60, 70);  // in 4-byte words
  const int* words = reinterpret_cast<const int*>(cells);
  const __m256i head = _mm256_i32gather_epi32(words, cell, 4);  // the letter in byte 0, the QV in byte 2
  const __m256i peak = _mm256_i32gather_epi32(words + 6, cell, 4);
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i letter = _mm256_and_si256(head, byte);
  const __m256i qv = _mm256_and_si256(_mm256_srli_epi32(head, 16), byte);
  // Byte c of each base's word: its probability in column c.
  const __m256i isA = _mm256_cmpeq_epi32(letter, _mm256_set1_epi32('A'));
  const __m256i isC = _mm256_cmpeq_epi32(letter, _mm256_set1_epi32('C'));
  const __m256i isG = _mm256_cmpeq_epi32(letter, _mm256_set1_epi32('G'));
  const __m256i isT = _mm256_cmpeq_epi32(letter, _mm256_set1_epi32('T'));
  const __m256i a = _mm256_and_si256(isA, qv), c = _mm256_and_si256(isC, _mm256_slli_epi32(qv, 8));
  const __m256i g = _mm256_and_si256(isG, _mm256_slli_epi32(qv, 16));
  const __m256i t = _mm256_and_si256(isT, _mm256_slli_epi32(qv, 24));
  const __m256i prob = _mm256_or_si256(_mm256_or_si256(a, c), _mm256_or_si256(g, t));
  const __m256i swap = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6, 5, 4,
                                        11, 10, 9, 8, 15, 14, 13, 12);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(col.Ptr2Smpl + 4 * j),
                      _mm256_shuffle_epi8(_mm256_sub_epi32(peak, _mm256_set1_epi32(1)), swap));
  // The bytes of four words in each 16-byte half grouped by column, then the halves'
  // groups joined: eight bytes of each column in turn.
  const __m256i byColumn = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5,
                                            9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  const __m256i join = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i probs = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(prob, byColumn), join);
  const __m256i letters = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(head, byColumn), join);
  const __m128i lo = _mm256_castsi256_si128(probs), hi = _mm256_extracti128_si256(probs, 1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(col.Prob[0] + j), lo);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(col.Prob[1] + j), _mm_unpackhi_epi64(lo, lo));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(col.Prob[2] + j), hi);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(col.Prob[3] + j), _mm_unpackhi_epi64(hi, hi));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(col.Base + j), _mm256_castsi256_si128(letters));
}
#endif
}  // namespace

bool TVyreImport::ExportToSCF(const std::string& aFileName, bool Clean) { return ExportScf(aFileName, Clean, nullptr); }

bool TVyreImport::ExportToSCF(const std::string& aFileName, bool Clean, TFileBatch& batch) {
  return ExportScf(aFileName, Clean, &batch);
}

bool TVyreImport::ExportScf(const std::string& aFileName, bool Clean, TFileBatch* batch) {
  std::unique_ptr<TVyreImport> clone;
  if (Clean && FQVExist) {
    int from = 0, to = 0;
    CleanRange(from, to);
    if (to - from + 1 < kMinSampleBases) {
      RamLog().AddWarn("The clean part of " + ShortName() + " has fewer than " + std::to_string(kMinSampleBases) +
                       " bases. No trimmed SCF file was written.");
      return false;
    }
    clone = CloneAndTrimViewer();  // the written file keeps a trace margin and the comment block
  }
  TVyreImport& src = clone ? *clone : *this;
  Require(src.HasChroma(), "Non chromatogram file!");

  const bool fromScf = ParentType() == bfSCF;
  const std::span<const RCell5> cells(src.CellsMX.data() + 1, static_cast<std::size_t>(src.FNoOfBases));
  std::size_t sound = 0;
#if defined(__x86_64__)
  if (CpuHasAvx2()) sound = SoundEights(cells, src.FSamples);
#endif
  std::uint32_t written = 0;
  if (!PeaksInRange(cells, sound, src.FSamples, written))
    for (const RCell5& c : cells)
      if (CellLetter(c) != '-' && (c.Ptr2Smpl < 1 || c.Ptr2Smpl > src.FSamples))
        FailInvariant(" Ptr2Smpl= " + std::to_string(c.Ptr2Smpl));

  TScfWriter& w = ThreadScfWriter(&RamLog());
  std::memcpy(w.H.Version, "3.00", 4);
  w.Comments = src.CommentOrig;
  w.H.ClipLeft = w.H.ClipRight = 0;
  struct RRelease {
    TScfWriter& w;
    int samples;
    ~RRelease() { ReleaseIfLarge(w, samples); }
  } release{w, src.FSamples};
  // The samples are coded straight from the trace, the bases straight into their columns.
  const RScfBaseColumns col =
      w.StartTraceSave(src.Chroma.data() + 1, static_cast<std::uint32_t>(src.FSamples), written);
  std::size_t j = 0, i = 0;
#if defined(__x86_64__)
  // Without gaps each cell goes to its own place: eight at a time.
  if (!fromScf && written == cells.size() && CpuHasAvx2())
    for (; i + 8 <= cells.size(); i += 8, j += 8) PutEightBases(col, j, cells.data() + i);
#endif
  for (; i < cells.size(); ++i)
    if (CellLetter(cells[i]) != '-') PutBase(col, j++, cells[i], fromScf);
  return w.WriteSaved(aFileName, batch);
}

std::string TVyreImport::ExportToSCF(bool Clean) {
  const std::string name = ChangeFileExt(FileName(), ".scf");
  return ExportToSCF(name, Clean) ? name : std::string();
}

std::unique_ptr<TVyreImport> TVyreImport::CloneAndTrim() {
  return FProfile.Console() ? CloneAndTrimConsole() : CloneAndTrimViewer();
}

std::unique_ptr<TVyreImport> TVyreImport::CloneAndTrimViewer() {
  KAssert(FQVExist, "This sample has no QV info.");
  auto clone = std::make_unique<TVyreImport>(&RamLog(), FProfile);
  int from = 0, to = 0;
  CleanRange(from, to);
  if (to - from < kMinSampleBases - 1) {
    from = std::max(1, FNoOfBases / 2);
    to = std::min(from + kMinSampleBases - 1, FNoOfBases);
  }
  const int s1 = std::max(1, getPtr2Smpl(from) - 8);
  const int s2 = std::min(FSamples, getPtr2Smpl(to) + 8);

  TVyreImport& c = *clone;
  c.SetFileName(FileName());
  c.FComment = FComment;
  c.CommentOrig = CommentOrig;
  c.FParentVer = FParentVer;
  c.FReversed = FReversed;
  c.FQVExist = FQVExist;
  c.FQvComputedInt = FQvComputedInt;
  c.EngTrim1 = EngTrim1;
  c.EngTrim2 = EngTrim2;
  FillTrimmedClone(c, from, to, s1, s2 - s1 + 1);
  return clone;
}

// Copies cells From..To and trace samples S1.. into the clone, rebasing the links between
// them; a link that falls outside the copied part is cleared. Then both are trimmed afresh.
void TVyreImport::FillTrimmedClone(TVyreImport& c, int From, int To, int S1, int Samples) {
  const int bases = To - From + 1;
  c.setNoBases(bases);
  c.SetNoOfSamples(Samples);
  for (int k = 1; k <= bases; ++k) {
    RCell5 cell = CellsMX[From + k - 1];
    const int p = cell.Ptr2Smpl - S1 + 1;
    cell.Ptr2Smpl = (cell.Ptr2Smpl > 0 && p >= 1 && p <= Samples) ? p : 0;
    c.CellsMX[k] = cell;
  }
  for (int k = 1; k <= Samples; ++k) {
    RSample s = Chroma.Record(S1 + k - 1);
    const int b = s.Ptr2Base - From + 1;
    s.Ptr2Base = (s.Ptr2Base > 0 && b >= 1 && b <= bases) ? b : 0;
    c.Chroma.SetRecord(k, s);
  }
  DirtyBases = true;
  DetectVectors();
  c.DirtyBases = true;
  c.TrimEnds();
}

// ---- plain sequence

std::unique_ptr<TFastaObj> TVyreImport::AsFasta(const std::string& aFileName, bool Clean) {
  auto fasta = std::make_unique<TFastaObj>(&RamLog());
  fasta->SetBases(Clean ? GoodBasesNoVector() : Bases());
  fasta->SetComment(Comment());
  fasta->SetFileName(aFileName);
  return fasta;
}

std::unique_ptr<TFastaObj> TVyreImport::AsFasta(bool Clean) { return AsFasta(ChangeFileExt(FileName(), ".FASTA"), Clean); }

void TVyreImport::ExportAsFASTA(const std::string& FileName, bool Clean, int& BasesLeft) {
  KAssert(SameTextAscii(FileExtension(FileName), ".fasta"), "File ext MUST be Fasta");
  auto fasta = AsFasta(FileName, Clean);
  BasesLeft = fasta->NoOfBases();
  fasta->Save(true);
}

void TVyreImport::ExportAsFASTA(bool Clean, int& BasesLeft) {
  ExportAsFASTA(ChangeFileExt(FileName(), ".FASTA"), Clean, BasesLeft);
}

bool TVyreImport::ExportAsSecv(const std::string& NewName, bool Clean, int& BasesLeft) {
  auto fasta = AsFasta(NewName, Clean);
  BasesLeft = fasta->NoOfBases();
  return fasta->Save_AutoDetect();
}

bool TVyreImport::ExportAs(const std::string& aFileName, bool Clean, int& BasesLeft) {
  if (IsScfFile(aFileName)) return ExportToSCF(aFileName, Clean);
  if (IsPlainSequenceFile(aFileName)) return ExportAsSecv(aFileName, Clean, BasesLeft);
  return false;
}

bool TVyreImport::ExportBack(bool Clean, int& BasesLeft) {
  switch (ParentType()) {
    case bfTXT:
    case bfSEQ: return ExportAsSecv(FileName(), Clean, BasesLeft);
    case bfFAS: ExportAsFASTA(Clean, BasesLeft); return true;
    case bfSCF: return !ExportToSCF(Clean).empty();
    default: return false;
  }
}
