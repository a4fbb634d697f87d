// The standard file and folder dialogs. Filters come in the "Name|*.a;*.b|Name|*" form
// stored by callers and become Qt's "Name (*.a *.b)" filters. The dialogs are Qt's own
// (not the desktop's), so they behave the same everywhere, and are modal.
#pragma once
#include <QFileDialog>
#include <memory>
#include <string>

enum TFolderDialogOption : int {
  fdoPickFolders = 1,
  fdoForceFileSystem = 2,
  fdoPathMustExist = 4,
  fdoNoMiniMode = 8,
};

// "Name|*.a;*.b|Other|*" as Qt name filters; an empty filter gives no filter.
QStringList QtNameFilters(const std::string& filter);

// Folder prompt starting at path. On OK the chosen folder, with a trailing "/", replaces
// path and the result is true; on cancel path stays and the result is false.
bool AskFolder(std::string& path, const std::string& title, int options);
// A save dialog (the caller owns it): overwrite prompt, the filter, the default
// extension, the file name; it starts in the file's folder, or in UserAppDataFolder
// when no name is given.
std::unique_ptr<QFileDialog> BuildSaveDialog(const std::string& fileName, const std::string& filter,
                                             const std::string& defaultExt, const std::string& title);
// The chosen name, or an empty text on cancel.
std::string AskSaveFileName(const std::string& fileName, const std::string& filter,
                            const std::string& defaultExt, const std::string& title);
// The open-file prompt starting in the given name's folder; the chosen name or empty.
std::string AskOpenFileName(const std::string& fileName, const std::string& filter,
                            const std::string& defaultExt, const std::string& title);
