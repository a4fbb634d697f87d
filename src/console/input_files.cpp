/*
 * Builds the list of files a run will load and judges whether it is enough. ListInputFiles fills
 * the list, RemoveInvalidInputFiles prunes it, and EnoughSamplesToAssemble must come last because
 * it looks at what remains.
 */
#include "console/input_files.h"

#include <algorithm>
#include <filesystem>

#include "assembler/asm_dna.h"
#include "assembler/console_files.h"
#include "console/console_output.h"
#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"
#include "sanger/file_types.h"

bool ListInputFiles(const std::string& folder, const std::string& mask, TTSL& list,
                    std::vector<RSkippedEntry>& skipped, std::string& error) {
  try {
    // Only entries added by this call are filtered: with 3 already in skipped, the search for
    // unnamed folders starts at index 3.
    const size_t before = skipped.size();
    const auto found = ListFilesOf(folder, mask, true, false, &skipped);
    // A sub-folder is named only when its name says it would have been read.
    const auto unnamed = [](const RSkippedEntry& e) {
      return e.Reason == "folder" && DetectFileType(e.Path) == bfNone;
    };
    skipped.erase(std::remove_if(skipped.begin() + static_cast<std::ptrdiff_t>(before), skipped.end(), unnamed),
                  skipped.end());
    // No result is not an error; the list stays as it was, and the caller's count check ends the
    // run.
    if (!found) return true;
    for (const std::string& path : *found) list.Add(path);
    return true;
  } catch (const std::filesystem::filesystem_error& e) {
    error = e.code().message();
    return false;
  }
}

void RemoveInvalidInputFiles(TTSL& list) {
  // Each pass runs from the end, so a Delete does not shift the entries still to be visited.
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
