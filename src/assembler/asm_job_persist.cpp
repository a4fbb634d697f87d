/*
 * Turns a job into a project record and back. Saving gathers settings, edit history, log text and
 * one byte stream per line, then encodes and writes them in one go. Loading resets the job,
 * decodes the bytes, takes the settings and then the samples; a failure on the way empties the job
 * again but keeps the log. The project's name is set after that, because the contig's file name is
 * built from it. Further helpers compare sample names, shift the offsets to start at 0 and trim
 * empty columns off the contig's end.
 */
#include "assembler/asm_job_persist.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "assembler/project_file_format.h"
#include "kestro/ascii_case.h"
#include "kestro/file_error.h"
#include "kestro/folder_utils.h"
#include "kestro/mem_stream.h"
#include "kestro/path_utils.h"
#include "kestro/whole_file.h"
#include "sanger/vector_detector.h"

namespace {

std::vector<std::string> ListLines(const TTSL& list) { return list.Lines(); }

void SetList(TTSL& list, const std::vector<std::string>& lines) {
  list.Clear();
  for (const std::string& l : lines) list.Add(l);
}

// The contig's name parts stay inside the project's folder: anything up to the last
// path delimiter (or a NUL) is dropped.
std::string PlainNamePart(const std::string& s) {
  // The cut at the NUL comes first, so a slash behind it has no say. "../x/Contig_" becomes
  // "Contig_", and a text ending in a slash becomes empty.
  const std::string kept = s.substr(0, s.find('\0'));
  const size_t slash = kept.find_last_of('/');
  return slash == std::string::npos ? kept : kept.substr(slash + 1);
}

}  // namespace

TAsmJobPersist::TAsmJobPersist() { TAsmJobPersist::Reset(); }

void TAsmJobPersist::Reset() {
  TAsmJobAbst::Reset();
  FSavedVyrs = 0;
}

RProjectFile TAsmJobPersist::ToProjectFile() {
  RProjectFile p;
  p.InitialFiles = InitialFiles;
  p.TotalMismatches = TotalMismatches;
  p.QVTreshold = FQVTreshold;
  p.LowQualityInput = LowQualityInput;
  p.InvalidFileOp = InvalidFileOp;
  p.AutoSaveContig = AutoSaveContig;
  p.ShowVectors = ShowVectors;
  // The order is part of the stored format: TakeSettings reads the colours back by index, so its
  // pointer table must list them in the same order.
  p.Colors = {static_cast<std::int32_t>(RainbowTextClr), static_cast<std::int32_t>(BaseColorC),
              static_cast<std::int32_t>(BaseColorG),     static_cast<std::int32_t>(BaseColorA),
              static_cast<std::int32_t>(BaseColorT),     static_cast<std::int32_t>(BaseColorN),
              static_cast<std::int32_t>(BaseColorGap),   static_cast<std::int32_t>(FontColor),
              static_cast<std::int32_t>(ColorBkg),       static_cast<std::int32_t>(ColorVector),
              static_cast<std::int32_t>(ColorESolvedB),  static_cast<std::int32_t>(ColorEErrorB),
              static_cast<std::int32_t>(ColorBookmarkT), static_cast<std::int32_t>(ColorBookmarkB)};
  p.RulerOffset = FRulerOffset;
  p.EditCounter = FEditCounter;
  // Entry 0 is stored as well, so that the edit numbers held by the samples still match their
  // indexes after loading.
  for (const REdit& e : FEditMx) p.Edits.push_back({e.EdtBase, e.OrigBase, static_cast<std::uint8_t>(e.Mismatch)});
  p.EngTrim = EngTrim;
  p.EngScor = EngScor;
  p.EngAsm = EngAsm;
  p.EngSNP = EngSNP;
  p.BatchType = BatchType;
  p.AlignmentMode = AlignmentMode;
  p.FixHomopolymers = FixHomopolymers;
  p.MaximImport = MaximImport;
  p.TrusFastaFiles = TrusFastaFiles;
  p.RecomputeQVs = RecomputeQVs;
  p.SmplUnAssem = ListLines(SmplUnAssem);
  p.SmplInvalid = ListLines(SmplInvalid);
  p.ContigPrefix = ContigPrefix;
  p.ContigExt = ContigExt;
  p.ReferenceName = FReferenceName;
  p.LogText = Log.RawText();
  // Runs over all the lines, so the contig is stored along with the reads.
  for (int line = 0; line < Count(); ++line) {
    TKestroMemStream s;
    getVyr(line)->WriteToStream(&s);
    p.Samples.push_back(s.Bytes());
  }
  return p;
}

// Failure shows in two ways: false when the check beforehand refuses the file, an EFileError when
// the write itself fails. The bytes are complete in memory before writing starts, so an error
// while gathering them cannot leave half a project.
bool TAsmJobPersist::SaveToFile(const std::string& FileName) {
  if (!CanWriteWithMsg(FileName)) return false;
  const std::string bytes = WriteProjectFile(ToProjectFile());
  std::string err;
  if (!WriteFileAtomic(FileName, bytes, &err)) throw EFileError("Cannot write " + FileName + ": " + err);
  return true;
}

void TAsmJobPersist::TakeSettings(const RProjectFile& p) {
  FSavedVyrs = p.SavedSamples;
  InitialFiles = p.InitialFiles;
  TotalMismatches = p.TotalMismatches;
  FQVTreshold = p.QVTreshold;
  LowQualityInput = p.LowQualityInput;
  InvalidFileOp = static_cast<TInvalidFileOp>(p.InvalidFileOp);
  AutoSaveContig = p.AutoSaveContig;
  ShowVectors = p.ShowVectors;
  TColor* colors[kProjectColors] = {&RainbowTextClr, &BaseColorC,  &BaseColorG,    &BaseColorA,     &BaseColorT,
                                    &BaseColorN,     &BaseColorGap, &FontColor,    &ColorBkg,       &ColorVector,
                                    &ColorESolvedB,  &ColorEErrorB, &ColorBookmarkT, &ColorBookmarkB};
  for (std::size_t c = 0; c < kProjectColors; ++c) *colors[c] = static_cast<TColor>(p.Colors[c]);
  FRulerOffset = p.RulerOffset;
  // Sizes the history to the counter plus one before the entries are copied in. A counter of 2
  // gives 3 entries; if the project stores 5, the history grows to 5, and if it stores fewer, the
  // rest stay as they were made here.
  SetEditCounter(p.EditCounter);
  // Version 3 may store more entries than its counter covers; the history keeps them all.
  if (FEditMx.size() < p.Edits.size()) FEditMx.resize(p.Edits.size());
  for (std::size_t k = 0; k < p.Edits.size(); ++k)
    FEditMx[k] = REdit{p.Edits[k].EdtBase, p.Edits[k].OrigBase, static_cast<TMismStat>(p.Edits[k].Mismatch)};
  EngTrim = p.EngTrim;
  EngScor = p.EngScor;
  EngAsm = p.EngAsm;
  EngSNP = p.EngSNP;
  BatchType = static_cast<TBatchType>(p.BatchType);
  AlignmentMode = static_cast<TAlignmentMode>(p.AlignmentMode);
  FixHomopolymers = p.FixHomopolymers;
  MaximImport = p.MaximImport;
  TrusFastaFiles = p.TrusFastaFiles;
  RecomputeQVs = p.RecomputeQVs;
  ViewerType = viContigAsm;
  SetList(SmplUnAssem, p.SmplUnAssem);
  SetList(SmplInvalid, p.SmplInvalid);
  ContigPrefix = PlainNamePart(p.ContigPrefix);
  ContigExt = PlainNamePart(p.ContigExt);
  FReferenceName = p.ReferenceName;
  Log.Clear();
  Log.ImportRawData(p.LogText);
  // Compared after the log was cleared and filled from the project, since a warning added earlier
  // would be wiped.
  if (ContigPrefix != p.ContigPrefix || ContigExt != p.ContigExt)
    Log.AddWarn("  The project's contig name held a folder; the contig is named inside the project's folder.");
}

// Stops at the first sample that cannot be read and leaves the earlier ones in the list;
// LoadFromData then clears them away.
bool TAsmJobPersist::TakeSamples(const RProjectFile& p, const std::string& name) {
  for (std::size_t k = 0; k < p.Samples.size(); ++k) {
    auto sample = std::make_unique<TVyreObjEx>();
    TKestroMemStream s;
    s.PushData(p.Samples[k]);
    s.SetPosition(0);
    if (!sample->ReadFromStream(&s)) {
      Log.AddError("  " + name + " is corrupted! Sample " + std::to_string(k + 1) + " of " +
                   std::to_string(p.Samples.size()) + " cannot be read.");
      Log.Append_(sample->RamLog());
      return false;
    }
    // A project's lines are named after their source files: the names come back, for
    // the duplicate checks, the side lists and the log. The contig is named after the
    // project file once that is known, never after a path the project holds.
    sample->SetFileName(sample->IsContig ? std::string() : sample->StoredFileName);
    // The detector belongs to the running job, so each sample gets it here, before DetectVectors
    // is called.
    sample->Vectors.Detector = VectorDetector;
    sample->DetectVectors();
    AddLine(std::move(sample));
  }
  return true;
}

bool TAsmJobPersist::LoadFromFile(const std::string& FileName) {
  Reset();
  if (!FileExistsWithMsg(FileName)) return false;
  const std::string name = FileNameOfStoredPath(FileName);
  std::string bytes, err;
  if (!ReadWholeFile(FileName, bytes, &err)) {
    ProjName = FileName;
    Log.AddError("  Error loading " + name + ".  " + err);
    return false;
  }
  const bool ok = LoadFromData(name, bytes);
  // Has to follow LoadFromData, whose reset puts the name back to "?". ContigFullName on the next
  // line takes both folder and name from it. A failed load leaves the name set too.
  ProjName = FileName;
  if (ok && ContigExists()) Contig()->SetFileName(ContigFullName());
  return ok;
}

bool TAsmJobPersist::LoadFromData(const std::string& name, const std::string& bytes) {
  Reset();
  Log.AddVerb("  Loading project: " + name + "\r\n\r\n");
  bool ok = false;
  try {
    RProjectFile p;
    const RProjectRead read = ReadProjectFile(bytes, name, p);
    if (!read.Error.empty()) Log.AddError(read.Error);
    if (read.Ok) {
      TakeSettings(p);
      ok = TakeSamples(p, name);
    }
  } catch (const std::exception& e) {
    Log.AddError("  Error loading " + name + ".  " + e.what());
  }
  // A damaged project leaves the job empty: half a project would be taken for a whole one.
  if (!ok) {
    // Reset clears the log as well, so the messages that explain the failure are carried over in a
    // copy.
    TRamLog kept;
    kept.SetVerbosity(Log.Verbosity());
    kept.Append_(Log);
    Reset();
    Log.Append_(kept);
  }
  return ok;
}

// Compares the file names in full, ignoring ASCII case, over all the lines including the contig.
bool TAsmJobPersist::CheckDuplicateSample(const std::string& SampleName) const {
  for (int line = 0; line < Count(); ++line)
    if (SameTextAscii(getVyr(line)->FileName(), SampleName)) return true;
  return false;
}

bool TAsmJobPersist::CheckSampleIsContig(const std::string& SampleName) const {
  // The count is tested first because getVyr throws on an empty job.
  return Count() > 0 && SameTextAscii(getVyr(ContigLine())->FileName(), SampleName);
}

// Shifts the input lines together so that the smallest offset becomes 0 and their distances stay:
// 3, 5, 9 become 0, 2, 6, and -2, 0 become 0, 2. The contig's own offset is not touched, and with
// no input lines nothing happens.
void TAsmJobPersist::NormalizeOffsets() {
  int m = INT_MAX;
  for (int line = 0; line < ContigLine(); ++line) m = std::min(m, getVyr(line)->AsmOffset);
  for (int line = 0; line < ContigLine(); ++line) getVyr(line)->AsmOffset -= m;
}

bool TAsmJobPersist::RemoveEmptyContigTail() {
  bool removed = false;
  TVyreObjEx& contig = *getVyr(ContigLine());
  // Goes leftwards and stops at the first column that is not empty, so gaps inside the contig
  // stay. Column col is contig base col + 1: with 10 columns, the last two empty, and 9 contig
  // bases, column 9 is skipped and base 9 is removed for column 8.
  for (int col = CellCount() - 1; col >= 0 && ColumnIsEmpty(col); --col) {
    if (col + 1 > contig.NoOfBases()) continue;  // the contig stops before this column
    contig.RemoveBase(col + 1);
    removed = true;
  }
  return removed;
}
