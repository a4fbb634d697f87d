// The file manager's properties window of a file or folder, or our own box where the
// desktop has no file manager that offers one.
#pragma once
#include <functional>
#include <string>

// Asks the desktop's file manager (org.freedesktop.FileManager1) to show the item's
// properties; without such a service on the session bus, an information box shows the
// item's name, folder, kind, size, time of change, permissions and owner.
void OpenPropertiesDialog(const std::string& file);
// The text of that box.
std::string PropertiesText(const std::string& file);
// Whether the session bus has the file manager service (running or startable). Tests
// put their own answer in its place; an empty function restores the bus query.
bool FileManagerPresent();
void SetFileManagerCheck(std::function<bool()> check);
