// Whole-file reads and crash-safe whole-file writes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Largest file read whole into memory (the 2 GB limit of the file utilities).
inline constexpr std::uint64_t kMaxWholeFileBytes = 2147483647ULL;

// Reads the whole file into data. False with a message in err (when given) for a
// missing or unreadable file, one that is not a regular file (never waited on), or one
// larger than maxBytes (then *tooLarge is set, when given); an empty file is a success.
bool ReadWholeFile(const std::string& path, std::string& data, std::string* err = nullptr,
                   std::uint64_t maxBytes = kMaxWholeFileBytes, bool* tooLarge = nullptr);

// Writes data to a temporary file beside path and renames it over path, so the old
// content survives any failure; when path exists the data is flushed to disk before the
// rename. A new file is written unnamed and linked in under its name where the file
// system allows. A bare file name means the current folder.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* err = nullptr);

// Appends data to the file (created when missing).
bool AppendToFile(const std::string& path, std::string_view data, std::string* err = nullptr);
