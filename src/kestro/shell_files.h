// Deleting, copying, moving and renaming files and folders the way the desktop shell does:
// deletion can go to the trash, and an overwrite or deletion asks first unless told not to.
#pragma once
#include <cstdint>
#include <string>

// Operation codes and flags of ShellFileOperation.
inline constexpr int kFoMove = 1;
inline constexpr int kFoCopy = 2;
inline constexpr int kFoDelete = 3;
inline constexpr int kFoRename = 4;
inline constexpr std::uint16_t kFofSilent = 0x0004;
inline constexpr std::uint16_t kFofNoConfirmation = 0x0010;
inline constexpr std::uint16_t kFofAllowUndo = 0x0040;  // delete to the trash
inline constexpr std::uint16_t kFofNoConfirmMkdir = 0x0200;
inline constexpr std::uint16_t kFofNoErrorUi = 0x0400;

// Deletes the file or folder, to the trash when toTrash (never permanently instead).
bool ShellDelete(const std::string& path, bool toTrash, bool askConfirmation, bool silent);
// False for an empty path, "Control Panel", "Recycle Bin" and paths containing "nethood".
bool ShellPathAllowed(const std::string& path);
// Moves, copies, deletes or renames source. Move and copy into an existing folder target
// keep the source's name; rename gives source the target path. True on success.
bool ShellFileOperation(const std::string& source, const std::string& target, int operation,
                        std::uint16_t flags);
