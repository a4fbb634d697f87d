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
// given) for a missing or unreadable file, a folder or other file that is not a regular
// one (a FIFO, a device: refused without waiting), or a file larger than maxBytes (then
// *tooLarge is set, when given).
bool OpenWholeRead(const std::string& path, RFd& f, std::uint64_t& size, std::string* err,
                   std::uint64_t maxBytes, bool* tooLarge);

// Reads up to size bytes into dst, retrying after signals; got is less than size when
// the file shrank meanwhile. False with a message in err (when given) on a read error.
bool ReadAllFrom(const RFd& f, const std::string& path, void* dst, std::size_t size, std::size_t& got,
                 std::string* err);
