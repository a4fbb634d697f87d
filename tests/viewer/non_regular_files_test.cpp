// A FIFO named like a sequence file or a trace is refused with a log line, without
// waiting for a writer that never comes.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "kestro_qt/long_text_edit.h"
#include "kestro_qt/memo.h"
#include "kestro_qt/rich_log.h"
#include "main_form_fixture.h"
#include "seq_view_fixture.h"
#include "viewer/folder_import.h"
#include "viewer/seq_view_single.h"

namespace fs = std::filesystem;

namespace {
// From 3 s on a writer opens the FIFO and closes it again every 100 ms, so a reader stuck
// in open goes on and the test fails on its time instead of hanging.
class TFifo {
public:
  explicit TFifo(const fs::path& path) : path_(path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    release_ = std::thread([this] {
      for (int i = 0; !done_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (i < 30) continue;
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // fails when nobody reads
        if (fd >= 0) ::close(fd);
      }
    });
  }
  ~TFifo() {
    done_ = true;
    release_.join();
  }

private:
  fs::path path_;
  std::atomic<bool> done_{false};
  std::thread release_;
};

std::string Text(TRichLog* log) { return log->toPlainText().toStdString(); }
}  // namespace

// The file list leaves such files out; the import of one file refuses them by itself.
TEST(FolderImportNonRegular, AFifoIsRefusedWithoutWaiting) {
  const fs::path dir = testdata::ScratchDir("folder_import_fifo");
  TFifo fifo(dir / "pipe.ab1");
  QElapsedTimer clock;
  clock.start();
  TFolderImport::RResult r = TFolderImport::ImportFile((dir / "pipe.ab1").string(), REngTrim{});
  EXPECT_LT(clock.elapsed(), 2500);
  EXPECT_FALSE(r.Imported);
  TRamLog log(TLogVariant::Viewer);
  r.Log->Relay.Relay(log);
  EXPECT_NE(log.Text().find("pipe.ab1: not a regular file"), std::string::npos) << log.Text();
}

using SeqViewNonRegular = seqview::SeqViewFixture;

TEST_F(SeqViewNonRegular, LoadSampleRefusesAFifoWithoutWaiting) {
  TFifo fifo(dir / "pipe.fasta");
  auto* w = new TfrmSeqViewS;
  const std::string fifoName = (dir / "pipe.fasta").string();
  w->PromptOpen = [&](const std::string&) { return fifoName; };
  QElapsedTimer clock;
  clock.start();
  w->LoadSample();
  EXPECT_LT(clock.elapsed(), 2500);
  const std::string log = Text(w->Log);
  EXPECT_NE(log.find("not a regular file"), std::string::npos) << log;
  EXPECT_TRUE(w->mmoSeq->Text().isEmpty());
  delete w;
}
