// Path pieces: folders, file names and names made safe for the file system. The
// delimiter is "/"; names read from files written elsewhere may also use "\".
#pragma once
#include <string>
#include <string_view>

// The path with a "/" at its end; an empty path stays empty.
std::string WithTrailingDelimiter(std::string_view path);
// The folder part of the path with a trailing "/"; empty when the path has no folder part.
// An empty path or one holding a NUL character gives an empty result with emptyOnError,
// else raises EFileError "The path is invalid!" + CR LF + the path.
std::string FolderOfPath(std::string_view path, bool emptyOnError);
// The part after the last "/" or "\" (for names stored by other systems).
std::string FileNameOfStoredPath(std::string_view path);
// FolderOfPath (empty on error) + subPath + the file name of the path.
std::string InsertSubFolder(std::string_view filePath, std::string_view subPath);
// folder/name, or folder/name N for the first N = 1, 2 ... that is not an existing folder.
std::string NextFreeFolderName(std::string_view folder, std::string_view name);
// Characters not allowed in a file name replaced; blanks and control characters trimmed.
std::string ReplaceBadFileNameChars(std::string_view text, char replacement);
// True when the text holds a character that ReplaceBadFileNameChars would replace.
bool HasBadFileNameChars(std::string_view text);
// Blanks and control characters removed from both ends.
std::string TrimBlanks(std::string_view text);
