// The run's start time ("d/m/y h:m:s") and its duration ("Time: 1.23 sec.") blanked to "#":
// the only parts of an assembly log that differ between two runs of the same job.
#pragma once
#include <cctype>
#include <cstddef>
#include <string>

namespace testlog {

inline bool SkipDigits(const std::string& s, std::size_t& i) {
  const std::size_t from = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  return i > from;
}

// Digits, then each separator followed by digits.
inline bool NumbersAt(const std::string& s, std::size_t& i, const char* separators) {
  std::size_t j = i;
  if (!SkipDigits(s, j)) return false;
  for (const char* sep = separators; *sep; ++sep) {
    if (j >= s.size() || s[j] != *sep) return false;
    ++j;
    if (!SkipDigits(s, j)) return false;
  }
  i = j;
  return true;
}

inline bool DurationAt(const std::string& s, std::size_t& i) {
  static const std::string head = "Time: ", tail = " sec.";
  if (s.compare(i, head.size(), head) != 0) return false;
  std::size_t j = i + head.size();
  const std::size_t from = j;
  while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
  if (j == from || s.compare(j, tail.size(), tail) != 0) return false;
  i = j + tail.size();
  return true;
}

inline std::string WithoutTimes(const std::string& log) {
  std::string out;
  out.reserve(log.size());
  for (std::size_t i = 0; i < log.size();) {
    std::size_t j = i;
    if (NumbersAt(log, j, "// ::") || DurationAt(log, j)) {
      out += '#';
      i = j;
    } else {
      out += log[i++];
    }
  }
  return out;
}

}  // namespace testlog
