#include "console/input_files.h"

#include "assembler/asm_dna.h"
#include "assembler/console_files.h"
#include "console/console_output.h"
#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"
#include "sanger/file_types.h"

void ListInputFiles(const std::string& folder, const std::string& mask, TTSL& list) {
  const auto found = ListFilesOf(folder, mask, true, false);
  if (!found) return;
  for (const std::string& path : *found) list.Add(path);
}

void RemoveInvalidInputFiles(TTSL& list) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (!FileExists(list[i])) {
      PrintLine("File does not exist. Automatically removed from current project - " + FileNameOfStoredPath(list[i]));
      list.Delete(i);
    }
  for (int i = list.Count() - 1; i >= 0; --i)
    if (DetectFileType(list[i]) == bfNone) {
      const std::string name = FileNameOfStoredPath(list[i]);
      if (IsProjectFile(list[i]))
        PrintLine("\"" + name + "\" is a project file. Ignored.");
      else
        PrintLine("Unsuported file type. Automatically removed from current project - " + name);
      list.Delete(i);
    }
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list[i].find("AssemblyLog.txt") != std::string::npos) list.Delete(i);
}

bool EnoughSamplesToAssemble(const TTSL& list) {
  if (list.Count() > 1) return true;
  return list.Count() == 1 && (IsMultiFasta(list[0]) || IsMultiGenBank(list[0]));
}
