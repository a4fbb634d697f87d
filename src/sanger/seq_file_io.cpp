/*
 * Wraps whole-file access for the sequence readers and writers, and holds small helpers for paths
 * and numbers.
 */
#include "sanger/seq_file_io.h"

#include <stdexcept>

#include "kestro/whole_file.h"
#include "sanger/seq_file_variant.h"

TSeqFileVariant ProgramSeqFileVariant = TSeqFileVariant::Viewer;

bool ReadSequenceFile(const std::string& path, std::string& data, std::string& err) {
  return ReadWholeFile(path, data, &err);
}

void WriteTextOrThrow(const std::string& path, std::string_view text) {
  std::string err;
  if (!WriteFileAtomic(path, text, &err)) throw std::runtime_error(err);
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  // Keeps the slash, so a file name can be appended directly: "a/b.seq" gives "a/".
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

int DigitCount(size_t n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

std::string ZeroPadded(size_t n, int width) {
  std::string s = std::to_string(n);
  // Pads but never cuts: 7 at width 3 becomes 007, while 1234 stays as it is.
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  return s;
}
