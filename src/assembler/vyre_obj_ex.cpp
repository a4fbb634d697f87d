/*
 * Gives the console its own samples: the extra fields start fresh, a failed load becomes a return
 * code, and the factory at the end lets the importers create samples of this class.
 */
#include "assembler/vyre_obj_ex.h"

#include <chrono>
#include <exception>

#include "kestro/whole_file.h"

TVyreObjEx::TVyreObjEx() : TVyreStream(&OwnLog, ConsoleImportProfile()) { ResetExFields(); }

void TVyreObjEx::Clear() {
  TVyreStream::Clear();
  ResetExFields();
}

void TVyreObjEx::ResetExFields() {
  CommentEx.clear();
  Checked = Disabled = false;
  DateAdd = DateModify = NowAsDayCount();
  QVGraph.SetSize(1, 1);
}

std::int32_t TVyreObjEx::LoadFromFile(const std::string& FileName) {
  try {
    return TVyreStream::LoadFromFile(FileName) ? 0 : -1;
  } catch (const std::exception&) {
    RamLog().AddError("Invalid file. Please send the file to us and we will try to recover the information in it.");
    return -1;
  }
}

double NowAsDayCount() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  // Counted in UTC, not local time: noon on 1970-01-02 is 129600 seconds, which gives 25569 + 1.5
  // = 25570.5.
  return 25569.0 + seconds / 86400.0;  // 1970-01-01 is day 25569
}

std::unique_ptr<TVyreObj> NewConsoleSample(TRamLog&) { return std::make_unique<TVyreObjEx>(); }

RImporterProfile ConsoleSampleImporterProfile() { return ConsoleImporterProfile(NewConsoleSample); }
