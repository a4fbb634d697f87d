/*
 * Forks and execs a program with its two output streams on pipes, then gathers their text in one
 * poll loop until both reach end of file, and only then reaps the child and reads how it ended.
 * RunProgram just turns its arguments into options for RunProgramWith, which does the work. The
 * same loop sends SIGINT, SIGTERM and SIGKILL, so poll never sleeps past a deadline still to come.
 * In the child, the terminal is set up before privileges are dropped, and both come before exec.
 */
#include "run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Owns the master side. Closing it hangs up the terminal, so the object has to outlive the child
// and the final look at the settings.
struct RTerminal {
  int master = -1;
  std::string slaveName;
  ~RTerminal() {
    if (master >= 0) close(master);
  }
  bool Open() {
    // O_NOCTTY keeps the test process from taking this terminal as its own controlling one.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    const char* name = ptsname(master);
    if (!name) return false;
    // ptsname returns a static buffer that a later call overwrites, hence the copy.
    slaveName = name;
    return true;
  }
};

// In the child, before exec: the terminal as controlling terminal and standard input.
void UseTerminal(const std::string& slave) {
  // Only a session leader without a controlling terminal gains one by opening it.
  setsid();
  const int fd = open(slave.c_str(), O_RDWR);  // the session leader's first terminal becomes its own
  if (fd < 0) _exit(126);
  dup2(fd, 0);
  if (fd > 2) close(fd);
}

void DropPrivileges(int uid) {
  // The user id goes last: once it is given up, the process may no longer change its groups.
  if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(uid)) != 0 || setuid(static_cast<uid_t>(uid)) != 0)
    _exit(125);
}

int MsSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

bool PseudoTerminalsAvailable() {
  RTerminal t;
  return t.Open();
}

RProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& extraEnv, const std::string& interruptAfter) {
  RRunOptions o;
  o.ExtraEnv = extraEnv;
  o.InterruptAfter = interruptAfter;
  // Turns off the 60000 ms default, so a run started here has no hard limit.
  o.KillAfterMs = -1;
  return RunProgramWith(program, args, o);
}

RProgramRun RunProgramWith(const std::string& program, const std::vector<std::string>& args,
                           const RRunOptions& options) {
  RTerminal term;
  if (options.WithTerminal && !term.Open()) std::abort();
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (options.WithTerminal) {
      UseTerminal(term.slaveName);
    } else {
      const int devnull = open("/dev/null", O_RDONLY);
      dup2(devnull, 0);
    }
    close(out[0]);
    close(err[0]);
    if (options.RunAsUser >= 0) DropPrivileges(options.RunAsUser);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // putenv keeps the pointer itself; the strings in options stay alive until exec replaces the
    // process.
    for (const std::string& e : options.ExtraEnv) putenv(const_cast<char*>(e.c_str()));
    unsetenv("NO_COLOR");
    // An ignored SIGPIPE would pass to the program through exec and hide a missing guard.
    signal(SIGPIPE, SIG_DFL);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent holds a write end, the pipe never reports end of file and the loop below
  // would not finish.
  close(out[1]);
  close(err[1]);
  // Kept open so that the terminal's settings can be read after the program is gone.
  const int slave = options.WithTerminal ? open(term.slaveName.c_str(), O_RDWR | O_NOCTTY) : -1;
  RProgramRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buf[65536];
  bool interrupted = options.InterruptAfter.empty();
  const Clock::time_point start = Clock::now();
  Clock::time_point termAt;
  while (open > 0) {
    if (!interrupted && run.Out.find(options.InterruptAfter) != std::string::npos) {
      kill(pid, SIGINT);
      interrupted = true;
    }
    int wait = -1;
    if (options.TerminateAfterMs >= 0 && !run.Terminated) {
      const int left = options.TerminateAfterMs - MsSince(start);
      if (left <= 0) {
        kill(pid, SIGTERM);
        run.Terminated = true;
        termAt = Clock::now();
      } else {
        wait = left;
      }
    }
    if (options.KillAfterMs >= 0) {
      const int left = options.KillAfterMs - MsSince(start);
      if (left <= 0 && !run.Killed) {
        kill(pid, SIGKILL);
        run.Killed = true;
      }
      // The nearer deadline wins: with SIGTERM at 500 ms and SIGKILL at 2000 ms the first wait is
      // about 500, and the one after SIGTERM about 1500.
      if (!run.Killed) wait = wait < 0 ? left : std::min(wait, left);
    }
    if (poll(fds, 2, wait) < 0) break;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n > 0) (k == 0 ? run.Out : run.Err).append(buf, static_cast<std::size_t>(n));
      if (n <= 0 || (k == 0 && options.CloseOutputEarly)) {
        close(fds[k].fd);
        // poll skips negative descriptors, so the other stream can go on alone.
        fds[k].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (run.Terminated) run.SecondsAfterTerm = std::chrono::duration<double>(Clock::now() - termAt).count();
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (slave >= 0) {
    termios t{};
    run.TerminalEchoes = tcgetattr(slave, &t) == 0 && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
    close(slave);
  }
  return run;
}
