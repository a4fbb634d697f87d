// An HTTP server on 127.0.0.1 for the news tests: it answers every request with the
// current canned answer until it is destroyed, and counts the requests.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class TLocalHttpServer {
public:
  TLocalHttpServer();
  ~TLocalHttpServer();
  TLocalHttpServer(const TLocalHttpServer&) = delete;
  TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;

  // The whole answer, status line and headers included.
  void SetAnswer(std::string answer);
  // A 200 answer with the body as plain text.
  void SetBody(const std::string& body) { SetAnswer(Answer("200 OK", body)); }
  static std::string Answer(const std::string& status, const std::string& body);
  // Later requests get no answer until the server is destroyed.
  void SetStall(bool on) { stall_ = on; }
  // Later answers are followed by one more byte every ms, for 5 s at most.
  void SetTrickle(int ms) { trickleMs_ = ms; }

  std::string Url(const std::string& path = "/news.txt") const;
  int Requests() const { return requests_.load(); }

private:
  void Serve();
  void AnswerOne(int client);

  int fd_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
  std::atomic<int> requests_{0};
  std::atomic<bool> stall_{false};
  std::atomic<int> trickleMs_{0};
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedLocalPort();
