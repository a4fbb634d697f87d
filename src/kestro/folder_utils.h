// Existence tests, folder creation, file sizes and write-access tests. Routines whose
// names end in WithMsg show their own message box on failure; the caller shows nothing more.
#pragma once
#include <cstdint>
#include <string>

// True when the folder exists (a symbolic link counts as its target); false for an empty
// path and for a path whose last character is a blank.
bool FolderIsPresent(const std::string& path);
// False when something other than a folder has that name, else FolderIsPresent.
bool PathIsFolder(const std::string& path);
bool FolderExistsWithMsg(const std::string& path);
// True when a file (not a folder) of that name exists.
bool FileExists(const std::string& file);
bool FileExistsWithMsg(const std::string& file);
// True when a regular file of that name exists (after links): not a folder, FIFO or device,
// so opening and reading it cannot wait on another process.
bool IsRegularFile(const std::string& file);
// True when the file cannot be opened or another process holds a lock on it. A missing
// file raises EFileError "File does not exist!" + CR LF + the name.
bool FileIsInUse(const std::string& file);

// Creates every missing folder of the path; then FolderIsPresent.
bool MakeFolderTree(const std::string& path);
// 0 when the folder existed, 1 when it was created now, -1 when it could not be created.
// An empty path is a caller error (std::logic_error).
int EnsureFolder(const std::string& path);
bool EnsureFolderWithMsg(const std::string& path);

// Size in bytes, or -1 when the file is missing or cannot be opened; the failure is shown
// once in a message box, so it is never mistaken for an empty file.
std::int64_t GetFileSize(const std::string& file);
// ByteSizeText with 2 decimals of GetFileSize; empty when that fails.
std::string FileSizeText(const std::string& file);

// True when the program can write the file, or create a file inside the folder. A bare
// file name means the current folder. Silent; leaves nothing behind.
bool CanWriteToPath(const std::string& path);
bool CanWriteWithMsg(const std::string& path);
std::string CannotWriteExplanation(const std::string& path);
