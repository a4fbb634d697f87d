// The program's version number, compiled in from the build's project version.
#pragma once
#include <string>
#include <string_view>

// Four decimal parts joined by "." (missing parts are 0); "0" without a version.
std::string ExeVersionFull();
// The first three parts; "0" without a version.
std::string ExeVersion();
// " v" + ExeVersion(), for window captions and the console banner.
std::string ExeVersionTag();
// The same for a given version text, as the functions above use it.
std::string VersionParts(std::string_view version, int parts);
