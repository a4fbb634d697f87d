// File routines of the console: name suffixes, copying, moving and folder listings.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestro/string_list.h"

// Folder + name without extension + suffix + extension: "/d/Contig.FASTA" with "-2"
// gives "/d/Contig-2.FASTA". An empty name raises EFileError.
std::string AppendNameSuffix(const std::string& fileName, const std::string& suffix);

// The number of a contig piece by its file name: 1 for the first piece's own name,
// k for its name with "-k" before the extension (k of 2 or more, no leading zero),
// 0 for any other name. "Contig-3.FASTA" is piece 3 of "Contig.FASTA".
int ContigPieceNumber(std::string_view name, std::string_view firstPiece);

// Copies one regular file through a temporary file beside the target, so a failed copy
// never leaves a half-written target. With overwrite false an existing target is kept
// and the copy fails. Failure is reported by the result only.
bool CopyFileTo(const std::string& source, const std::string& target, bool overwrite);
// Moves or renames one file, replacing an existing target. Across file systems the file
// is copied, the copy compared with the source, and only then is the source deleted.
bool MoveFileTo(const std::string& source, const std::string& target);

// An entry of a listed folder whose name matches but that is no file to read, with why
// in PathKindText's words: a "FIFO", "socket" or "device", a "broken link", a "link
// loop", a "link that cannot be followed", or a "folder" where the listing does not
// go into sub-folders.
struct RSkippedEntry {
  std::string Path, Reason;
};

// Regular files of the folder whose names match one of the ";"-separated wildcard masks
// ("*", "?", letter case ignored; "*.*" matches every name), as full paths or as names.
// Each folder's names come in a stable order: case-folded, then bytewise. With recurse
// the sub-folders follow, in the same order, never through a link to a folder. The
// matching entries that are passed over go to skipped, when given, in the same order.
// Nothing (nullptr) for a missing folder; std::filesystem::filesystem_error for a folder
// that cannot be read.
std::unique_ptr<TTSL> ListFilesOf(const std::string& folder, const std::string& masks, bool fullPaths,
                                  bool recurse, std::vector<RSkippedEntry>* skipped = nullptr);
// The step of ListFilesOf that lists one folder: appends the full paths of its matching
// regular files; with foldersSkipped its matching folders count as skipped too.
void ListFiles(const std::string& folder, const std::vector<std::string>& masks, TTSL& into,
               std::vector<RSkippedEntry>* skipped = nullptr, bool foldersSkipped = false);

// True when the name matches the wildcard mask ("*", "?", ASCII letter case ignored).
bool MatchesMask(std::string_view name, std::string_view mask);
