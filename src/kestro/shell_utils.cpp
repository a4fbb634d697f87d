/*
 * Writes .desktop launchers, resolves configured program paths and opens files and folders.
 * Opening and starting go through seams::Shell(), so the installed shell decides what really
 * happens. FindProgram starts nothing: it returns a path, or an empty string, for its caller to
 * act on.
 */
#include "kestro/shell_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>

#include "kestro/app_name.h"
#include "kestro/desktop_entry.h"
#include "kestro/folder_utils.h"
#include "kestro/seams.h"
#include "kestro/special_folders.h"
#include "kestro/trash.h"
#include "kestro/whole_file.h"

bool MakeShortcut(const std::string& name, const std::string& target, bool onDesktop) {
  const std::string folder = onDesktop ? DesktopFolder() : StartMenuFolder();
  // The launcher is written into this folder next, so the folder has to come first.
  if (!onDesktop) MakeFolderTree(folder);
  const std::string file = folder + name + ".desktop";
  if (!WriteFileAtomic(file, DesktopEntryText(name, target, ProgramFolder()))) return false;
  ::chmod(file.c_str(), 0755);  // desktops launch only entries marked executable
  return true;
}

bool MakeExeShortcut(const std::string& name, bool onDesktop) {
  return MakeShortcut(name, ExePath(), onDesktop);
}

namespace {
bool IsFile(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a regular file passes while a folder or a device does not.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithoutExe(const std::string& path) {
  const size_t n = path.size();
  // n > 4 keeps a name that is just ".exe" from becoming empty. "Edit.exe" gives "Edit";
  // "Edit.Exe" stays as it is, since two spellings are tested.
  if (n > 4 && (path.compare(n - 4, 4, ".exe") == 0 || path.compare(n - 4, 4, ".EXE") == 0))
    return path.substr(0, n - 4);
  return path;
}

// The first executable file of that name in a folder of PATH.
std::string OnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* env = std::getenv("PATH");
  const std::string path = env ? env : "";
  // For "/bin:/usr/bin" (13 characters) from goes 0, 5, 14 and the loop ends. An unset PATH gives
  // one empty folder, which is skipped.
  for (size_t from = 0; from <= path.size();) {
    size_t to = path.find(':', from);
    if (to == std::string::npos) to = path.size();
    const std::string folder = path.substr(from, to - from);
    from = to + 1;
    if (folder.empty() || folder.front() != '/') continue;  // never the current folder
    const std::string candidate = folder + "/" + name;
    if (IsFile(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}
}  // namespace

std::string FindProgram(const std::string& path) {
  const std::string bare = WithoutExe(path);
  // A name without a slash is not tried here, as it would be looked up in the current folder.
  for (const std::string& p : {path, bare})
    if (p.find('/') != std::string::npos && IsFile(p)) return p;
  // The bare name goes first here, the reverse of the loop above: for a missing "/opt/Edit.exe",
  // PATH is searched for "Edit" and then for "Edit.exe".
  for (const std::string& p : {bare, path}) {
    const std::string found = OnPath(p.substr(p.find_last_of('/') + 1));
    if (!found.empty()) return found;
  }
  return {};
}

bool ShellOpenFile(const std::string& target, const std::vector<std::string>& args) {
  if (args.empty()) return seams::Shell().OpenDocument(target);
  return seams::Shell().StartProgram(target, args);
}

bool OpenIfExists(const std::string& file, const std::vector<std::string>& args) {
  return FileExistsWithMsg(file) && ShellOpenFile(file, args);
}

void ShowFolderInExplorer(const std::string& folder) {
  if (FolderExistsWithMsg(folder)) seams::Shell().OpenDocument(folder);
}

std::string FileUrl(const std::string& absolutePath) {
  return "file://" + TrashInfoEscape(absolutePath);
}

bool ShowInExplorerSelected(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  // The error from absolute() has to be tested first, because exists() overwrites ec.
  if (ec || !std::filesystem::exists(abs, ec)) return false;
  // The address needs an absolute path; normalizing also turns "/a/b/../c" into "/a/c".
  return seams::Shell().StartProgram(
      "dbus-send", {"--session", "--type=method_call", "--dest=org.freedesktop.FileManager1",
                    "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                    "array:string:" + FileUrl(abs.lexically_normal().string()), "string:"});
}
