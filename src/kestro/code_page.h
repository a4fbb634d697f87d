// Conversions of 8-bit and 16-bit text into UTF-8.
#pragma once
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8 (the five unassigned bytes keep their C1 code points).
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD, an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
// The UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);
