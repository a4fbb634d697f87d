// Lines of plain text files as the sequence readers see them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The lines of a file's bytes: a leading UTF-8 byte-order mark is dropped and the text is
// split at CR LF, LF and CR alike.
std::vector<std::string> TextFileLines(std::string_view data);

// The part of a line from 1-based column col on; empty when the line is shorter.
std::string_view FromColumn(std::string_view line, size_t col);

// Columns first..last (1-based, both included), clamped to the line.
std::string_view ColumnRange(std::string_view line, size_t first, size_t last);

// A file of a text kind holding NUL bytes is binary (a trace named ".fsa", say): the
// sequence readers refuse it rather than make a sample of its bytes.
bool HoldsNulBytes(std::string_view data);
std::string NotTextFileMessage(const std::string& path);

// True when the line holds nothing but blanks and TABs (or nothing at all).
bool IsBlankLine(std::string_view line);
