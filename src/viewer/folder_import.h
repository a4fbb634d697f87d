// The chromatograms of a folder imported on worker threads, handed back in file order:
// each file gets a sample and a log of its own, so the threads share nothing and the
// window replays each file's lines into its own log when it takes the sample.
#pragma once
#include <atomic>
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

// A log view that hands every message on to another log: a sample imported with a log
// of its own keeps reporting into the window's log afterwards.
class TLogForwarder : public ILogView {
public:
  explicit TLogForwarder(TRamLog* target) : FTarget(target) {}
  void AddMsgLvl(const std::string& msg, TLogVerb level) override { FTarget->AddMsgLvl(msg, level); }
  void AddMsg(const std::string& msg) override { FTarget->AddMsg(msg); }
  void AddBold(const std::string& msg) override { FTarget->AddBold(msg); }
  void AddEmptyRow() override { FTarget->AddEmptyRow(); }
  void AddFormated(const std::string& text) override { FTarget->AddText(text); }
  void Clear() override {}
  void Update() override { FTarget->Update(); }

private:
  TRamLog* FTarget;
};

// The log a sample imported on a worker thread keeps for its life: first it stores the
// import's lines, then (Forward) it replays them into the window's log and forwards
// everything later.
struct RSampleLog {
  TRamLog Log{TLogVariant::Viewer};
  std::unique_ptr<TLogForwarder> Forwarder;
  void Forward(TRamLog& target);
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
