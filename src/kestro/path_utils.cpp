/*
 * Cuts and joins paths as plain text, splitting at the last delimiter and keeping the slash with
 * the folder part. Only NextFreeFolderName looks at the disk. The check for bad name characters
 * and their replacement share one test, so they agree on what is not allowed.
 */
#include "kestro/path_utils.h"

#include "kestro/file_error.h"
#include "kestro/folder_utils.h"

namespace {
bool IsBadFileNameChar(unsigned char c) {
  return c < 32 || std::string_view("\"*/:<>?\\|").find(static_cast<char>(c)) != std::string_view::npos;
}
}  // namespace

std::string WithTrailingDelimiter(std::string_view path) {
  std::string s(path);
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string FolderOfPath(std::string_view path, bool emptyOnError) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    if (emptyOnError) return {};
    throw EFileError("The path is invalid!\r\n" + std::string(path));
  }
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

std::string FileNameOfStoredPath(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string InsertSubFolder(std::string_view filePath, std::string_view subPath) {
  const size_t slash = filePath.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? filePath : filePath.substr(slash + 1);
  // No delimiter is added after subPath, so it needs its own: "/a/b.txt" with "out/" gives
  // "/a/out/b.txt".
  return FolderOfPath(filePath, true) + std::string(subPath) + std::string(name);
}

// Creates nothing, so the name is free only as of the check.
std::string NextFreeFolderName(std::string_view folder, std::string_view name) {
  const std::string base = WithTrailingDelimiter(folder) + std::string(name);
  if (!FolderIsPresent(base)) return base;
  for (unsigned long n = 1;; ++n) {
    std::string candidate = base + " " + std::to_string(n);
    if (!FolderIsPresent(candidate)) return candidate;
  }
}

std::string TrimBlanks(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(b, e - b));
}

std::string ReplaceBadFileNameChars(std::string_view text, char replacement) {
  std::string s(text);
  for (char& c : s)
    if (IsBadFileNameChar(static_cast<unsigned char>(c))) c = replacement;
  // Trimming follows the replacing, so a tab at the end becomes the replacement and stays: " a:b"
  // plus a tab, with '_', gives "a_b_".
  return TrimBlanks(s);
}

// Blanks at the ends do not count, so a false result does not mean that ReplaceBadFileNameChars
// would leave the text unchanged.
bool HasBadFileNameChars(std::string_view text) {
  for (char c : text)
    if (IsBadFileNameChar(static_cast<unsigned char>(c))) return true;
  return false;
}
