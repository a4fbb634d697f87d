/*
 * Loads a FASTA file as a list of records and writes them back as one text or as one file each. A
 * load runs from LoadFromFile, which reads the bytes, through LoadFromData and LoadLines to
 * AddRecord, which makes one record per chunk. Variant sets the messages, the shortest record
 * accepted and what a failed read leads to. It is copied into each record together with RowLength,
 * so both must be set before loading.
 */
#include "sanger/multi_fasta.h"

#include <filesystem>
#include <new>
#include <stdexcept>

#include "kestro/app_name.h"
#include "kestro/path_utils.h"
#include "kestro/message_boxes.h"
#include "sanger/dna_utils.h"
#include "sanger/fasta_text.h"
#include "sanger/invariant.h"
#include "sanger/seq_file_io.h"
#include "sanger/text_file_lines.h"

TMultiFasta::TMultiFasta(TRamLog* aLog) : RamLog(aLog) {
  Require(aLog != nullptr, "TMultiFasta.Log is NIL!");
}

void TMultiFasta::Clear() {
  FileName.clear();
  List.clear();
}

// Frees the records from last to first and, unlike Clear, keeps FileName.
void TMultiFasta::FreeAllObjects() {
  while (!List.empty()) List.pop_back();
}

TFastaObj& TMultiFasta::getFasta(int Index) const {
  Require(Index >= 0 && Index < Count());
  return *List[static_cast<size_t>(Index)];
}

// The list takes ownership. The pointer must not be null, because getFasta and the writers
// dereference it unchecked.
void TMultiFasta::Add(std::unique_ptr<TFastaObj> Fasta) { List.push_back(std::move(Fasta)); }

// Unlike AddRecord, this sets no least length, so a short record is kept.
void TMultiFasta::Add(const std::string& FullFileName, std::string_view Bases,
                      std::string_view Comments) {
  auto rec = std::make_unique<TFastaObj>(RamLog);
  rec->Variant = Variant;
  rec->SetFileName(FullFileName);
  rec->RowLength = RowLength;
  rec->SetComment(Comments);
  rec->SetBases(Bases);
  Add(std::move(rec));
}

bool TMultiFasta::CheckName(const std::string& path) {
  if (IsPlainSequenceFile(path)) return true;
  RamLog->AddError("Only the following Fasta formats are supported: fasta, fa, fas, fst, fsa, "
                   "fsta, seq, txt.\r\n" + path);
  return false;
}

bool TMultiFasta::LoadFromFile(const std::string& FullFileName, bool CleanEnds) {
  Clear();
  if (!std::filesystem::is_regular_file(FullFileName)) {
    RamLog->AddError("The file does not exist\r\n" + FullFileName);
    return false;
  }
  if (!CheckName(FullFileName)) return false;
  std::string data, err;
  if (!ReadSequenceFile(FullFileName, data, err)) {
    ShowError(err);
    if (Console()) return false;
    // Going on without data still sets FileName; LoadLines then logs the blank file and the result
    // is false.
    data.clear();  // the viewer loads it as a blank file
  }
  return LoadFromData(FullFileName, data, CleanEnds);
}

bool TMultiFasta::LoadFromData(const std::string& FullFileName, std::string_view data,
                               bool CleanEnds) {
  // Cleared before the checks, so a refused file leaves no records of the one before.
  Clear();
  if (!CheckName(FullFileName)) return false;
  if (HoldsNulBytes(data)) {
    RamLog->AddError(NotTextFileMessage(FullFileName));
    return false;
  }
  FileName = FullFileName;
  try {
    // An exception that gets this far ends the load with false, but records added before it stay
    // in List.
    return LoadLines(NonEmptyLines(TextFileLines(data)), CleanEnds);
  } catch (const std::bad_alloc&) {
    const std::string msg =
        "Not enough resources available to process this MultiFasta file.\r\n" + FullFileName;
    if (Console()) ShowError(msg);
    else RamLog->AddError(msg);
  } catch (const std::exception& e) {
    RamLog->AddError("Cannot load sample. " + std::string(e.what()));
  }
  return false;
}

bool TMultiFasta::LoadLines(const std::vector<std::string>& lines, bool CleanEnds) {
  if (lines.empty()) {
    RamLog->AddError(Console() ? "File is empty" : "This FASTA file is blank");
    return false;
  }
  // Counts headers, not records kept: with two headers and one record dropped as too short, the
  // other is still marked as a part and numbered.
  const size_t marks = CountHeaderMarks(lines);
  for (const RFastaChunk& chunk : SplitFastaRecords(lines)) AddRecord(chunk, marks > 1, CleanEnds);
  if (marks > 1) NumberRecordNames();
  return !List.empty();
}

void TMultiFasta::AddRecord(const RFastaChunk& chunk, bool isPart, bool CleanEnds) {
  try {
    auto rec = std::make_unique<TFastaObj>(RamLog);
    rec->Variant = Variant;
    rec->SetFileName(FileName);
    rec->AllowProtein = AllowProtein;
    rec->RowLength = RowLength;
    if (chunk.HasHeader) rec->SetComment(chunk.Header);
    else rec->GenerateComment();
    rec->SetBases(CleanEnds ? TrimNEnds(chunk.Body) : chunk.Body);
    rec->IsPart = isPart;
    rec->SetParentType(bfFAS);
    // Measured after trimming, so N ends do not count when CleanEnds is set. A record of 5 bases
    // is kept by the console and dropped by the viewer.
    if (rec->NoOfBases() < (Console() ? 4 : 10)) {
      if (Console()) RamLog->AddWarn("One of the sub-samples of this MultiFasta file is empty.");
      else RamLog->AddError("A sub-sequence was not loaded becayse it is too short!");
      return;
    }
    List.push_back(std::move(rec));
  } catch (const std::bad_alloc&) {
    // Passed on so that LoadFromData ends the whole load; any other exception costs only this
    // record.
    throw;
  } catch (const std::exception&) {
    RamLog->AddError(Console() ? "One of the sub-samples of this MultiFasta file is invalid."
                               : "Sub-sequences is invalid.");
  }
}

// Runs once all records are in, so dropped ones leave no gaps and the width fits the highest
// index. With 12 records the width is that of 11, and the fourth record of reads.fa becomes "[03]
// reads.fa".
void TMultiFasta::NumberRecordNames() {
  const size_t n = List.size();
  const int width = DigitCount(n == 0 ? 0 : n - 1);
  for (size_t i = 0; i < n; ++i) {
    TFastaObj& rec = *List[i];
    const std::string& name = rec.FileName();
    const std::string folder = FolderOf(name);
    const std::string numbered =
        folder + "[" + ZeroPadded(i, width) + "] " + name.substr(folder.size());
    // Saved here and set again below, so the renaming cannot alter the parent type.
    const TBioFileType kind = rec.ParentType();
    rec.SetFileName(numbered);
    rec.SetParentType(kind);
  }
}

std::string TMultiFasta::GetAllSequences() const {
  std::string out;
  for (const auto& rec : List) {
    if (!NoComments) out += rec->Comment() + "\r\n";
    out += rec->Bases();
    out += ExtraSeparator ? "\r\n\r\n" : "\r\n";
  }
  return out;
}

void TMultiFasta::Save() const { WriteTextOrThrow(FileName, GetAllSequences()); }

void TMultiFasta::SaveToFile(const std::string& FullFileName) {
  // The new name stays even when Save throws.
  FileName = FullFileName;
  Save();
}

void TMultiFasta::UseNameAsComment() {
  for (auto& rec : List) rec->SetComment(NameWithoutExt(rec->FileName()));
}

// Builds each name from the original name, the custom name, the comment and the number, in that
// order. Numbers start at 1 here, not at 0 as in NumberRecordNames, and a single record gets none.
void TMultiFasta::Split2Fasta() {
  std::error_code ec;
  if (!OutputFolder.empty()) std::filesystem::create_directories(OutputFolder, ec);
  if (ec || (!OutputFolder.empty() && !std::filesystem::is_directory(OutputFolder))) {
    ShowError("Cannot create folder:\r\n" + OutputFolder);
    return;
  }
  // Cleaned in the member itself, so the caller finds the changed text there afterwards.
  Name_CustomName = ReplaceBadFileNameChars(Name_CustomName, '_');
  const size_t n = List.size();
  for (size_t k = 1; k <= n; ++k) {
    TFastaObj& rec = *List[k - 1];
    std::string head = Name_UseOrigName ? NameWithoutExt(rec.FileName()) : std::string();
    head += Name_CustomName;
    const std::string increment =
        Name_UseIncrement && n > 1 ? " " + ZeroPadded(k, DigitCount(n)) : std::string();
    std::string comment;
    if (Name_UseComments) {
      std::string c = TrimBlanks(rec.Comment());
      std::erase(c, '>');
      c = TrimBlanks(ReplaceBadFileNameChars(TrimBlanks(c), '_'));
      // Only the comment gives way when the path grows long; 6 is the length of ".Fasta". With a
      // folder of 40, a head of 10 and an increment of 3 characters, used is 59 and the comment
      // keeps at most 200. From 259 on it is emptied.
      const size_t used = OutputFolder.size() + head.size() + increment.size() + 6;
      c.resize(used < 259 ? std::min(c.size(), 259 - used) : 0);
      comment = " " + c;
    }
    // The trim also removes the blank before the comment or number when head is empty.
    const std::string name = TrimBlanks(head + comment + increment + ".Fasta");
    rec.SaveAsFasta(OutputFolder + name, false);
  }
}
