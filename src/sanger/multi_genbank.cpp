/*
 * Reads a GenBank file into a list of parsed records. LoadFromFile checks the path and reads the
 * bytes, LoadFromData passes them to SplitAndParse, which makes one record per chunk, and Finish
 * settles the result and numbers the names. Variant picks the messages and whether a failure ends
 * the load at once (console) or the records read so far still count (viewer), so it must be set
 * before loading.
 */
#include "sanger/multi_genbank.h"

#include <filesystem>
#include <stdexcept>

#include "kestro/string_list.h"
#include "sanger/file_types.h"
#include "sanger/invariant.h"
#include "sanger/seq_file_io.h"
#include "sanger/text_file_lines.h"

TMultiGbk::TMultiGbk(TRamLog* aLog) : RamLog(aLog) {
  Require(aLog != nullptr, "TMultiGbk.Log is NIL!");
}

void TMultiGbk::Clear() {
  FFileName.clear();
  GbkList.clear();
}

TGbkObjExp& TMultiGbk::getBank(int Index) const {
  Require(Index >= 0 && Index < Count());
  return *GbkList[static_cast<size_t>(Index)];
}

void TMultiGbk::setBank(int Index, std::unique_ptr<TGbkObjExp> Record) {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  // Without this case the list and Record would both own the same object and free it twice.
  if (Record.get() == GbkList[static_cast<size_t>(Index)].get()) {
    (void)Record.release();  // already stored there: the list keeps owning it
    return;
  }
  GbkList[static_cast<size_t>(Index)] = std::move(Record);
}

void TMultiGbk::MarkAsParts() {
  for (auto& rec : GbkList) rec->IsPart = true;
}

bool TMultiGbk::LoadFromFile(const std::string& FullFileName) {
  if (!Console()) RamLog->AddVerb("Loading: " + FullFileName);
  if (!std::filesystem::is_regular_file(FullFileName)) {
    RamLog->AddError(Console() ? "File does not exist!" : "GBK file does not exist! " + FullFileName);
    return false;
  }
  if (!IsGenBankFile(FullFileName)) {
    RamLog->AddError(Console() ? "Invalid file type." : "This is not a GBK file: " + FullFileName);
    return false;
  }
  // Comes after the path checks, so a missing file or a wrong type leaves the records loaded
  // earlier in place.
  Clear();
  FFileName = FullFileName;
  std::string data, err;
  if (!ReadSequenceFile(FullFileName, data, err)) {
    RamLog->AddError(Console() ? "File cannot be loaded." : "GBK file cannot be loaded: " + FullFileName);
    if (Console()) return false;
    // The list is empty here, so Finish logs a second error and returns false.
    return Finish();
  }
  return LoadFromData(FullFileName, data);
}

bool TMultiGbk::LoadFromData(const std::string& FullFileName, std::string_view data) {
  Clear();
  FFileName = FullFileName;
  if (HoldsNulBytes(data)) {
    RamLog->AddError(NotTextFileMessage(FullFileName));
    return false;
  }
  // The viewer goes on to Finish and can still succeed with the records made before the exception.
  if (!SplitAndParse(data) && Console()) return false;
  return Finish();
}

// False when an exception stopped the reading (the records made so far stay).
bool TMultiGbk::SplitAndParse(std::string_view data) {
  // The try encloses the whole loop, so one record that throws also stops the reading of those
  // after it.
  try {
    const auto chunks = SplitGenBankRecords(TextFileLines(data));
    for (const RGbkChunk& chunk : chunks) {
      // An unterminated chunk is only warned about and still parsed.
      if (!chunk.Terminated)
        RamLog->AddWarn(Console() ? "Cannot find end of the file."
                                  : "Cannot find end of the GBK file! " + FFileName);
      auto rec = std::make_unique<TGbkObjExp>(RamLog);
      rec->Variant = Variant;
      rec->SetFileName(FFileName);
      for (const auto& line : chunk.Lines) rec->AddRawData(line);
      rec->Parse();
      // Tested after Parse, which turns the raw lines into the record. The viewer keeps records
      // with few or no bases.
      if (Console() && rec->NoOfBases() < 5) {
        RamLog->AddWarn("Part contains no bases!");
        continue;
      }
      GbkList.push_back(std::move(rec));
    }
  } catch (const std::exception&) {
    RamLog->AddError(Console() ? "File cannot be loaded." : "GBK file cannot be loaded: " + FFileName);
    return false;
  }
  return true;
}

bool TMultiGbk::Finish() {
  const size_t n = GbkList.size();
  if (n > 1) MarkAsParts();
  if (n == 0) {
    RamLog->AddError(Console() ? "File is invalid or empty." : "GBK file is invalid or empty! " + FFileName);
    return false;
  }
  if (n > 1) {
    // Indices start at 0, so 11 records end at 10 and need two digits: the third gets "[02] ".
    const int width = DigitCount(n - 1);
    for (size_t i = 0; i < n; ++i) {
      TGbkObjExp& rec = *GbkList[i];
      const std::string name = rec.FileName();
      const std::string folder = FolderOf(name);
      rec.SetFileName(folder + "[" + ZeroPadded(i, width) + "] " + name.substr(folder.size()));
    }
  }
  return true;
}
