/*
 * Derives names and folders from the path behind /proc/self/exe, so they do not depend on the
 * working folder.
 */
#include "kestro/app_name.h"

#include <unistd.h>

#include <climits>

std::string AppName;

std::string NameWithoutExt(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
  const size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string ExePath() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the length comes from n; a failure gives an empty path.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ExeNameNoExt() { return NameWithoutExt(ExePath()); }

std::string ProgramFolder() {
  const std::string exe = ExePath();
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

std::string ExeSystemFolder() { return ProgramFolder() + "system/"; }
