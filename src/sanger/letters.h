// Byte-level letter helpers: every test works on the unsigned value of the byte and
// only characters of the 7-bit range belong to any letter set.
#pragma once

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
inline bool IsLowerAscii(char c) { return Byte(c) >= 'a' && Byte(c) <= 'z'; }
inline bool IsUpperAscii(char c) { return Byte(c) >= 'A' && Byte(c) <= 'Z'; }
inline char UpCaseAscii(char c) { return IsLowerAscii(c) ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowCaseAscii(char c) { return IsUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }
