/*
 * Runs real downloads against a small server on the loopback address and checks the bytes, the
 * error text and the time taken. The server listens before its constructor returns and then serves
 * one connection on its own thread, so a test can build it and ask for its URL at once. Limits are
 * cut to fractions of a second where a test has to wait for them. The last tests cover the address
 * check and the thread object, which is set up, started, waited for and only then examined.
 */
#include "kestro_qt/download_thread.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {
// A one-request HTTP server on 127.0.0.1 for one test. It serves a canned answer, or
// with stall reads the request and says nothing, or with trickleMs sends the answer and
// then one more byte every trickleMs. It ends by itself: after its one request, after
// 10 s without one, a stalled answer after 10 s and a trickle after 3 s.
class TOneShotServer {
public:
  explicit TOneShotServer(std::string answer, bool stall = false, int trickleMs = 0)
      : answer_(std::move(answer)), stall_(stall), trickleMs_(trickleMs) {
    // The port stays 0 in the address, so the kernel picks a free one and tests do not collide on
    // a fixed number.
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    // Reads back the port that bind chose; Url needs it.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // A byte written to this pipe wakes the server thread out of poll.
    EXPECT_EQ(::pipe(stop_), 0);
    // Started last, since Serve uses the listening socket and the pipe.
    thread_ = std::thread([this] { Serve(); });
  }
  // The stop byte is never read, so it ends the current wait and each later one. The thread is
  // joined before the descriptors are closed, so it cannot use a number that has been closed or
  // given out again.
  ~TOneShotServer() {
    (void)!::write(stop_[1], "x", 1);
    thread_.join();
    ::close(fd_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }
  std::string Url(const std::string& path = "/news.txt") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  const std::string& Request() const { return request_; }  // read after the download

private:
  // True when fd is readable within ms, false on time-out or a stop request.
  bool WaitReadable(int fd, int ms) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    // A stop request wins when both descriptors are readable.
    return ::poll(p, 2, ms) > 0 && (p[0].revents & POLLIN) && !(p[1].revents & POLLIN);
  }
  void Serve() {
    if (!WaitReadable(fd_, 10000)) return;
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    char buf[4096];
    // The request may arrive in pieces; it is complete at the blank line that ends the headers. An
    // end of stream, an error or a silent client also ends the loop.
    while (request_.find("\r\n\r\n") == std::string::npos && WaitReadable(c, 10000)) {
      const ssize_t n = ::read(c, buf, sizeof buf);
      if (n <= 0) break;
      request_.append(buf, static_cast<size_t>(n));
    }
    if (stall_) {
      // Keeps the connection open and silent until the stop byte comes or the time runs out.
      WaitReadable(stop_[0], 10000);
    } else {
      for (size_t sent = 0; sent < answer_.size();) {
        // send may take only a part, hence the loop. MSG_NOSIGNAL turns a connection closed by the
        // client into an error return; a SIGPIPE would end the whole test program.
        const ssize_t n = ::send(c, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      // t adds up the nominal waits: with trickleMs 100 at most 30 extra bytes go out.
      for (int t = 0; trickleMs_ > 0 && t < 3000 && !WaitReadable(stop_[0], trickleMs_); t += trickleMs_)
        if (::send(c, "x", 1, MSG_NOSIGNAL) != 1) break;
    }
    ::shutdown(c, SHUT_RDWR);
    ::close(c);
  }

  std::string answer_;
  bool stall_;
  int trickleMs_;
  int fd_ = -1, stop_[2] = {-1, -1};
  int port_ = 0;
  std::string request_;
  std::thread thread_;
};

// Without a length the client can find the end of the body only by the close of the connection.
std::string Answer(const std::string& status, const std::string& body, bool withLength = true) {
  std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

// i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so a lost or doubled block
// shows up. Byte 0 is 0, while byte 256 is 1792 + 1, which is 1 modulo 256.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
  return s;
}

RDownloadLimits Limits(int timeoutMs, int deadlineMs = kDownloadDeadlineMs,
                       std::int64_t maxBytes = kDownloadMaxBytes) {
  // Members not set here, such as Cancelled, keep their defaults.
  RDownloadLimits l;
  l.TimeoutMs = timeoutMs;
  l.DeadlineMs = deadlineMs;
  l.MaxBytes = maxBytes;
  return l;
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  // Bound to port 0 for a number chosen by the kernel, but never put into the listening state; the
  // number is read before the socket is closed.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}
}  // namespace

TEST(Download, AnswersOfTheServer) {
  struct Case {
    const char* name;
    std::string answer;
    std::int64_t cap;
    bool ok;
    std::optional<std::string> bytes;  // none: anything up to the cap
    // A part of the expected error. An empty text is found in any string, so for "not HTTP" only
    // the check that some error was given counts.
    const char* error;
  };
  const std::string big = Pattern(200 * 1024);
  // One byte above the default cap, the smallest body that must be refused.
  const std::string over = Pattern(kDownloadMaxBytes + 1);
  const Case cases[] = {
      {"200 empty", Answer("200 OK", ""), kDownloadMaxBytes, true, "", ""},
      {"200 KB", Answer("200 OK", big), kDownloadMaxBytes, true, big, ""},
      {"200 KB without length", Answer("200 OK", big, false), kDownloadMaxBytes, true, big, ""},
      {"404 keeps the error page", Answer("404 Not Found", "gone"), kDownloadMaxBytes, false, "gone", "404"},
      {"500", Answer("500 Internal Server Error", ""), kDownloadMaxBytes, false, "", "500"},
      {"over the default cap", Answer("200 OK", over), kDownloadMaxBytes, false, std::nullopt, "larger"},
      {"over the cap without length", Answer("200 OK", big, false), 100000, false, std::nullopt, "larger"},
      {"exactly the cap", Answer("200 OK", big), static_cast<std::int64_t>(big.size()), true, big, ""},
      {"not HTTP", "garbage\r\n\r\n", kDownloadMaxBytes, false, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOneShotServer server(c.answer);
    // Starts with old content, so a download that leaves its output untouched fails even where an
    // empty body is expected.
    std::string bytes = "stale", error;
    // A short time-out: a garbled answer makes the client try again on a port that
    // no longer answers.
    EXPECT_EQ(DownloadBytes(server.Url(), bytes, false, Limits(1000, kDownloadDeadlineMs, c.cap), &error), c.ok) << error;
    if (c.bytes) {
      EXPECT_EQ(bytes.size(), c.bytes->size());
      // Compared as a bool, so a mismatch does not print 200 KB of binary data.
      EXPECT_TRUE(bytes == *c.bytes);
    } else {
      EXPECT_LE(static_cast<std::int64_t>(bytes.size()), c.cap);
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(c.ok, error.empty()) << error;
    EXPECT_EQ(server.Request().rfind("GET /news.txt HTTP/1.1\r\n", 0), 0u) << server.Request();
  }
}

TEST(Download, TextIsUtf8OrWindows1252) {
  {
    // Valid UTF-8 comes through unchanged.
    TOneShotServer server(Answer("200 OK", "caf\xc3\xa9"));
    std::string text;
    EXPECT_TRUE(DownloadString(server.Url(), text, true));
    EXPECT_EQ(text, "caf\xc3\xa9");
  }
  {
    // E9 followed by a space is not valid UTF-8, so the text is taken as Windows-1252: E9 becomes
    // C3 A9 and 80, the euro sign, becomes E2 82 AC.
    TOneShotServer server(Answer("200 OK", "caf\xe9 \x80"));
    std::string text;
    EXPECT_TRUE(DownloadString(server.Url(), text, true));
    EXPECT_EQ(text, "caf\xc3\xa9 \xe2\x82\xac");
  }
  {
    TOneShotServer server(Answer("200 OK", ""));
    std::string text = "stale";
    EXPECT_TRUE(DownloadString(server.Url(), text, false));
    EXPECT_EQ(text, "");
  }
}

TEST(Download, AStalledServerTimesOutWhileTheGuiKeepsRunning) {
  for (bool blocking : {false, true}) {
    SCOPED_TRACE(blocking ? "blocking" : "pumping");
    TOneShotServer server("", true);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // About 20 ticks fit into the 400 ms wait; asking for only 3 leaves room for a slow machine.
    timer.start(20);
    std::string bytes, error;
    EXPECT_FALSE(DownloadBytes(server.Url(), bytes, blocking, Limits(400), &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("no data"), std::string::npos) << error;
    EXPECT_GE(ticks, 3);  // timers kept firing during the wait
  }
}

// The time-out without data restarts with every byte; the deadline does not.
TEST(Download, ATricklingServerIsCutOffAtTheDeadline) {
  for (bool blocking : {false, true}) {
    SCOPED_TRACE(blocking ? "blocking" : "pumping");
    // A byte every 100 ms keeps the 400 ms time-out from running out, and the announced 100000
    // bytes are never reached, so only the 700 ms deadline can end this download.
    TOneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", false, 100);
    std::string bytes, error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DownloadBytes(server.Url(), bytes, blocking, Limits(400, 700), &error));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(ms.count(), 2000);
    EXPECT_NE(error.find("within 700 ms"), std::string::npos) << error;
  }
  EXPECT_EQ(RDownloadLimits{}.DeadlineMs, 10000);
}

TEST(Download, TheWaitingSideCanEndADownload) {
  TOneShotServer server("", true);
  QElapsedTimer clock;
  clock.start();
  std::string bytes, error;
  RDownloadLimits limits;
  // Turns true after 200 ms. The exact error text below tells this end from a time-out.
  limits.Cancelled = [&] { return clock.elapsed() > 200; };
  EXPECT_FALSE(DownloadBytes(server.Url(), bytes, true, limits, &error));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(error, "cancelled");
}

TEST(Download, ARefusedPortFails) {
  std::string bytes = "stale", error;
  EXPECT_FALSE(DownloadBytes("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", bytes, false, {}, &error));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(error.empty());
}

TEST(Download, OnlyHttpAndHttpsAddressesAreTaken) {
  // Besides other schemes the list holds near misses: a letter before or after "http", the scheme
  // without its colon, and an address with no host.
  for (const char* bad : {"http", "", "ftp://127.0.0.1/x", "file:///etc/passwd", "xhttp://127.0.0.1/",
                          "httpx://127.0.0.1/", "http://", "javascript:alert(1)"}) {
    std::string bytes = "stale";
    try {
      DownloadBytes(bad, bytes, false);
      // Reached only if the call did not throw.
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Invalid URL address. The URL does not start with 'http'.");
    }
    // The output is emptied even though the call ends in an exception.
    EXPECT_TRUE(bytes.empty()) << bad;
  }
  TWinInetObj obj;
  obj.SetURL("https://example.org/news.txt");
  EXPECT_THROW(obj.SetURL("ftp://example.org/"), std::invalid_argument);
  // A refused address leaves the earlier one in place.
  EXPECT_EQ(obj.URL(), "https://example.org/news.txt");
  // The scheme is matched without regard to case, and the address is kept as it was written.
  obj.SetURL("HTTP://example.org/");
  EXPECT_EQ(obj.URL(), "HTTP://example.org/");
}

TEST(Download, TheThreadReportsThroughItsFlagsAndEvent) {
  TOneShotServer server(Answer("200 OK", "news"));
  TWinInetObj obj;
  obj.SetURL(server.Url());
  obj.UserAgent = "TestAgent";
  // Header lines are separated by CRLF. The second has no colon; the download must still succeed
  // and send the first.
  obj.Header = "X-Check: 1\r\nBad header line";
  std::atomic<int> events{0};
  obj.OnDownload = [&](TWinInetObj& sender) {
    EXPECT_EQ(&sender, &obj);
    ++events;
  };
  obj.start();
  // The flags, the data and the event count are looked at only after the thread has ended.
  obj.wait();
  EXPECT_TRUE(obj.DownloadEnded);
  EXPECT_TRUE(obj.DownloadComplete);
  EXPECT_EQ(obj.Data(), "news");
  EXPECT_EQ(events, 1);
  EXPECT_NE(server.Request().find("User-Agent: TestAgent\r\n"), std::string::npos);
  EXPECT_NE(server.Request().find("X-Check: 1\r\n"), std::string::npos);
}
