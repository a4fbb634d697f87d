// The user's special folders after the freedesktop conventions; every result ends in "/".
#pragma once
#include <string>

// Folder identifiers the callers pass to SpecialFolderPath.
inline constexpr int kFolderPersonal = 5;
inline constexpr int kFolderStartMenu = 11;
inline constexpr int kFolderDesktop = 16;
inline constexpr int kFolderAppData = 26;

// $HOME, else the password database's home folder; with a trailing "/".
std::string HomeFolder();
// $XDG_CONFIG_HOME when absolute, else ~/.config/.
std::string ConfigHome();
// $XDG_DATA_HOME when absolute, else ~/.local/share/.
std::string DataHome();
// The folder of the identifier, created first when create is true; empty for unknown ones.
std::string SpecialFolderPath(int folderId, bool create);
// XDG_DESKTOP_DIR of the user-dirs.dirs file, else of the environment, else ~/Desktop/.
// Not created.
std::string DesktopFolder();
// The same for the documents folder: XDG_DOCUMENTS_DIR, else ~/Documents/. Not created.
std::string DocumentsFolder();
// Where the desktop's application menu takes its entries: DataHome() + "applications/".
std::string StartMenuFolder();
// ConfigHome() + AppName + "/". Nothing is created. An AppName with characters not
// allowed in a file name is a caller error (std::logic_error).
std::string UserAppDataFolder();
