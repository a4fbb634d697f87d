/*
 * Turns a program path into a desktop entry file, written or removed on request, with every
 * exception turned into false.
 */
#include "kestro/auto_start.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "kestro/app_name.h"
#include "kestro/desktop_entry.h"
#include "kestro/folder_utils.h"
#include "kestro/special_folders.h"
#include "kestro/whole_file.h"

// Only the file name counts: programs of the same name in different folders share one entry.
std::string AutoStartFile(const std::string& programPath) {
  return ConfigHome() + "autostart/" + NameWithoutExt(programPath) + ".desktop";
}

bool RegisterAutoStart(const std::string& programPath, bool enable) {
  try {
    if (programPath.empty()) return false;
    const std::string folder = ConfigHome() + "autostart";
    const std::string file = AutoStartFile(programPath);
    if (!enable) return std::remove(file.c_str()) == 0 || errno == ENOENT;  // also without the folder
    if (EnsureFolder(folder) < 0) return false;
    // A relative path would depend on the session's working folder. From /opt/x, "../bin/app"
    // becomes /opt/bin/app; symbolic links are not resolved.
    const std::string exe = std::filesystem::absolute(programPath).lexically_normal().string();
    return WriteFileAtomic(file, DesktopEntryText(NameWithoutExt(programPath), exe, ""));
  } catch (...) {
    return false;
  }
}

bool RegisterExeAutoStart(bool enable) { return RegisterAutoStart(ExePath(), enable); }
