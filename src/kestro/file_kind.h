// What a path names, for the readers that take only regular files and say why they
// passed over anything else.
#pragma once
#include <cstdint>
#include <string>

enum class TPathKind : std::uint8_t {
  RegularFile,  // after links
  Missing,      // nothing of that name
  Folder,
  Fifo,
  Device,
  Socket,
  BrokenLink,
  LinkLoop,
  Unfollowable,  // a link, or a path, that cannot be followed for another reason
};

// Never opens the path, so a FIFO or a device is told without waiting on it.
TPathKind KindOfPath(const std::string& path);
// The kind in the words the logs use: "folder", "FIFO", "device", "socket", "broken
// link", "link loop", "link that cannot be followed" (or "path that cannot be followed"
// when no link is involved), "missing", "regular file".
std::string PathKindText(const std::string& path, TPathKind kind);
