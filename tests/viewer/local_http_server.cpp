/*
 * Answers HTTP requests on a loopback port from one worker thread, one client at a time. Serve
 * accepts a connection and AnswerOne reads the request and sends the current answer. The
 * destructor writes one byte into a pipe that the polls watch; nobody reads it, so it ends the
 * later waits as well. The answer text is shared under a mutex.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {
// The port stays 0, so bind picks a free one and getsockname has to tell which.
sockaddr_in Loopback() {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Readable within ms, and no stop request on the second descriptor.
bool WaitReadable(int fd, int stop, int ms) {
  // A stop request wins even when a client is waiting too.
  pollfd p[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  return ::poll(p, 2, ms) > 0 && (p[0].revents & POLLIN) && !(p[1].revents & POLLIN);
}

// True when a stop request comes within ms.
bool StopWithin(int stop, int ms) {
  pollfd p{stop, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}
}  // namespace

TLocalHttpServer::TLocalHttpServer() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback();
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  socklen_t len = sizeof a;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  if (::pipe(stop_) != 0) throw std::runtime_error("cannot make a pipe");
  SetAnswer(Answer("404 Not Found", "no answer set"));
  // Started last, because Serve uses the socket, the pipe and the answer set above.
  thread_ = std::thread([this] { Serve(); });
}

TLocalHttpServer::~TLocalHttpServer() {
  (void)!::write(stop_[1], "x", 1);
  // The thread must be done before the descriptors it polls are closed.
  thread_.join();
  ::close(fd_);
  ::close(stop_[0]);
  ::close(stop_[1]);
}

void TLocalHttpServer::SetAnswer(std::string answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

std::string TLocalHttpServer::Answer(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string TLocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TLocalHttpServer::Serve() {
  while (WaitReadable(fd_, stop_[0], 60000)) {
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    AnswerOne(client);
    ::shutdown(client, SHUT_RDWR);
    ::close(client);
  }
}

void TLocalHttpServer::AnswerOne(int client) {
  std::string request;
  char buf[4096];
  // A request may arrive in pieces, so reading goes on until the blank line that ends its headers.
  while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client, stop_[0], 10000)) {
    const ssize_t n = ::read(client, buf, sizeof buf);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  // Counted before the stall, so unanswered requests count too.
  ++requests_;
  if (stall_) {
    StopWithin(stop_[0], 60000);
    return;
  }
  std::string answer;
  {
    // Copied under the lock, so a slow client does not hold up SetAnswer.
    std::lock_guard lock(mutex_);
    answer = answer_;
  }
  for (size_t sent = 0; sent < answer.size();) {
    // May send only a part. MSG_NOSIGNAL turns a closed connection into an error instead of a
    // SIGPIPE that would end the test program.
    const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  // At most 5 s, so a client that never gives up fails its test instead of hanging it.
  const int ms = trickleMs_;
  // With ms at 100 this sends up to 50 bytes; with 0 it sends none.
  for (int spent = 0; ms > 0 && spent < 5000 && !StopWithin(stop_[0], ms); spent += ms)
    if (::send(client, "x", 1, MSG_NOSIGNAL) != 1) break;
}

int ClosedLocalPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback();
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}
