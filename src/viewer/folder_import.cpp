#include "viewer/folder_import.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "kestro/parallel_for.h"

void RSampleLog::Forward(TRamLog& target) {
  target.Append(Log, target.Indent);
  Forwarder = std::make_unique<TLogForwarder>(&target);
  Log.RichLog = Forwarder.get();
}

TFolderImport::TFolderImport(std::vector<std::string> files, const REngTrim& trim, int threads)
    : FFiles(std::move(files)), FTrim(trim), FResults(FFiles.size()), FReady(FFiles.size(), 0) {
  threads = std::max(1, threads);
  FRunner = std::thread([this, threads] {
    ParallelFor(FFiles.size(), threads, [this](size_t i) { ImportOne(i); });
  });
}

TFolderImport::~TFolderImport() {
  FCancel = true;
  if (FRunner.joinable()) FRunner.join();
}

int TFolderImport::DefaultThreads(size_t n) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp<size_t>(n, 1, std::min<unsigned>(cores, 8)));
}

void TFolderImport::ImportOne(size_t i) {
  RResult r;
  if (!FCancel) {
    r.Log = std::make_unique<RSampleLog>();
    try {
      r.Sample = std::make_unique<TVyreObj>(&r.Log->Log);
      r.Sample->EngTrim1 = FTrim;
      r.Imported = r.Sample->ImportChromatogram(FFiles[i]);
    } catch (const std::exception& e) {
      r.Log->Log.AddError(std::string("Cannot import ") + FFiles[i] + ": " + e.what());
      r.Imported = false;
    }
  }
  std::lock_guard<std::mutex> hold(FLock);
  FResults[i] = std::move(r);
  FReady[i] = 1;
  FDone.notify_all();
}

bool TFolderImport::WaitFor(size_t i, int ms) {
  std::unique_lock<std::mutex> hold(FLock);
  return FDone.wait_for(hold, std::chrono::milliseconds(ms), [&] { return FReady[i] != 0; });
}

TFolderImport::RResult TFolderImport::Take(size_t i) {
  std::lock_guard<std::mutex> hold(FLock);
  return std::move(FResults[i]);
}
