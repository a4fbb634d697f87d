// One HTTP(S) download into memory on a worker thread, and helpers that wait for it
// while the GUI keeps running. A download fails on an answer other than 2xx, after
// TimeoutMs without data, when it has not ended DeadlineMs after its start (a server
// trickling bytes is cut off too), when the body would pass MaxBytes, or when it is
// interrupted (QThread::requestInterruption).
#pragma once
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

inline constexpr int kDownloadTimeoutMs = 10000;
inline constexpr int kDownloadDeadlineMs = 10000;
inline constexpr std::int64_t kDownloadMaxBytes = 1 << 20;

class TWinInetObj;
using TDownloadEvent = std::function<void(TWinInetObj& Sender)>;

class TWinInetObj : public QThread {
  Q_OBJECT
public:
  explicit TWinInetObj(QObject* parent = nullptr) : QThread(parent) {}
  ~TWinInetObj() override;

  const std::string& URL() const { return FUrl; }
  // Takes http and https addresses only (any letter case); anything else throws
  // std::invalid_argument and leaves the address unchanged.
  void SetURL(const std::string& address);

  // The body received; read it only after DownloadEnded.
  const std::string& Data() const { return FData; }
  // Why the download failed; empty after a complete one.
  const std::string& ErrorText() const { return FError; }

  TDownloadEvent OnDownload;  // on the worker thread, after a complete download
  std::atomic<bool> DownloadComplete{false};
  std::atomic<bool> DownloadEnded{false};
  std::string UserAgent;
  std::string Header;  // extra request headers, "Name: value" lines
  int TimeoutMs = kDownloadTimeoutMs;
  int DeadlineMs = kDownloadDeadlineMs;
  std::int64_t MaxBytes = kDownloadMaxBytes;

protected:
  void run() override;

private:
  void Fetch();
  std::string FUrl;
  std::string FData;
  std::string FError;
};

struct RDownloadLimits {
  int TimeoutMs = kDownloadTimeoutMs;    // without data
  int DeadlineMs = kDownloadDeadlineMs;  // the whole download, from its start
  std::int64_t MaxBytes = kDownloadMaxBytes;
  // Asked on the waiting thread while it waits; true ends the download as failed.
  std::function<bool()> Cancelled;
};

// Fetches the address and returns whether it arrived whole with a 2xx answer; bytes get
// what was received also after a failure (never more than MaxBytes). The caller's event
// loop keeps running meanwhile; with Blocking, user input is dropped until the end (never
// later than the deadline), but a window's close request and a box opened meanwhile are
// handled, so Cancelled can end the wait at once. An invalid address throws and leaves
// bytes empty.
bool DownloadBytes(const std::string& address, std::string& bytes, bool Blocking,
                   const RDownloadLimits& limits = {}, std::string* error = nullptr);
// DownloadBytes as text: UTF-8 when the bytes are valid UTF-8, else read as Windows-1252.
bool DownloadString(const std::string& address, std::string& text, bool Blocking,
                    const RDownloadLimits& limits = {}, std::string* error = nullptr);
