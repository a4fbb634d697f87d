// Conversions of 8-bit and 16-bit text into UTF-8, and of UTF-8 into Windows-1252.
#pragma once
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8 (the five unassigned bytes keep their C1 code points).
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// UTF-8 text as Windows-1252 bytes, for files the original platform reads as 8-bit text;
// a character the code page lacks becomes "?". Text that is not UTF-8 is returned as it is.
std::string Utf8ToCp1252(std::string_view text);
// The UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);
