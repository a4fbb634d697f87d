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

// Writes all of data to fd, retrying after signals; false with errno set on failure.
bool WriteAllTo(int fd, std::string_view data);

// err := what "path": strerror(code), when err is given.
void SetFileError(std::string* err, const std::string& what, const std::string& path, int code);
