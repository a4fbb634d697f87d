/*
 * Loads a whole file into a string, replaces a file's content in one step, or appends to it.
 * Reading sizes the file first and then fills a buffer of that size. Replacing tries an unnamed
 * file first and falls back to a named temporary, which is removed again on failure.
 */
#include "kestro/whole_file.h"

#include "kestro/temp_file.h"
#include "kestro/whole_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadWholeFile(const std::string& path, std::string& data, std::string* err,
                   std::uint64_t maxBytes, bool* tooLarge) {
  data.clear();
  RFd f;
  std::uint64_t size = 0;
  if (!OpenWholeRead(path, f, size, err, maxBytes, tooLarge)) return false;
  data.resize(static_cast<size_t>(size));
  size_t got = 0;
  if (!ReadAllFrom(f, path, data.data(), data.size(), got, err)) {
    data.clear();
    return false;
  }
  // Fewer bytes than the size found at opening may have come, so the unused tail is cut off.
  data.resize(got);
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* err) {
  if (path.empty()) {
    if (err) *err = "No file name given";
    return false;
  }
  switch (WriteUnnamed(path, data, err)) {
    case TUnnamedWrite::Written: return true;
    case TUnnamedWrite::Failed: return false;
    case TUnnamedWrite::NotPossible: break;
  }
  RTempFile tmp;
  if (!OpenTempBeside(path, tmp, err)) return false;
  // The flush guards the old content against a crash between rename and write-back; a
  // file that did not exist has nothing to lose, and skipping it keeps folder exports fast.
  const bool ok = WriteAllTo(tmp.fd, data) && (!tmp.replacing || ::fsync(tmp.fd) == 0);
  // errno is saved at once because close and unlink may overwrite it.
  const int code = errno;
  ::close(tmp.fd);
  if (!ok) {
    ::unlink(tmp.path.c_str());
    SetFileError(err, "Cannot write file", path, code);
    return false;
  }
  if (::rename(tmp.path.c_str(), path.c_str()) != 0) {
    const int rc = errno;
    ::unlink(tmp.path.c_str());
    SetFileError(err, "Cannot replace file", path, rc);
    return false;
  }
  return true;
}

bool AppendToFile(const std::string& path, std::string_view data, std::string* err) {
  RFd f;
  // O_APPEND puts each write at the file's current end, even when another process has extended it
  // meanwhile.
  f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (f.fd < 0) {
    SetFileError(err, "Cannot open file", path, errno);
    return false;
  }
  if (!WriteAllTo(f.fd, data)) {
    SetFileError(err, "Cannot write file", path, errno);
    return false;
  }
  return true;
}
