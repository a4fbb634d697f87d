// Whole text files: reads that detect the encoding, writes that replace a file only
// through a temporary file and a rename. The folder of the file is created when missing;
// a bare file name means the current folder. Write and LoadText failures raise EFileError.
#pragma once
#include <memory>
#include <string>

#include "kestro/string_list.h"

// Writes the text as UTF-8: overwrite, or a missing file, replaces the whole file (with
// EF BB BF first when bom); else the text is appended, never with a byte-order mark.
void SaveTextUtf8(const std::string& file, const std::string& text, bool overwrite, bool bom);
// SaveTextUtf8 without byte-order mark: the bytes as they are.
void SaveRawText(const std::string& file, const std::string& bytes, bool overwrite);
// 8-bit text is written as UTF-8 here.
void SaveTextAnsi(const std::string& file, const std::string& text, bool overwrite);

// The whole text as UTF-8. The encoding comes from the byte-order mark (UTF-8, UTF-16 LE
// or BE); without one, valid UTF-8 stays as it is and anything else is read as Windows-1252.
std::string LoadText(const std::string& file);
// The lines of LoadText in a new list.
std::unique_ptr<TTSL> LoadTextList(const std::string& file);
// The file byte for byte. A missing, unreadable or too large file (2147483647 bytes or
// more) shows one error box and gives false; an empty file gives true and empty data.
bool LoadRawText(const std::string& file, std::string& data);
