// Shared set-up of the sequence viewer tests: a scratch settings file, recorded message
// boxes and program starts, and real FASTA and GenBank files copied under chosen names.
#pragma once
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QCoreApplication>
#include <csignal>
#include <QEvent>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kestro/app_name.h"
#include "kestro/seam_fakes.h"
#include "kestro/seams.h"
#include "test_data.h"

namespace seqview {

namespace fs = std::filesystem;

struct Started {
  std::string program;
  std::vector<std::string> args;
};

class RecordingShell : public IShell {
public:
  explicit RecordingShell(std::vector<Started>* sink) : sink_(sink) {}
  bool OpenDocument(const std::string& target) override {
    sink_->push_back({target, {}});
    return true;
  }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    sink_->push_back({program, args});
    return true;
  }
  bool MoveToTrash(const std::string&) override { return false; }

private:
  std::vector<Started>* sink_;
};

// Files larger than the limit cannot be written while this lives; the write then fails
// with EFBIG even for root, whom folder permissions do not stop.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }

private:
  rlimit old_{};
  void (*handler_)(int) = nullptr;
};

class SeqViewFixture : public ::testing::Test {
protected:
  void SetUp() override {
    dir = testdata::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ConfigDir());
    oldAppName = AppName;
    AppName = "SeqViewTest";
    seams::SetShell(std::make_unique<RecordingShell>(&started));
  }
  void TearDown() override {
    seams::SetShell(nullptr);
    AppName = oldAppName;
  }

  // A packaged Biopython file copied into the scratch folder under the given name.
  std::string Copy(const std::string& packaged, const std::string& name) const {
    const std::string to = (dir / name).string();
    fs::copy_file(testdata::RealFile(testdata::kBioDoc + "/" + packaged), to, fs::copy_options::overwrite_existing);
    return to;
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string to = (dir / name).string();
    std::ofstream(to, std::ios::binary) << bytes;
    return to;
  }
  // Windows freed with deleteLater go now.
  static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  fs::path dir;
  static fs::path ConfigDir() {
    return fs::temp_directory_path() / ("seqview_config_" + std::to_string(::getpid()));
  }
  fakes::ScopedEnv config{"XDG_CONFIG_HOME", ConfigDir().string()};
  fakes::Boxes boxes;
  std::vector<Started> started;
  std::string oldAppName;
};

// The sequence lines of a FASTA text's first record, joined.
inline std::string FirstRecordBases(const std::string& text) {
  std::string bases, line;
  std::istringstream in(text);
  bool inFirst = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '>') {
      if (inFirst) break;
      inFirst = true;
      continue;
    }
    bases += line;
  }
  return bases;
}

}  // namespace seqview
