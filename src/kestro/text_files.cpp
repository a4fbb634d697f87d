/*
 * Saves and loads whole text files. The save routines all end in SaveBytes, which chooses between
 * replacing and appending and throws on failure. LoadText turns the bytes it reads into UTF-8,
 * whereas LoadRawText leaves them alone and reports failure with a message box instead of an
 * exception.
 */
#include "kestro/text_files.h"

#include "kestro/code_page.h"
#include "kestro/file_error.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/path_utils.h"
#include "kestro/whole_file.h"

namespace {
void SaveBytes(const std::string& file, const std::string& prefix, const std::string& bytes,
               bool overwrite) {
  const std::string folder = FolderOfPath(file, false);
  // A bare file name has no folder part, so there is nothing to create.
  if (!folder.empty()) EnsureFolder(folder);
  std::string err;
  bool ok;
  // The prefix goes only into a newly written file; when appending it would land in the middle of
  // the text.
  if (overwrite || !FileExists(file))
    ok = WriteFileAtomic(file, prefix + bytes, &err);
  else
    ok = AppendToFile(file, bytes, &err);
  if (!ok) throw EFileError(err);
}

// compare clamps the length to what s holds, so a file shorter than the mark simply does not
// match.
bool StartsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }
}  // namespace

void SaveTextUtf8(const std::string& file, const std::string& text, bool overwrite, bool bom) {
  SaveBytes(file, bom ? "\xEF\xBB\xBF" : "", text, overwrite);
}

void SaveRawText(const std::string& file, const std::string& bytes, bool overwrite) {
  SaveBytes(file, "", bytes, overwrite);
}

void SaveTextAnsi(const std::string& file, const std::string& text, bool overwrite) {
  SaveRawText(file, text, overwrite);
}

std::string LoadText(const std::string& file) {
  std::string data, err;
  if (!ReadWholeFile(file, data, &err)) throw EFileError(err);
  if (StartsWith(data, "\xEF\xBB\xBF")) return data.substr(3);
  if (StartsWith(data, "\xFF\xFE")) return Utf16ToUtf8(std::string_view(data).substr(2), false);
  if (StartsWith(data, "\xFE\xFF")) return Utf16ToUtf8(std::string_view(data).substr(2), true);
  // A lone byte E9, for instance, is not valid UTF-8 and is therefore converted as Windows-1252 to
  // C3 A9.
  return IsValidUtf8(data) ? data : Cp1252ToUtf8(data);
}

std::unique_ptr<TTSL> LoadTextList(const std::string& file) {
  auto list = std::make_unique<TTSL>();
  list->SetText(LoadText(file));
  return list;
}

bool LoadRawText(const std::string& file, std::string& data) {
  std::string err;
  bool tooLarge = false;
  if (ReadWholeFile(file, data, &err, kMaxWholeFileBytes - 1, &tooLarge)) return true;
  if (tooLarge)
    ShowError("File is larger than 2GB! Only files below 2GB are supported.\r\n" + file);
  else
    ShowError(err);
  return false;
}
