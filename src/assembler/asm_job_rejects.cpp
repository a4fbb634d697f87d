// Side folders for rejected samples: invalid, unassembled, and of another contig.
#include <set>

#include "assembler/asm_job_abst.h"
#include "assembler/console_files.h"
#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"

namespace {
bool IsRecordOfMultiFile(const std::string& name) { return name.size() >= 3 && name[0] == '[' && name[2] == ']'; }
}  // namespace

// A file of the same name already in the side folder is never replaced, and a file this
// job did not read (a name out of a project file) is never touched: the file is left where
// it is and the log says so.
bool TAsmJobAbst::ApplyInvalidFileOp(const std::string& source, const std::string& target) {
  if (InvalidFileOp == opNothing) return true;
  if (FileExists(target) || PathIsFolder(target)) {
    Log.AddWarn("    Not " + InvalidFileOpVerb() + ": a file of that name is already there: " + target);
    return false;
  }
  if (!FReadFiles.contains(source) && FileExists(source)) {
    Log.AddWarn("    Not " + InvalidFileOpVerb() + ": the file was not read in this session: " + source);
    return false;
  }
  return InvalidFileOp == opMove ? MoveFileTo(source, target) : CopyFileTo(source, target, false);
}

// The side folder beside the project, or empty (with an error line) when it cannot be made.
std::string TAsmJobAbst::SideFolder(const std::string& name) {
  const std::string folder = WithTrailingDelimiter(FolderOfPath(ProjName, true) + name);
  if (FolderOfPath(ProjName, true).empty() || EnsureFolder(folder) < 0) {
    Log.AddError("  Cannot create folder: " + folder);
    return {};
  }
  return folder;
}

void TAsmJobAbst::ReportInvalidSamples() {
  if (SmplInvalid.Count() == 0) return;
  Log.AddWarn("  " + std::to_string(SmplInvalid.Count()) + " invalid sample(s) detected.");
  if (InvalidFileOp == opNothing) return;
  const std::string folder = SideFolder("Invalid samples");
  if (folder.empty()) return;
  Log.AddPath("  Invalid samples " + InvalidFileOpVerb() + " to \"" + folder + "\" folder");
  for (int i = 0; i < SmplInvalid.Count(); ++i) {
    ++InvalidSmples;
    ApplyInvalidFileOp(SmplInvalid[i], folder + FileNameOfStoredPath(SmplInvalid[i]));
  }
}

// Every sample left out of the contig is named with why: files that could not be loaded,
// then this run's left-out samples in the order they were taken out, then any other file
// of the list (one named by a project file) without a reason.
void TAsmJobAbst::ReportUnassembledSamples() {
  if (SmplUnAssem.Count() == 0 && SmplLeftOut.empty() && SmplInvalid.Count() == 0) return;
  Log.AddInfo("  The following samples were not assembled:");
  auto name = [&](const std::string& file, const std::string& why) {
    Log.AddInfo("   * " + FileNameOfStoredPath(file) + (why.empty() ? "" : ": " + why));
  };
  for (int i = 0; i < SmplInvalid.Count(); ++i) name(SmplInvalid[i], "failed screening (the file could not be loaded)");
  std::set<std::string> named;
  for (const RLeftOut& out : SmplLeftOut) {
    name(out.File, out.Why);
    named.insert(out.File);
  }
  for (int i = 0; i < SmplUnAssem.Count(); ++i)
    if (!named.contains(SmplUnAssem[i])) name(SmplUnAssem[i], "");
  if (SmplUnAssem.Count() == 0 || InvalidFileOp == opNothing) return;
  bool multiRecord = false;
  for (int i = 0; i < SmplUnAssem.Count(); ++i)
    multiRecord = multiRecord || IsRecordOfMultiFile(FileNameOfStoredPath(SmplUnAssem[i]));
  const std::string folder = WithTrailingDelimiter(FolderOfPath(ProjName, true) + "Unassembled");
  Log.AddInfo(" ");
  Log.AddInfo("  Unassembled samples were " + InvalidFileOpVerb() + " to \"" + folder + "\" folder:");
  if (SideFolder("Unassembled").empty()) return;
  for (int i = 0; i < SmplUnAssem.Count(); ++i)
    ApplyInvalidFileOp(SmplUnAssem[i], folder + FileNameOfStoredPath(SmplUnAssem[i]));
  if (multiRecord)
    Log.AddInfo("  Note: Samples belonging to a multiFASTA/multiGBK file cannot be moved to 'Unassembled' folder.");
}

void TAsmJobAbst::SetAsideSecondContig(const TVyreObjEx& sample) {
  if (InvalidFileOp == opNothing) return;
  const std::string folder = SideFolder("Second contig");
  if (folder.empty()) return;
  ApplyInvalidFileOp(sample.FileName(), folder + sample.ShortName());
  Log.AddInfo("  Sequence \"" + sample.ScreenName() + "\" belongs to a different contig. Sequence was " +
              InvalidFileOpVerb() + " to \"" + folder + "\" folder.");
}
