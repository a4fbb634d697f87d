/*
 * A background thread runs the imports through ParallelFor and puts each result in the slot of its
 * file's index, so the caller can take results in file order whatever order they finish in. One
 * mutex guards the slots and their ready flags. Messages logged during an import stay recorded
 * until Relay gets a log to play them into.
 */
#include "viewer/folder_import.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>

#include "kestro/parallel_for.h"

void TLogRelay::Send(const RCall& c) const {
  switch (c.op) {
    case TOp::Level: FTarget->AddMsgLvl(c.text, c.level); break;
    case TOp::Msg: FTarget->AddMsg(c.text); break;
    case TOp::Bold: FTarget->AddBold(c.text); break;
    case TOp::Empty: FTarget->AddEmptyRow(); break;
    case TOp::Formated: FTarget->AddText(c.text); break;
  }
}

void TLogRelay::AddMsgLvl(const std::string& msg, TLogVerb level) {
  const RCall c{TOp::Level, level, msg};
  FTarget ? Send(c) : FCalls.push_back(c);
}
void TLogRelay::AddMsg(const std::string& msg) {
  const RCall c{TOp::Msg, lvInfos, msg};
  FTarget ? Send(c) : FCalls.push_back(c);
}
void TLogRelay::AddBold(const std::string& msg) {
  const RCall c{TOp::Bold, lvInfos, msg};
  FTarget ? Send(c) : FCalls.push_back(c);
}
void TLogRelay::AddEmptyRow() {
  const RCall c{TOp::Empty, lvInfos, {}};
  FTarget ? Send(c) : FCalls.push_back(c);
}
void TLogRelay::AddFormated(const std::string& text) {
  const RCall c{TOp::Formated, lvInfos, text};
  FTarget ? Send(c) : FCalls.push_back(c);
}
void TLogRelay::Update() {
  if (FTarget) FTarget->Update();
}

void TLogRelay::Relay(TRamLog& target) {
  // Set before the replay because Send writes through it.
  FTarget = &target;
  for (const RCall& c : FCalls) Send(c);
  FCalls.clear();
  FCalls.shrink_to_fit();
}

TFolderImport::TFolderImport(std::vector<std::string> files, const REngTrim& trim, int threads)
    : FFiles(std::move(files)), FTrim(trim), FResults(FFiles.size()), FReady(FFiles.size(), 0) {
  threads = std::max(1, threads);
  FRunner = std::thread([this, threads] {
    ParallelFor(FFiles.size(), threads, [this](size_t i) { ImportOne(i); });
  });
}

TFolderImport::~TFolderImport() {
  // Files not yet begun are skipped, but an import already running finishes before the join
  // returns.
  FCancel = true;
  if (FRunner.joinable()) FRunner.join();
}

int TFolderImport::DefaultThreads(size_t n) {
  // The core count may be reported as 0, hence the floor of one. With 16 cores, 3 files get 3
  // threads, 100 get 8 and an empty list 1.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp<size_t>(n, 1, std::min<unsigned>(cores, 8)));
}

TFolderImport::RResult TFolderImport::ImportFile(const std::string& file, const REngTrim& trim) {
  RResult r;
  r.Log = std::make_unique<RSampleLog>();
  // A FIFO or device named like a trace would hold the thread in open or read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    r.Log->Log.AddError("Cannot import " + file + ": not a regular file");
    return r;
  }
  try {
    r.Sample = std::make_unique<TVyreObj>(&r.Log->Log);
    r.Sample->EngTrim1 = trim;
    r.Imported = r.Sample->ImportChromatogram(file);
  } catch (const std::exception& e) {
    // Sample may already exist here, so Imported, not the pointer, tells whether the import
    // worked.
    r.Log->Log.AddError("Cannot import " + file + ": " + e.what());
    r.Imported = false;
  }
  return r;
}

void TFolderImport::ImportOne(size_t i) {
  RResult r;
  // The import runs before the lock is taken, so threads do not wait for each other's files. A
  // cancelled file is still marked ready, with null Log and Sample, so that a waiter is released.
  if (!FCancel) r = ImportFile(FFiles[i], FTrim);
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
  // The slot's pointers are null afterwards, though its ready flag stays set.
  return std::move(FResults[i]);
}
