/*
 * Tells the kind of a sequence file from its extension and counts the records in multi-record
 * files. The kind tests compare the lower-cased extension with fixed lists, and DetectFileType
 * tries them in turn. The counters that take a file name read the whole file and give -1 when it
 * cannot be read or holds NUL bytes.
 */
#include "sanger/file_types.h"

#include <algorithm>
#include <initializer_list>

#include "kestro/whole_file.h"
#include "sanger/letters.h"
#include "sanger/text_file_lines.h"

namespace {
std::string LowerExt(std::string_view fileName) {
  std::string ext = FileExtension(fileName);
  for (char& c : ext) c = LowCaseAscii(c);
  return ext;
}

bool ExtIn(std::string_view fileName, std::initializer_list<std::string_view> exts) {
  const std::string ext = LowerExt(fileName);
  if (ext.empty()) return false;
  return std::find(exts.begin(), exts.end(), ext) != exts.end();
}
}  // namespace

std::string FileExtension(std::string_view fileName) {
  // The folder is cut off first, so a dot in it is not taken for an extension: "run.1/sample"
  // gives an empty result.
  const size_t slash = fileName.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

bool IsAbiFile(std::string_view f) { return ExtIn(f, {".ab", ".ab1", ".abi", ".ab!"}); }
bool IsScfFile(std::string_view f) { return ExtIn(f, {".scf"}); }
bool IsTxtFile(std::string_view f) { return ExtIn(f, {".txt"}); }
bool IsSeqFile(std::string_view f) { return ExtIn(f, {".seq"}); }
bool IsGenBankFile(std::string_view f) { return ExtIn(f, {".gb", ".gbk", ".gbwithparts"}); }
bool IsFastaFile(std::string_view f) {
  return ExtIn(f, {".fasta", ".fsta", ".fast", ".fna", ".fas", ".fsa", ".fst", ".fts", ".fa"});
}
bool IsChromatogramFile(std::string_view f) { return IsAbiFile(f) || IsScfFile(f); }
bool IsPlainSequenceFile(std::string_view f) { return IsFastaFile(f) || IsSeqFile(f) || IsTxtFile(f); }

// No extension is in two lists, so the order of the tests does not affect the result. Anything
// else is bfNone.
TBioFileType DetectFileType(std::string_view f) {
  if (IsFastaFile(f)) return bfFAS;
  if (IsSeqFile(f)) return bfSEQ;
  if (IsTxtFile(f)) return bfTXT;
  if (IsScfFile(f)) return bfSCF;
  if (IsAbiFile(f)) return bfABI;
  if (IsGenBankFile(f)) return bfGBK;
  return bfNone;
}

int CountGenBankRecordsInText(std::string_view text) {
  int n = 0;
  // Written as i + 1 < size so that an empty text does not wrap below zero and text[i + 1] stays
  // inside.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const bool lineStart = i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r';
    if (lineStart && text[i] == '/' && text[i + 1] == '/') ++n;
  }
  return n;
}

int CountGenBankRecords(const std::string& fileName) {
  std::string text;
  if (!ReadWholeFile(fileName, text) || HoldsNulBytes(text)) return -1;
  return CountGenBankRecordsInText(text);
}

bool IsMultiGenBank(const std::string& fileName) {
  // The extension is tested first, so other kinds of file are not read. A count of -1 also ends as
  // false.
  return IsGenBankFile(fileName) && CountGenBankRecords(fileName) > 1;
}

int CountFastaRecords(const std::string& fileName) {
  std::string text;
  if (!ReadWholeFile(fileName, text) || HoldsNulBytes(text)) return -1;
  return static_cast<int>(std::count(text.begin(), text.end(), '>'));
}

// SEQ and TXT files give false here however many ">" they hold.
bool IsMultiFasta(const std::string& fileName) {
  return IsFastaFile(fileName) && CountFastaRecords(fileName) > 1;
}
