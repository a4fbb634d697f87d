/*
 * Cuts a dotted version text at its dots and rebuilds it with the requested number of parts; the
 * three getters apply this to the version compiled in.
 */
#include "kestro/version_info.h"

#include <vector>

#ifndef SANGER_VERSION
#define SANGER_VERSION ""
#endif

std::string VersionParts(std::string_view version, int parts) {
  std::vector<std::string> nums;
  size_t start = 0;
  while (!version.empty() && start <= version.size()) {
    size_t dot = version.find('.', start);
    if (dot == std::string_view::npos) dot = version.size();
    nums.emplace_back(version.substr(start, dot - start));
    start = dot + 1;
  }
  if (nums.empty()) return "0";
  std::string out;
  for (int i = 0; i < parts; ++i) {
    if (i) out += '.';
    // Missing and empty parts become 0: with 3 parts "1.2" gives "1.2.0" and "1..3.4" gives
    // "1.0.3".
    out += i < static_cast<int>(nums.size()) && !nums[i].empty() ? nums[i] : "0";
  }
  return out;
}

std::string ExeVersionFull() { return VersionParts(SANGER_VERSION, 4); }
std::string ExeVersion() { return VersionParts(SANGER_VERSION, 3); }
std::string ExeVersionTag() { return " v" + ExeVersion(); }
