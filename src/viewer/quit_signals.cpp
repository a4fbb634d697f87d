/*
 * Turns a termination signal into an ordinary quit: the handler writes a byte to one end of a
 * socket pair, and a notifier on the other end wakes the event loop, which then quits outside
 * signal context.
 */
#include "viewer/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int SignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(SignalPipe[1], &byte, 1);
}
}  // namespace

void QuitOnSignals() {
  // A filled pair marks the handlers as installed, so a second call does nothing; without a pair
  // the signals keep their earlier action.
  if (SignalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte;
    [[maybe_unused]] const ssize_t n = ::read(SignalPipe[0], &byte, 1);
    QCoreApplication::quit();
  });
  // Handlers go in last, when the pair and its reader already exist.
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}
