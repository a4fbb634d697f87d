// A sample written as SCF 3.00 or as plain sequence, whole or cut to its clean range.
#include <algorithm>
#include <span>
#include <cstring>

#include "kestro/ascii_case.h"
#include "kestro/assertion.h"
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
  std::uint32_t written = 0;
  for (const RCell5& c : cells) {
    if (CellLetter(c) == '-') continue;
    if (c.Ptr2Smpl < 1 || c.Ptr2Smpl > src.FSamples) FailInvariant(" Ptr2Smpl= " + std::to_string(c.Ptr2Smpl));
    ++written;
  }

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
  std::uint8_t *const probA = col.Prob[0], *const probC = col.Prob[1], *const probG = col.Prob[2],
                     *const probT = col.Prob[3];
  std::size_t j = 0;
  for (const RCell5& c : cells) {
    const char letter = CellLetter(c);
    if (letter == '-') continue;
    col.PutPtr2Smpl(j, static_cast<std::uint32_t>(c.Ptr2Smpl - 1));  // 0-based in the file
    // The called letter's column takes the QV (a spare slot for other letters), with no
    // branch on the letter.
    const int column = ProbColumn(letter);
    std::uint8_t prob[5] = {0, 0, 0, 0, 0};
    if (fromScf) {
      prob[0] = c.CellProb.A, prob[1] = c.CellProb.C, prob[2] = c.CellProb.G, prob[3] = c.CellProb.T;
      if (column == 4) prob[0] = prob[1] = prob[2] = prob[3] = c.QV;
    }
    prob[column] = c.QV;
    probA[j] = prob[0], probC[j] = prob[1], probG[j] = prob[2], probT[j] = prob[3];
    col.Base[j] = static_cast<std::uint8_t>(letter);
    ++j;
  }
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
