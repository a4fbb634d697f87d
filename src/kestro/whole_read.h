// The steps shared by the whole-file readers: open and size a file, then read it in full.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A POSIX descriptor, closed when it goes out of scope.
struct RFd {
  int fd = -1;
  RFd() = default;
  RFd(const RFd&) = delete;
  RFd& operator=(const RFd&) = delete;
  ~RFd();
};

// Opens path for a whole read and gives its size. False with a message in err (when
// given) for a missing or unreadable file, a folder or anything else that is not a
// regular file (a FIFO or a device is refused without waiting on it), or a file larger
// than maxBytes (then *tooLarge is set, when given).
bool OpenWholeRead(const std::string& path, RFd& f, std::uint64_t& size, std::string* err,
                   std::uint64_t maxBytes, bool* tooLarge);

// Reads up to size bytes into dst, retrying after signals; got is less than size when
// the file shrank meanwhile. False with a message in err (when given) on a read error.
bool ReadAllFrom(const RFd& f, const std::string& path, void* dst, std::size_t size, std::size_t& got,
                 std::string* err);

// Reads up to size bytes from offset at into dst, retrying after signals, without moving
// the file position; got is less than size when the file ends first. False with a
// message in err (when given) on a read error.
bool ReadFileAt(const RFd& f, const std::string& path, void* dst, std::size_t size, std::uint64_t at,
                std::size_t& got, std::string* err);
