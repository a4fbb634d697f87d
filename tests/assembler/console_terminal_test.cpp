// The terminal layer seen from outside: a child process on a pseudo-terminal is sent
// Escape, Ctrl+C or signals, and the terminal's settings must come back exactly.
#include "assembler/console_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace {

// Compares field by field because padding bytes in termios may differ between equal settings. c_cc
// matters too: it holds the read minimum and timeout that raw input commonly changes.
bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Reads from fd until the text holds `until` or 5 s pass.
std::string ReadUntil(int fd, const std::string& until, std::string& all) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The search covers everything gathered in `all`, including by earlier calls, so text that has
  // already arrived ends the wait at once.
  while (all.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    // The short poll lets the loop look at its deadline even when the child stays silent.
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    all.append(buf, static_cast<size_t>(n));
  }
  return all;
}

// status is the raw value from waitpid, to be read through WIFEXITED, WIFSIGNALED and the like.
struct Child {
  pid_t pid = -1;
  int status = 0;
  std::string output;
};

// Runs body in a child whose standard streams are the slave of a new pseudo-terminal, the
// terminal in the foreground. drive gets the master and the child's pid.
Child RunOnTerminal(const std::function<void()>& body, const std::function<void(int, pid_t, std::string&)>& drive,
                    termios* before, termios* after) {
  int master = -1, slave = -1;
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  ::tcgetattr(slave, before);
  // Text still buffered at the fork would be copied into the child and written a second time, to
  // its terminal.
  std::cout.flush();
  std::fflush(stdout);
  Child c;
  c.pid = ::fork();
  // setsid comes before TIOCSCTTY because only a session leader can take a controlling terminal.
  // That terminal is what turns a typed Ctrl+C into SIGINT for the child.
  if (c.pid == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    body();
    std::cout.flush();
    // Skips the exit handlers and static destructors inherited from the test program. A body that
    // needs exit handlers must call exit itself, as colourBody does.
    std::_Exit(0);
  }
  drive(master, c.pid, c.output);
  ::waitpid(c.pid, &c.status, 0);
  ::tcgetattr(slave, after);
  // The parent still holds the slave open, so a read on the drained master would block instead of
  // reporting the end. 50 ms of silence ends the loop.
  for (pollfd p{master, POLLIN, 0}; ::poll(&p, 1, 50) > 0;) {  // what the child wrote last
    char buf[256];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    c.output.append(buf, static_cast<size_t>(n));
  }
  ::close(master);
  ::close(slave);
  return c;
}

// The child: watch, say READY, poll until aborted (or 5 s), then say how it ended.
void WatchUntilAborted() {
  TAbortWatch watch;
  // READY is written once the watch exists, so the parent knows that its request will find the
  // watch in place.
  std::cout << (watch.WatchesTerminal() ? "READY" : "NOTERM") << std::endl;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!watch.Aborted() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asks the free function, not the watch, so both views of the abort flag have to agree for
  // ABORTED to appear.
  std::cout << (AbortRequested() ? "ABORTED" : "TIMEOUT") << std::endl;
}

}  // namespace

TEST(ConsoleTerminal, EscapeKeyAmongTypedBytes) {
  // An escape byte that opens a sequence is another key: "\x1b[A" is an arrow. "\x1b[B\x1b" counts
  // because a lone escape follows the arrow.
  const struct {
    std::string bytes;
    bool escape;
  } cases[] = {{"\x1b", true}, {"ab\x1b", true}, {"\x1b[A", false}, {"\x1bOP", false},
               {"\x1b[B\x1b", true}, {"q", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(HoldsEscapeKey(c.bytes), c.escape) << c.bytes.size();
}

TEST(ConsoleTerminal, AbortLeavesTheTerminalAsItWas) {
  const struct {
    const char* name;
    std::function<void(int master, pid_t pid)> request;
  } cases[] = {
      {"Escape", [](int master, pid_t) { ASSERT_EQ(::write(master, "\x1b", 1), 1); }},
      {"arrow key, then Escape",
       [](int master, pid_t) {
         ASSERT_EQ(::write(master, "\x1b[A", 3), 3);
         // Gives the child time to read the arrow key on its own before Escape arrives.
         std::this_thread::sleep_for(std::chrono::milliseconds(100));
         ASSERT_EQ(::write(master, "\x1b", 1), 1);
       }},
      {"Ctrl+C", [](int master, pid_t) { ASSERT_EQ(::write(master, "\x03", 1), 1); }},
      {"SIGINT", [](int, pid_t pid) { ::kill(pid, SIGINT); }},
      {"SIGTERM", [](int, pid_t pid) { ::kill(pid, SIGTERM); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    termios before{}, after{};
    Child child = RunOnTerminal(
        WatchUntilAborted,
        [&](int master, pid_t pid, std::string& out) {
          // A signal sent before the watch is set up would meet the default action and kill the
          // child.
          ReadUntil(master, "READY", out);
          c.request(master, pid);
          ReadUntil(master, "\n", out);
          ReadUntil(master, "ABORTED", out);
        },
        &before, &after);
    EXPECT_NE(child.output.find("READY"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("ABORTED"), std::string::npos) << child.output;
    // A single request just sets the flag; the child must leave by its own exit, not die of the
    // signal.
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_TRUE(SameSettings(before, after));
  }
}

// A program that does not look at the flag is ended by a second request, or by a signal
// that ends programs at once, and its terminal is restored all the same.
TEST(ConsoleTerminal, SignalsThatEndTheProgramRestoreTheTerminal) {
  const struct {
    const char* name;
    int sig;
    int times;
  } cases[] = {{"SIGINT twice", SIGINT, 2}, {"SIGTERM twice", SIGTERM, 2}, {"SIGHUP", SIGHUP, 1}, {"SIGQUIT", SIGQUIT, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    termios before{}, after{};
    Child child = RunOnTerminal(
        [] {
          // Death by a signal runs no destructors, so the terminal cannot be restored by this
          // object going out of scope.
          TAbortWatch watch;
          std::cout << "READY" << std::endl;
          std::this_thread::sleep_for(std::chrono::seconds(5));  // busy, never polling
        },
        [&](int master, pid_t pid, std::string& out) {
          ReadUntil(master, "READY", out);
          for (int i = 0; i < c.times; ++i) {
            ::kill(pid, c.sig);
            // Ordinary signals do not queue: a second one sent while the first is pending would
            // merge with it and count once.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
        },
        &before, &after);
    // The program must die of the signal itself, so that its parent sees the true cause rather
    // than an exit code.
    ASSERT_TRUE(WIFSIGNALED(child.status)) << child.output;
    EXPECT_EQ(WTERMSIG(child.status), c.sig);
    EXPECT_TRUE(SameSettings(before, after));
  }
}

TEST(ConsoleTerminal, ColoursOnlyOnATerminalWithoutNoColor) {
  const auto colourBody = [] {
    SetConsoleTextAttr(9);
    std::cout << "banner" << std::endl;
    SetConsoleTextAttr(10);
    std::cout << "text" << std::endl;
    std::cout.flush();
    std::exit(0);  // the reset comes from the exit handler
  };
  // Waits for the last text alone; the reset written at exit is picked up by the final drain in
  // RunOnTerminal.
  const auto drive = [](int master, pid_t, std::string& out) { ReadUntil(master, "text", out); };
  termios before{}, after{};

  ::unsetenv("NO_COLOR");
  Child coloured = RunOnTerminal(colourBody, drive, &before, &after);
  // Console attributes count blue as 1, green as 2 and bright as 8, while bright ANSI colours are
  // 90 plus 4 for blue or 2 for green. So 9 gives 94 and 10 gives 92.
  EXPECT_NE(coloured.output.find("\x1b[94mbanner"), std::string::npos) << coloured.output;
  EXPECT_NE(coloured.output.find("\x1b[92mtext"), std::string::npos);
  EXPECT_NE(coloured.output.find("\x1b[0m"), std::string::npos);

  ::setenv("NO_COLOR", "1", 1);
  // The child inherits the environment at the fork, so NO_COLOR has to be set before this call.
  Child plain = RunOnTerminal(colourBody, drive, &before, &after);
  ::unsetenv("NO_COLOR");
  EXPECT_NE(plain.output.find("banner"), std::string::npos);
  // Not one escape byte may appear, which rules out the reset at exit as well.
  EXPECT_EQ(plain.output.find('\x1b'), std::string::npos) << plain.output;

  // Output into a pipe gets no colour.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  std::cout.flush();
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    // Ends in exit, so the child never runs on into the parent's checks below.
    colourBody();
  }
  ::close(out[1]);
  std::string piped;
  char buf[256];
  // read reports the end once no write end is open, which is why the parent closes its own copy
  // first.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) piped.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(piped, "banner\ntext\n");
}

TEST(ConsoleTerminal, NoTerminalNoWatchButSignalsStillAbort) {
  TAbortWatch watch;
  if (watch.WatchesTerminal()) GTEST_SKIP() << "standard input is a terminal";
  EXPECT_FALSE(watch.Aborted());
  ::raise(SIGINT);
  // raise returns after the handler has run, so the flag can be checked without waiting.
  EXPECT_TRUE(watch.Aborted());
}
