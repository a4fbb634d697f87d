// The freedesktop trash: files/ holds the item, info/<name>.trashinfo where it came from.
#pragma once
#include <string>

// Moves the file or folder into the user's trash (or, on another file system, into
// .Trash-<uid> at the top of that file system). Refuses, and never deletes instead,
// when that is not possible. err gets the reason when given.
bool MoveToFreedesktopTrash(const std::string& path, std::string* err = nullptr);
// The path as a trash info file stores it: every byte other than letters, digits,
// "-", "_", ".", "~" and "/" percent-encoded.
std::string TrashInfoEscape(const std::string& path);
