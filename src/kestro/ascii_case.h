// Letter case of ASCII letters only; every other byte (UTF-8 included) is left as it is.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

inline char LowerAscii(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<char>(u + ('a' - 'A')) : c;
}
inline char UpperAscii(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<char>(u - ('a' - 'A')) : c;
}

std::string LowerCaseAscii(std::string_view s);
std::string UpperCaseAscii(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, ASCII letters folded, other bytes compared unsigned.
int CompareTextAscii(std::string_view a, std::string_view b);
// Index of the first occurrence of part in text at or after from, ignoring ASCII case;
// npos when absent or when part is empty.
std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from = 0);
