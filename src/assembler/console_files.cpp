/*
 * Names, copies, moves and lists files. Copies are written to a temporary file in the target's
 * folder and renamed into place, and a move falls back on that route when source and target lie on
 * different file systems. ListFilesOf splits the masks once and calls ListFiles for the folder
 * and, if asked, for each sub-folder, sorting names so that the result does not depend on
 * directory order.
 */
#include "assembler/console_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "kestro/app_name.h"
#include "kestro/ascii_case.h"
#include "kestro/file_error.h"
#include "kestro/file_kind.h"
#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"

namespace fs = std::filesystem;

namespace {

// Case-folded first, then bytewise, so the order is the same on every file system.
bool NameBefore(const std::string& a, const std::string& b) {
  // Names that differ only in case compare equal when folded, so the bytewise step puts "A.scf"
  // before "a.scf".
  const int folded = CompareTextAscii(a, b);
  return folded != 0 ? folded < 0 : a < b;
}


// Staying in the target's folder lets the final rename work within one file system. Names tried
// are "x.part~", "x.part1~", "x.part2~" and so on; symlink_status makes a dangling link count as
// taken.
fs::path TempBeside(const fs::path& target) {
  fs::path tmp = target;
  tmp += ".part~";
  for (int i = 1; fs::exists(fs::symlink_status(tmp)); ++i) {
    tmp = target;
    tmp += ".part" + std::to_string(i) + "~";
  }
  return tmp;
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // A failed size query returns the largest possible value, which differs from a real size; if
  // both fail, the values agree but ec is still set.
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  std::vector<char> ba(1 << 16), bb(1 << 16);
  while (fa && fb) {
    fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
    fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
    // The last block is usually short and ends the loop, so the counts are compared before the
    // bytes.
    if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin()))
      return false;
  }
  // A read error also stops the loop, so equality needs both streams to have reached their end.
  return fa.eof() && fb.eof();
}

// Copies into a temporary file beside the target and renames it into place.
bool CopyThroughTemp(const fs::path& source, const fs::path& target, bool verify) {
  std::error_code ec;
  const fs::path tmp = TempBeside(target);
  // The none option refuses to overwrite a file that has appeared under the temporary name since
  // it was picked.
  if (!fs::copy_file(source, tmp, fs::copy_options::none, ec) || ec ||
      (verify && !SameContent(source, tmp))) {
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
  }
  return true;
}

// Empty pieces are dropped: "*.scf; ;*.abi" gives two masks. If none remain, ListFiles matches
// nothing.
std::vector<std::string> SplitMasks(const std::string& masks) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t semi = masks.find(';', start);
    std::string mask = TrimBlanks(std::string_view(masks).substr(start, semi - start));
    if (!mask.empty()) out.push_back(std::move(mask));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

}  // namespace

std::string AppendNameSuffix(const std::string& fileName, const std::string& suffix) {
  if (fileName.empty()) throw EFileError("The path cannot be empty!");
  const size_t slash = fileName.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
  const std::string name = fileName.substr(folder.size());
  // The dot is searched in the name alone, so one in a folder name does not count: "/d.1/Contig"
  // has no extension.
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  return folder + NameWithoutExt(name) + suffix + ext;
}

int ContigPieceNumber(std::string_view name, std::string_view firstPiece) {
  if (name == firstPiece) return 1;
  const size_t dot = firstPiece.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : firstPiece.substr(dot);
  const std::string_view stem = firstPiece.substr(0, firstPiece.size() - ext.size());
  // The length test guarantees at least one character between "-" and the extension, which makes
  // the indexing here and digits[0] below valid. For "Contig.FASTA" a name needs 14 characters or
  // more, as "Contig-3.FASTA" has.
  if (name.size() <= stem.size() + 1 + ext.size() || !name.starts_with(stem) || name[stem.size()] != '-' ||
      !name.ends_with(ext))
    return 0;
  const std::string_view digits = name.substr(stem.size() + 1, name.size() - stem.size() - 1 - ext.size());
  // Refusing a leading zero gives each piece one spelling, so "Contig-03.FASTA" yields 0.
  if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  if (digits.size() > 9) return std::numeric_limits<int>::max();  // still one of ours, and later than any
  const int k = std::stoi(std::string(digits));
  return k >= 2 ? k : 0;
}

bool CopyFileTo(const std::string& source, const std::string& target, bool overwrite) {
  if (source.empty() || target.empty() || !IsRegularFile(source)) return false;
  std::error_code ec;
  // The link itself is examined, so a dangling link counts as an existing target and is kept when
  // overwrite is false.
  if (fs::exists(fs::symlink_status(target, ec))) {
    if (!overwrite || !IsRegularFile(target)) return false;
  }
  return CopyThroughTemp(source, target, false);
}

bool MoveFileTo(const std::string& source, const std::string& target) {
  if (source.empty() || target.empty()) return false;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(source, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
  if (fs::is_directory(fs::status(target, ec))) return false;
  fs::rename(source, target, ec);
  if (!ec) return true;
  // Only a rename across file systems falls back on copying; any other error ends the move with
  // the source in place.
  if (ec != std::errc::cross_device_link || !IsRegularFile(source)) return false;
  if (!CopyThroughTemp(source, target, true)) return false;
  // If the source cannot be deleted the result is false, although the target is already complete.
  return fs::remove(source, ec) && !ec;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  // Needed for "*.*", which would otherwise demand a dot and miss a name such as "README".
  if (mask == "*.*" || mask == "*") return true;
  // Iterative wildcard match with one backtrack point for the last "*".
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || UpperAscii(mask[m]) == UpperAscii(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // The star first takes no characters. Each later mismatch returns here and lets it take one
      // more: for "ab.scf" and "*.scf" it grows to "ab" before the dot fits.
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

void ListFiles(const std::string& folder, const std::vector<std::string>& masks, TTSL& into,
               std::vector<RSkippedEntry>* skipped, bool foldersSkipped) {
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> passed;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (std::none_of(masks.begin(), masks.end(), [&](const std::string& m) { return MatchesMask(name, m); }))
      continue;
    std::error_code ec;
    // Follows links, so a link to a regular file is listed like the file itself.
    const fs::file_status st = e.status(ec);
    if (fs::is_regular_file(st)) {
      names.push_back(name);
    } else if (skipped && (foldersSkipped || !fs::is_directory(st))) {
      const std::string path = e.path().string();
      passed.emplace_back(name, PathKindText(path, KindOfPath(path)));
    }
  }
  std::sort(names.begin(), names.end(), NameBefore);
  const std::string prefix = WithTrailingDelimiter(folder);
  for (const std::string& name : names) into.Add(prefix + name);
  if (!skipped) return;
  std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
  for (const auto& [name, reason] : passed) skipped->push_back({prefix + name, reason});
}

std::unique_ptr<TTSL> ListFilesOf(const std::string& folder, const std::string& masks, bool fullPaths,
                                  bool recurse, std::vector<RSkippedEntry>* skipped) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(fs::status(folder, ec))) return nullptr;
  auto list = std::make_unique<TTSL>();
  const std::vector<std::string> maskArray = SplitMasks(masks);
  // Outside the try block below, so an unreadable top folder reaches the caller as an exception.
  // Matching folders count as skipped only when they will not be entered.
  ListFiles(folder, maskArray, *list, skipped, !recurse);
  if (recurse) {
    std::vector<std::string> subFolders;
    const fs::path root(folder);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
      std::error_code sec;
      if (it->is_directory(sec) && !it->is_symlink(sec))
        subFolders.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(subFolders.begin(), subFolders.end(), NameBefore);
    for (const std::string& sub : subFolders) {
      try {
        // ListFiles appends after it has read the whole folder, so a read that fails midway leaves
        // no partial listing behind.
        ListFiles((root / sub).string(), maskArray, *list, skipped);
      } catch (const fs::filesystem_error&) {
        // a sub-folder that cannot be read adds nothing
      }
    }
  }
  if (!fullPaths) {
    TTSL names;
    for (const std::string& path : *list) names.Add(fs::path(path).filename().string());
    *list = std::move(names);
  }
  return list;
}
