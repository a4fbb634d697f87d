#include "kestro/shell_utils.h"

#include <sys/stat.h>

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
  if (!onDesktop) MakeFolderTree(folder);
  const std::string file = folder + name + ".desktop";
  if (!WriteFileAtomic(file, DesktopEntryText(name, target, ProgramFolder()))) return false;
  ::chmod(file.c_str(), 0755);  // desktops launch only entries marked executable
  return true;
}

bool MakeExeShortcut(const std::string& name, bool onDesktop) {
  return MakeShortcut(name, ExePath(), onDesktop);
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
  if (ec || !std::filesystem::exists(abs, ec)) return false;
  return seams::Shell().StartProgram(
      "dbus-send", {"--session", "--type=method_call", "--dest=org.freedesktop.FileManager1",
                    "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
                    "array:string:" + FileUrl(abs.lexically_normal().string()), "string:"});
}
