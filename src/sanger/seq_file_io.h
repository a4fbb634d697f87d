// File access shared by the plain-sequence and GenBank readers and writers.
#pragma once
#include <string>
#include <string_view>

// Reads a text file whole (the whole-file size limit applies). False with the reason in err.
bool ReadSequenceFile(const std::string& path, std::string& data, std::string& err);

// Writes the text through a temporary file; a failure raises std::runtime_error.
void WriteTextOrThrow(const std::string& path, std::string_view text);

// Folder part of a path with its trailing "/" (empty when there is none).
std::string FolderOf(std::string_view path);

// Number of decimal digits of n (1 for 0).
int DigitCount(size_t n);

// n written with leading zeros to width digits.
std::string ZeroPadded(size_t n, int width);
