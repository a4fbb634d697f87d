/*
 * Works out the user's folders from environment variables, the user-dirs.dirs file and the
 * password database, with HomeFolder as the base of the fallbacks. Nothing is cached, so each call
 * sees the current environment. Paths are joined by plain appending, which is why each base must
 * already end in "/". Folders are created in SpecialFolderPath alone, and there on request.
 */
#include "kestro/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "kestro/app_name.h"
#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"
#include "kestro/text_lines.h"
#include "kestro/whole_file.h"

namespace {
std::string XdgHome(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  if (v && v[0] == '/') return WithTrailingDelimiter(v);
  // fallback is appended as it stands, so it must not start with "/" and must end with one.
  return HomeFolder() + fallback;
}

// A user folder as xdg-user-dir finds it: the key's value in user-dirs.dirs ("$HOME/..."
// or an absolute path), else the environment variable of that name; empty when neither
// names an absolute folder.
std::string UserDir(const std::string& key) {
  std::string text;
  if (ReadWholeFile(ConfigHome() + "user-dirs.dirs", text, nullptr, 1 << 20)) {
    for (const std::string& line : SplitLines(text)) {
      std::string s = TrimBlanks(line);
      // Comparing the "=" as well keeps a longer key that begins with this one from matching.
      if (s.compare(0, key.size() + 1, key + "=") != 0) continue;
      s = s.substr(key.size() + 1);
      if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
      // "$HOME/Desk" becomes the home folder plus "Desk"; 6 is the length of "$HOME/". A value of
      // neither form is passed over and the search goes on.
      if (s.compare(0, 6, "$HOME/") == 0) return HomeFolder() + s.substr(6);
      if (!s.empty() && s.front() == '/') return s;
    }
  }
  const char* v = std::getenv(key.c_str());
  return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string UserDirOr(const std::string& key, const std::string& fallback) {
  const std::string d = UserDir(key);
  return d.empty() ? HomeFolder() + fallback : WithTrailingDelimiter(d);
}
}  // namespace

std::string HomeFolder() {
  const char* h = std::getenv("HOME");
  if (h && h[0]) return WithTrailingDelimiter(h);
  const passwd* pw = ::getpwuid(::getuid());
  // getpwuid gives null for a user without an entry; the root folder is then the last resort.
  return pw && pw->pw_dir ? WithTrailingDelimiter(pw->pw_dir) : std::string("/");
}

std::string ConfigHome() { return XdgHome("XDG_CONFIG_HOME", ".config/"); }
std::string DataHome() { return XdgHome("XDG_DATA_HOME", ".local/share/"); }

std::string DesktopFolder() { return UserDirOr("XDG_DESKTOP_DIR", "Desktop/"); }

std::string DocumentsFolder() { return UserDirOr("XDG_DOCUMENTS_DIR", "Documents/"); }

std::string StartMenuFolder() { return DataHome() + "applications/"; }

std::string SpecialFolderPath(int folderId, bool create) {
  std::string path;
  switch (folderId) {
    case kFolderStartMenu: path = StartMenuFolder(); break;
    case kFolderDesktop: path = DesktopFolder(); break;
    case kFolderPersonal: path = DocumentsFolder(); break;
    case kFolderAppData: path = ConfigHome(); break;
    // Returns before MakeFolderTree, so an unknown identifier never asks for an empty path to be
    // created.
    default: return {};
  }
  if (create) MakeFolderTree(path);
  return path;
}

std::string UserAppDataFolder() {
  if (HasBadFileNameChars(AppName)) throw std::logic_error("Invalid chars in AppName: " + AppName);
  return ConfigHome() + AppName + "/";
}
