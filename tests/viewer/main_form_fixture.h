// A main window in scratch settings, home and desktop folders, with message boxes and
// shell calls recorded instead of shown or started.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kestro/seams.h"
#include "test_data.h"
#include "viewer/main_form.h"

// Replaces the program's notifier, shell and clipboard with recorders that write into one shared
// record, so a test can drive a real window and then check what it tried to do. SetUp points the
// environment at scratch folders and installs the recorders before Start builds the window. The
// recorders keep plain pointers to the record, which the fixture owns. TearDown destroys the
// window first, then removes the recorders.
struct RRecorded {
  std::vector<std::string> shown, asked, opened, started;
  // One entry per started program, at the same index as in started.
  std::vector<std::vector<std::string>> startArgs;
  std::string clipboard;
  // The reply to every question; a test that needs a yes sets it first.
  bool answer = false;
  bool startFails = false;  // programs "cannot be started"
  std::string trash;        // where MoveToTrash puts files; empty: it refuses
};

class TRecordingNotifier : public INotifier {
public:
  explicit TRecordingNotifier(RRecorded* r) : R(r) {}
  void Show(TMsgKind, const std::string&, const std::string&, const std::string& text) override {
    R->shown.push_back(text);
  }
  bool Ask(const std::string&, const std::string& text) override {
    R->asked.push_back(text);
    return R->answer;
  }
  RRecorded* R;
};

class TRecordingShell : public IShell {
public:
  explicit TRecordingShell(RRecorded* r) : R(r) {}
  bool OpenDocument(const std::string& target) override {
    R->opened.push_back(target);
    return true;
  }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    // The attempt is recorded even when startFails makes it report failure.
    R->started.push_back(program);
    R->startArgs.push_back(args);
    return !R->startFails;
  }
  bool MoveToTrash(const std::string& path) override {
    if (R->trash.empty()) return false;
    std::error_code ec;
    // The file keeps its name, so data/e3730.ab1 becomes trash/e3730.ab1. With ec a failed rename
    // returns false instead of throwing.
    std::filesystem::rename(path, std::filesystem::path(R->trash) / std::filesystem::path(path).filename(), ec);
    return !ec;
  }
  RRecorded* R;
};

class TRecordingClipboard : public IClipboard {
public:
  explicit TRecordingClipboard(RRecorded* r) : R(r) {}
  bool PutText(const std::string& text) override {
    R->clipboard = text;
    return true;
  }
  bool GetText(std::string& text) override {
    text = R->clipboard;
    return true;
  }
  RRecorded* R;
};

class MainFormFixture : public ::testing::Test {
protected:
  void SetUp() override {
    root = testdata::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "home" / "Desktop");
    std::filesystem::create_directories(root / "data");
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    seams::SetNotifier(std::make_unique<TRecordingNotifier>(&rec));
    seams::SetShell(std::make_unique<TRecordingShell>(&rec));
    seams::SetClipboard(std::make_unique<TRecordingClipboard>(&rec));
  }
  void TearDown() override {
    // The window goes while the recorders are still installed, so calls made during its
    // destruction still reach them.
    form.reset();
    seams::SetNotifier(nullptr);
    seams::SetShell(nullptr);
    seams::SetClipboard(nullptr);
  }
  // A new window whose deferred start-up has run.
  TMainForm& Start() {
    form = std::make_unique<TMainForm>();
    // Must be set before events are processed, because the deferred start-up runs there and would
    // otherwise begin the news check.
    form->NewsCheckAtStartUp = false;
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->Initializing());
    return *form;
  }
  std::string Ini() const { return (root / "config" / "Quorvix" / "Quorvix.ini").string(); }

  std::filesystem::path root;
  RRecorded rec;
  // Declared after rec, so it is destroyed before it.
  std::unique_ptr<TMainForm> form;
};
