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

// Writes data to an unnamed file in the target's folder (0666 less the umask) and links
// it in under the target's name in one step, so the folder changes once and a crash never
// leaves a temporary file in it. False, with nothing left behind, when the target exists
// or the unnamed file cannot be made, written or linked (no O_TMPFILE, no /proc): the
// caller then takes the named temporary file, which also reports any error.
bool WriteNewUnnamed(const std::string& target, std::string_view data);

// Writes all of data to fd, retrying after signals; false with errno set on failure.
bool WriteAllTo(int fd, std::string_view data);

// err := what "path": strerror(code), when err is given.
void SetFileError(std::string* err, const std::string& what, const std::string& path, int code);
