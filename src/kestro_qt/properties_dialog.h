// The file manager's properties window of a file or folder.
#pragma once
#include <string>

// Asks the desktop's file manager (org.freedesktop.FileManager1) to show the item's
// properties; reports nothing when there is none.
void OpenPropertiesDialog(const std::string& file);
