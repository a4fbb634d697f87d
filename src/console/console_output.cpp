#include "console/console_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

bool gOutputOpen = true;

// Writes all bytes to standard output, waiting when it is non-blocking and full.
bool WriteAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
    }
    return false;  // EPIPE, EIO, ENOSPC ...: nothing more can be printed
  }
  return true;
}

}  // namespace

void PrintLine(std::string_view text) {
  if (!gOutputOpen) return;
  std::string out;
  out.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  out += '\n';
  std::fflush(stdout);  // colour codes go through the C++ streams; keep their order
  gOutputOpen = WriteAll(out);
}

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }
