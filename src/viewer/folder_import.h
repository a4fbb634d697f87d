// The chromatograms of a folder imported on worker threads, handed back in file order:
// each file gets a sample and a log of its own, so the threads share nothing and the
// window replays each file's lines into its own log when it takes the sample.
#pragma once
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kestro/log_view.h"
#include "kestro/ram_log.h"
#include "sanger/eng_settings.h"
#include "sanger/vyre_obj.h"

// The log view of a sample imported on a worker thread: it records every message the
// sample's log hands it, until Relay replays them into the window's log in the same calls
// and from then on forwards each new message there. The window's log thus gets exactly
// what it would have got had the sample been imported with it on the GUI thread.
class TLogRelay : public ILogView {
public:
  void AddMsgLvl(const std::string& msg, TLogVerb level) override;
  void AddMsg(const std::string& msg) override;
  void AddBold(const std::string& msg) override;
  void AddEmptyRow() override;
  void AddFormated(const std::string& text) override;
  void Clear() override {}
  void Update() override;
  void Relay(TRamLog& target);

private:
  enum class TOp : std::uint8_t { Level, Msg, Bold, Empty, Formated };
  struct RCall {
    TOp op;
    TLogVerb level;
    std::string text;
  };
  void Send(const RCall& c) const;
  std::vector<RCall> FCalls;
  TRamLog* FTarget = nullptr;
};

// The log a sample imported on a worker thread keeps for its life; it must outlive the
// sample.
struct RSampleLog {
  RSampleLog() { Log.RichLog = &Relay; }
  TRamLog Log{TLogVariant::Viewer};
  TLogRelay Relay;
};

class TFolderImport {
public:
  struct RResult {
    std::unique_ptr<RSampleLog> Log;
    std::unique_ptr<TVyreObj> Sample;
    bool Imported = false;
  };

  // Starts importing at once on up to `threads` threads (at least one).
  TFolderImport(std::vector<std::string> files, const REngTrim& trim, int threads);
  ~TFolderImport();  // stops handing out files and waits for the threads
  TFolderImport(const TFolderImport&) = delete;
  TFolderImport& operator=(const TFolderImport&) = delete;

  size_t Count() const { return FFiles.size(); }
  const std::string& File(size_t i) const { return FFiles[i]; }
  // True when the file's result is ready, waiting up to ms for it.
  bool WaitFor(size_t i, int ms);
  // The file's result; call once, after WaitFor gave true.
  RResult Take(size_t i);
  void Cancel() { FCancel = true; }

  // The thread count for a folder of n files on this machine.
  static int DefaultThreads(size_t n);
  // One file imported with its own log; an exception becomes a logged failure.
  static RResult ImportFile(const std::string& file, const REngTrim& trim);

private:
  void ImportOne(size_t i);

  std::vector<std::string> FFiles;
  REngTrim FTrim;
  std::vector<RResult> FResults;
  std::vector<char> FReady;
  std::mutex FLock;
  std::condition_variable FDone;
  std::atomic<bool> FCancel{false};
  std::thread FRunner;
};
