// The temporary file that a crash-safe write fills before renaming it over its target.
#pragma once
#include <string>
#include <string_view>

struct RTempFile {
  std::string path;        // beside the target, named ".<target name>.XXXXXX"
  int fd = -1;             // open for writing
  bool replacing = false;  // the target existed when the temporary file was made
};

// Creates a new temporary file in the target's folder (a bare name means the current
// folder) with the target's permissions when it exists, else 0666 less the umask.
// False with err ("Cannot create a temporary file for ...") when it cannot be made.
bool OpenTempBeside(const std::string& target, RTempFile& tmp, std::string* err);

// What WriteUnnamed did.
enum class TUnnamedWrite {
  Written,     // the target holds data
  Failed,      // err says why; the target is untouched and nothing is left behind
  NotPossible  // no unnamed file here: nothing was changed, take the named temporary file
};

// Writes data to an unnamed file in the target's folder (a bare name means the current
// folder) and links it in. A new target is linked in under its name in one step, so the
// folder changes once and a crash never leaves a temporary file in it (0666 less the
// umask). An existing target keeps its permissions: the file is flushed to disk, linked
// under a temporary name beside it and renamed over it, so the old content survives any
// failure. NotPossible when the folder takes no unnamed files (no O_TMPFILE) or the
// file cannot be linked.
TUnnamedWrite WriteUnnamed(const std::string& target, std::string_view data, std::string* err);

// Tests switch the unnamed files off to take the named road as a file system without
// them does; on by default.
void SetUnnamedFilesAllowed(bool allowed);

// Writes all of data to fd, retrying after signals; false with errno set on failure.
bool WriteAllTo(int fd, std::string_view data);

// err := what "path": strerror(code), when err is given.
void SetFileError(std::string* err, const std::string& what, const std::string& path, int code);
