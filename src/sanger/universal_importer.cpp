/*
 * Imports sequence and chromatogram files either as light FASTA-like records or as full sample
 * objects, as BuildVyres selects. A path is checked, passed to the reader for its file kind, and
 * the results are added to one of two lists, FRecords or FVyres, from which the caller reads or
 * takes them. An import gives 1 when the file was read, 0 when it was dropped for holding too many
 * samples and -1 on failure; after anything but 1 both lists return to their earlier length.
 * Messages collect in one log, owned by the importer in the console and by the caller in the
 * viewer.
 */
#include "sanger/universal_importer.h"

#include <new>
#include <stdexcept>

#include "kestro/app_name.h"
#include "kestro/assertion.h"
#include "kestro/file_kind.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/string_strip.h"
#include "sanger/file_types.h"
#include "sanger/multi_fasta.h"
#include "sanger/multi_genbank.h"

namespace {

// Re-adds another log's lines through the log's own filter, each with `indent` blanks
// more in front.
void AppendIndented(TRamLog& to, const TRamLog& from, int indent) {
  // Indent belongs to the target log, so it is changed only for this copy and put back afterwards.
  const int saved = to.Indent;
  to.Indent = indent;
  for (const std::string& line : from.Lines()) {
    // A stored line carries its level in a prefix starting with '#'. Anything shorter than three
    // characters or without the '#' has no level to decode and becomes an empty row.
    if (line.size() < 3 || line[0] != '#')
      to.AddEmptyRow();
    else
      to.AddMsgLvl(RawLineText(line), RawLineLevel(line));
  }
  to.Indent = saved;
}

// The log a reader writes to: the importer's own in the viewer; in the console one of
// the reader's own, appended to the importer's log when the reader is done.
class TReaderLog {
public:
  TReaderLog(TRamLog& importerLog, bool console) : FImporter(importerLog), FConsole(console) {
    // The same verbosity as the importer's log.
    FOwn.SetVerbosity(importerLog.Verbosity());
  }
  // Appending in the destructor covers each way out of the reading method, so the messages of a
  // failed load reach the importer's log too.
  ~TReaderLog() {
    if (FConsole) AppendIndented(FImporter, FOwn, 1);
  }
  // A copy would append its lines to the importer's log a second time.
  TReaderLog(const TReaderLog&) = delete;
  TReaderLog& operator=(const TReaderLog&) = delete;
  TRamLog* Log() { return FConsole ? &FOwn : &FImporter; }

private:
  TRamLog& FImporter;
  TRamLog FOwn;
  bool FConsole;
};

TSeqFileVariant ReaderVariant(bool console) {
  return console ? TSeqFileVariant::Console : TSeqFileVariant::Viewer;
}

}  // namespace

// Log ownership follows the profile: the console must pass no log and the viewer must pass one.
// FOwnLog is therefore set only in the console, and the later tests of it leave a caller's log
// uncleared.
TUniversalImporter::TUniversalImporter(TRamLog* aLog, const RImporterProfile& profile) : FProfile(profile) {
  if (!FProfile.NewSample) throw std::invalid_argument("The importer needs a sample factory");
  if (aLog) {
    if (Console()) throw std::invalid_argument("The console's importer owns its log");
    FRamLog = aLog;
  } else {
    if (!Console()) throw std::invalid_argument("The viewer's importer needs a log");
    FOwnLog = std::make_unique<TRamLog>();
    FOwnLog->SetVerbosity(lvHints);
    FRamLog = FOwnLog.get();
  }
  Clear();
}

// Samples not taken by the caller are freed with the importer.
TUniversalImporter::~TUniversalImporter() = default;

void TUniversalImporter::Clear() {
  FFileName.clear();
  FRecords.clear();
  FreeAllVyrs();
  if (FOwnLog) FOwnLog->Clear();
}

std::int8_t TUniversalImporter::ImportSamples(const std::string& sFileName, bool CleanSeq) {
  Clear();
  FFileName = sFileName;
  return AppendSamples(sFileName, CleanSeq);
}

std::int8_t TUniversalImporter::AppendSamples(const std::string& FullFileName, bool CleanSeq) {
  // In the console the log thus covers only the latest file, even when samples of several files
  // accumulate.
  if (FOwnLog) FOwnLog->Clear();
  if (!Console()) KAssert(MaximImport > 0, "Invalid 'MaximImport' value.");
  if (const TPathKind kind = KindOfPath(FullFileName); kind != TPathKind::RegularFile) {
    if (kind == TPathKind::Missing)
      RamLog().AddError("    File does not exist: " + FullFileName);
    else
      RamLog().AddError("    Not a file to read (" + PathKindText(FullFileName, kind) + "): " + FullFileName);
    return -1;
  }
  FFileName = FullFileName;
  // The list lengths before the import mark where Rollback cuts. With 5 samples held and a failure
  // after 3 more were added, the last 3 go and the first 5 stay.
  const size_t records = FRecords.size(), vyres = FVyres.size();
  try {
    const std::int8_t result = ImportFile(FullFileName, CleanSeq);
    if (result != 1) Rollback(records, vyres);
    return result;
  } catch (const std::bad_alloc&) {
    // This handler must precede the next one, because std::bad_alloc derives from std::exception.
    // It is also the only one that may show a box instead of writing to the log.
    Rollback(records, vyres);
    ReportFailure("Not enough resources available to process this file.\r\n" + FullFileName, Console());
  } catch (const std::exception& e) {
    Rollback(records, vyres);
    ReportFailure("Cannot import this file: " + std::string(e.what()) + "\r\n" + FullFileName, false);
  } catch (...) {
    Rollback(records, vyres);
    ReportFailure("Cannot import this file.\r\n" + FullFileName, false);
  }
  return -1;
}

void TUniversalImporter::ReportFailure(const std::string& message, bool box) {
  try {
    if (box)
      ShowError(message);
    else
      RamLog().AddError(message);
  } catch (const std::bad_alloc&) {
    // Not even the message fits in memory; the result still tells the failure.
  }
}

// A failed file leaves nothing behind: its records and samples are taken back.
void TUniversalImporter::Rollback(size_t records, size_t vyres) {
  // The size test keeps resize from ever lengthening the list with blank records.
  if (FRecords.size() > records) FRecords.resize(records);
  while (FVyres.size() > vyres) FVyres.pop_back();
}

// The first matching kind wins. ImportChroma has no limit check, since it makes a single sample.
std::int8_t TUniversalImporter::ImportFile(const std::string& path, bool CleanSeq) {
  if (IsPlainSequenceFile(path)) return ImportPlain(path, CleanSeq);
  if (IsChromatogramFile(path)) return ImportChroma(path);
  if (IsGenBankFile(path)) return ImportGenBank(path);
  RamLog().AddError("    Unsupported file!\r\n" + path);
  return -1;
}

// The limit concerns samples only; with btNone any number of records passes. With MaximImport at
// 50, a file of 50 is read and one of 51 is dropped whole, not cut to 50.
bool TUniversalImporter::OverLimit(int records) {
  if (BuildVyres == btNone || records <= MaximImport) return false;
  RamLog().AddWarn("    This file contains more than " + std::to_string(MaximImport) + " samples. Dropped. " +
                   "Note: You can change this threshold in the Settings window");
  return true;
}

std::int8_t TUniversalImporter::ImportPlain(const std::string& path, bool CleanSeq) {
  // Counted before loading, so that a file over the limit is never parsed into memory.
  if (OverLimit(CountFastaRecords(path))) return 0;
  // Declared before the reader, so it is destroyed after it: the reader holds a pointer to this
  // log.
  TReaderLog log(RamLog(), Console());
  TMultiFasta multi(log.Log());
  multi.Variant = ReaderVariant(Console());
  // A file another program holds open fails like an unreadable one.
  if (FileIsInUse(path) || !multi.LoadFromFile(path, CleanSeq)) return -1;
  if (BuildVyres == btAll) {
    for (const auto& fasta : multi.List) {
      auto sample = NewSample();
      sample->SetRecomputeQVs(RecomputeQVs);
      const bool ok = sample->AssignSecv(*fasta);
      // Kept before the result is looked at, so the messages of a refused sample are not lost. A
      // refused sample is skipped and does not fail the file.
      KeepSampleLog(*sample);
      if (ok) AddVyr(std::move(sample));
    }
  } else {
    BeginRecords(multi.Count());
    for (const auto& fasta : multi.List) AddRecord(fasta->Bases(), fasta->Comment());
  }
  return 1;
}

std::int8_t TUniversalImporter::ImportChroma(const std::string& path) {
  auto sample = NewSample();
  sample->EngTrim1 = TrimEng;
  sample->SetRecomputeQVs(RecomputeQVs);
  sample->SetRecallNPeaks(RecallNPeaks);
  const bool ok = sample->ImportChromatogram(path);
  KeepSampleLog(*sample);
  if (!ok) return -1;
  if (UseNameAsComment) sample->SetComment(">" + NameWithoutExt(FFileName));
  // The test here is for btNone, while the multi-record readers test for btAll. A mode that is
  // neither would give a sample here and records there.
  if (BuildVyres == btNone) {
    BeginRecords(1);
    AddRecord(sample->Bases(), sample->Comment());
  } else {
    AddVyr(std::move(sample));
  }
  return 1;
}

std::int8_t TUniversalImporter::ImportGenBank(const std::string& path) {
  if (OverLimit(CountGenBankRecords(path))) return 0;
  TReaderLog log(RamLog(), Console());
  TMultiGbk multi(log.Log());
  multi.Variant = ReaderVariant(Console());
  if (!multi.LoadFromFile(path)) return -1;
  if (BuildVyres == btAll) {
    for (const auto& bank : multi.GbkList) {
      auto sample = NewSample();
      sample->SetRecomputeQVs(RecomputeQVs);
      const bool ok = sample->AssignGBK(*bank);
      KeepSampleLog(*sample);
      if (ok) AddVyr(std::move(sample));
    }
  } else {
    BeginRecords(multi.Count());
    for (const auto& bank : multi.GbkList) AddRecord(bank->Bases(), bank->Comment());
  }
  return 1;
}

std::unique_ptr<TVyreObj> TUniversalImporter::NewSample() const {
  auto sample = FProfile.NewSample(RamLog());
  // Callers use the sample without a null test, so an empty result from the factory stops here.
  if (!sample) throw std::logic_error("The sample factory made no sample");
  return sample;
}

// A sample with a log of its own (the console's) hands its lines on to the importer.
void TUniversalImporter::KeepSampleLog(const TVyreObj& sample) {
  // The addresses are compared because a sample may write straight to the importer's log;
  // appending that log to itself would repeat its lines while looping over them.
  if (&sample.RamLog() != &RamLog()) AppendIndented(RamLog(), sample.RamLog(), 1);
}

void TUniversalImporter::AddVyr(std::unique_ptr<TVyreObj> sample) { FVyres.push_back(std::move(sample)); }

// ---- samples

TVyreObj* TUniversalImporter::getVyr(int Index) const {
  // The pointer stays owned by the list, and is null for a slot emptied by TakeVyr or FreeVyr.
  KAssert(BuildVyres != btNone);
  if (Index < 0 || Index >= Vyres()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return FVyres[static_cast<size_t>(Index)].get();
}

std::unique_ptr<TVyreObj> TUniversalImporter::TakeVyr(int Index) {
  // Called only for its mode and range checks. The emptied slot stays in the list, so the other
  // indices do not shift.
  getVyr(Index);
  return std::move(FVyres[static_cast<size_t>(Index)]);
}

std::vector<std::unique_ptr<TVyreObj>> TUniversalImporter::TakeAllVyrs() {
  std::vector<std::unique_ptr<TVyreObj>> taken;
  // Emptied slots are left out, so positions may differ from the list's: of three samples with the
  // first already taken, two come back, at 0 and 1.
  for (auto& sample : FVyres)
    if (sample) taken.push_back(std::move(sample));
  FVyres.clear();
  return taken;
}

void TUniversalImporter::FreeVyr(int Index) {
  getVyr(Index);
  FVyres[static_cast<size_t>(Index)].reset();
}

void TUniversalImporter::FreeAllVyrs() {
  while (!FVyres.empty()) FVyres.pop_back();
}

// ---- records

void TUniversalImporter::BeginRecords(int n) {
  KAssert(BuildVyres != btAll);
  // Only capacity is reserved, on top of the records already there; a negative count adds nothing.
  FRecords.reserve(FRecords.size() + static_cast<size_t>(n > 0 ? n : 0));
}

void TUniversalImporter::AddRecord(const std::string& bases, const std::string& comment) {
  TFastaRec rec;
  rec.ParentName = FFileName;
  rec.Bases = bases;
  if (UseNameAsComment) {
    rec.Comment = ">" + NameWithoutExt(FFileName);
  } else {
    rec.Comment = KeepPrintable(comment);
    // Each record's comment starts with '>': "abc" becomes "> abc", ">abc" stays, and an empty one
    // becomes "> ".
    if (rec.Comment.empty() || rec.Comment[0] != '>') rec.Comment = "> " + rec.Comment;
  }
  FRecords.push_back(std::move(rec));
}

TFastaRec TUniversalImporter::GetRecord(int Index) const {
  KAssert(BuildVyres != btAll);
  if (Index < 0 || Index >= Records())
    throw std::out_of_range("Record index out of bounds (" + std::to_string(Index) + ")");
  return FRecords[static_cast<size_t>(Index)];
}

// The new sample goes to the caller and is not entered in FVyres. It is named after the latest
// file set in FFileName.
std::unique_ptr<TVyreObj> TUniversalImporter::GetRecordAsVyre(int Index) const {
  const TFastaRec rec = GetRecord(Index);
  auto sample = NewSample();
  sample->BuildFromScratch(rec.Bases, NameWithoutExt(FFileName), rec.Comment);
  return sample;
}

void TUniversalImporter::RemoveRecord(int Index) {
  if (Index < 0 || Index >= Records())
    throw std::out_of_range("Record index out of bounds (" + std::to_string(Index) + ")");
  // The last record fills the gap, so nothing else moves but the order changes: removing index 1
  // from A, B, C, D leaves A, D, C. A loop that removes while counting upwards would skip the
  // record moved in.
  FRecords[static_cast<size_t>(Index)] = FRecords.back();
  FRecords.pop_back();
}
