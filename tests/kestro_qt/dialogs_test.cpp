/*
 * Drives the file dialogs, the group switch and the properties request with no user at the screen.
 * A modal dialog blocks its caller, so a test first arms a polling timer and then makes the
 * blocking call; the dialog's own event loop fires the timer, whose action accepts or rejects the
 * dialog and lets the call return. The properties test swaps in a shell that records the command
 * instead of starting it, and takes it out again before it looks at the record.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "kestro/seams.h"
#include "kestro_qt/enable_group.h"
#include "kestro_qt/file_dialogs.h"
#include "kestro_qt/properties_dialog.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// Runs action on the modal dialog as soon as it is shown.
void WhenDialogShows(std::function<void(QFileDialog*)> action) {
  // On the heap, because this function returns before the dialog exists; the timer removes itself
  // once it has done its work.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, action] {
    // The cast gives null both with no modal widget and with one of another kind, so polling
    // simply goes on.
    if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // Stopped before the action, so an event loop entered by the action cannot run it twice.
      // Deletion is deferred because this code runs inside the timer's own signal.
      poll->stop();
      poll->deleteLater();
      action(d);
    }
  });
  poll->start(10);
}

class RecordingShell : public IShell {
public:
  explicit RecordingShell(std::vector<std::string>* args) : args_(args) {}
  bool OpenDocument(const std::string&) override { return true; }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    // The program takes index 0, so argument n of the call is found at index n + 1.
    args_->push_back(program);
    args_->insert(args_->end(), args.begin(), args.end());
    return true;
  }
  bool MoveToTrash(const std::string&) override { return false; }

private:
  // Borrowed: the vector must live until the shell is taken out of the seam.
  std::vector<std::string>* args_;
};
}  // namespace

TEST(FileDialogs, FiltersBecomeQtNameFilters) {
  EXPECT_EQ(QtNameFilters("Traces|*.ab1;*.scf|All files|*.*"),
            (QStringList{"Traces (*.ab1 *.scf)", "All files (*)"}));
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}

TEST(FileDialogs, OpenAndSaveAnswerTheChosenNameOrNothing) {
  const fs::path dir = testdata::ScratchDir("dialogs");
  std::ofstream(dir / "a.ab1") << "x";
  // QFileDialog overrides accept as protected; through the QDialog base it is public and still
  // reaches the override.
  WhenDialogShows([](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
  EXPECT_EQ(AskOpenFileName((dir / "a.ab1").string(), "Traces|*.ab1", "ab1", "Open"), (dir / "a.ab1").string());
  WhenDialogShows([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(AskOpenFileName((dir / "a.ab1").string(), "", "", ""), "");

  auto save = BuildSaveDialog((dir / "out").string(), "FASTA|*.fasta", ".fasta", "Save");
  EXPECT_EQ(save->directory().absolutePath().toStdString(), dir.string());
  EXPECT_EQ(save->defaultSuffix(), "fasta");
  EXPECT_EQ(save->windowTitle(), "Save");
  WhenDialogShows([](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
  EXPECT_EQ(AskSaveFileName((dir / "out").string(), "FASTA|*.fasta", ".fasta", "Save"),
            (dir / "out.fasta").string());

  std::string folder = dir.string();
  WhenDialogShows([](QFileDialog* d) { static_cast<QDialog*>(d)->accept(); });
  EXPECT_TRUE(AskFolder(folder, "Pick", fdoPickFolders | fdoPathMustExist));
  // An accepted folder comes back with a slash at its end, though it went in without one.
  EXPECT_EQ(folder, dir.string() + "/");
  WhenDialogShows([](QFileDialog* d) { d->reject(); });
  folder = "/unchanged/";
  EXPECT_FALSE(AskFolder(folder, "", fdoPickFolders));
  EXPECT_EQ(folder, "/unchanged/");
}

TEST(GuiUtils, EnableGroupReachesOnlyDirectChildren) {
  QGroupBox box;
  auto* a = new QCheckBox(&box);
  auto* inner = new QGroupBox(&box);
  auto* deep = new QLineEdit(inner);
  deep->setEnabled(true);
  EnableGroup(&box, false);
  EXPECT_FALSE(box.isEnabled());
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(inner->isEnabled());
  // Qt sets this attribute on a widget disabled by a call of its own. Here deep is off only
  // through its parent, so it comes back by itself when inner is enabled again.
  EXPECT_TRUE(deep->testAttribute(Qt::WA_ForceDisabled) == false);
  EnableGroup(&box, true);
  EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(deep->isEnabled());
}

TEST(GuiUtils, PropertiesAskTheFileManagerWithAnEscapedAddress) {
  std::vector<std::string> started;
  seams::SetShell(std::make_unique<RecordingShell>(&started));
  SetFileManagerCheck([] { return true; });
  OpenPropertiesDialog("/data/run 1,a.ab1");
  SetFileManagerCheck(nullptr);
  seams::SetShell(nullptr);
  ASSERT_EQ(started.size(), 8u);
  EXPECT_EQ(started[0], "dbus-send");
  EXPECT_EQ(started[5], "org.freedesktop.FileManager1.ShowItemProperties");
  // The space becomes %20. The comma becomes %2C because dbus-send splits an array argument at
  // commas and would see two addresses.
  EXPECT_EQ(started[6], "array:string:file:///data/run%201%2Ca.ab1");
}
