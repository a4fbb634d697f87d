/*
 * Tests the Qt versions of the services that shared code reaches through seams: message boxes,
 * clipboard, event pump, beeper and shell. A modal box blocks its caller, so the answer is queued
 * first and runs inside the box's own event loop. Installed seams are global and are taken out at
 * the end of their test. The shell tests work in scratch folders and judge by what appears on
 * disk.
 */
#include "kestro_qt/seams_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kestro/message_boxes.h"
#include "test_data.h"

namespace {
// The defaults differ from what the tests expect, so a box that never appeared cannot pass.
struct SeenBox {
  QString caption, text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool defaultIsNo = false;
};

// Answers the next message box with the given button and records what it showed.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton answer) {
  // A timer of 0 fires once an event loop runs, here that of the box, so this must be called
  // before the box opens. The record is captured by reference and has to outlive the box.
  QTimer::singleShot(0, [&seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.format = box->textFormat();
    seen.icon = box->icon();
    seen.defaultIsNo = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
    box->button(answer)->click();
  });
}

// Sets an environment variable for one scope.
class TEnv {
public:
  TEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer from getenv. The flag
    // tells a variable set to empty from one that was not set.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~TEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
  // Only the pointer is kept, so the name must outlive the object, as a literal does.
  const char* name_;
  std::string old_;
  bool had_ = false;
};
}  // namespace

TEST(QtNotifier, BoxesShowTextAsPlainText) {
  struct Case {
    TMsgKind kind;
    std::string title;
    QMessageBox::Icon icon;
    QString shown;
  };
  const std::string text = "<b>file</b> &lt;1&gt;.ab1\nline two";
  const Case cases[] = {
      {TMsgKind::Error, "", QMessageBox::Critical, QString::fromStdString(text)},
      {TMsgKind::Warning, "", QMessageBox::Warning, QString::fromStdString(text)},
      {TMsgKind::Info, "<i>Title</i>", QMessageBox::Information, "<i>Title</i>\n\n" + QString::fromStdString(text)},
  };
  TQtNotifier notifier;
  for (const Case& c : cases) {
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    notifier.Show(c.kind, "Prog - Error", c.title, text);
    EXPECT_EQ(seen.caption, "Prog - Error");
    // A title, where given, stands above the text with an empty line between.
    EXPECT_EQ(seen.text, c.shown);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, c.icon);
  }
}

TEST(QtNotifier, QuestionsAnswerYesOnlyForYesAndDefaultToNo) {
  TQtNotifier notifier;
  for (auto [answer, expected] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
    SeenBox seen;
    AnswerNextBox(seen, answer);
    EXPECT_EQ(notifier.Ask("Prog", "Delete <a href=x>this</a>?"), expected);
    EXPECT_EQ(seen.text, "Delete <a href=x>this</a>?");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_TRUE(seen.defaultIsNo);
  }
}

TEST(QtSeams, InstalledSeamsCarryTheSharedCode) {
  InstallQtSeams();
  SeenBox seen;
  AnswerNextBox(seen, QMessageBox::Ok);
  // The letters CRLF in the message reach the box as a real line break.
  ShowError("first CRLFsecond");
  EXPECT_EQ(seen.text, "first \r\nsecond");
  EXPECT_TRUE(seen.caption.endsWith(" - Error"));

  // C3 A9 is one character in UTF-8, so the round trip fails if either direction uses another
  // encoding.
  ASSERT_TRUE(seams::Clipboard().PutText("ACGT \xc3\xa9"));
  std::string back;
  ASSERT_TRUE(seams::Clipboard().GetText(back));
  EXPECT_EQ(back, "ACGT \xc3\xa9");

  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  seams::EventPump().ProcessEvents();
  EXPECT_TRUE(ran);
  seams::Beeper().Beep(1100, 10);

  seams::SetNotifier(nullptr);
  seams::SetClipboard(nullptr);
  seams::SetEventPump(nullptr);
  seams::SetShell(nullptr);
  seams::SetBeeper(nullptr);
}

// The data folder does not exist yet: the trash is made there, never anywhere else.
TEST(QtShell, MoveToTrashPutsTheFileInTheUsersTrash) {
  const auto dir = testdata::ScratchDir("qt_trash");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::create_directories(dir / "cwd");
  // An empty working folder shows up anything created under a relative path.
  std::filesystem::current_path(dir / "cwd");
  // Qt finds the trash through these variables, so they must point into the scratch folder before
  // MoveToTrash runs.
  TEnv home("HOME", dir.string());
  TEnv data("XDG_DATA_HOME", (dir / "data").string());
  const auto file = dir / "trace <1>.ab1";
  std::ofstream(file) << "bytes";
  TQtShell shell;
  ASSERT_TRUE(shell.MoveToTrash(file.string()));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(testdata::ReadAll((dir / "data/Trash/files/trace <1>.ab1").string()), "bytes");
  EXPECT_TRUE(std::filesystem::exists(dir / "data/Trash/info/trace <1>.ab1.trashinfo"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "cwd"));
  EXPECT_FALSE(shell.MoveToTrash((dir / "missing").string()));
  EXPECT_FALSE(shell.MoveToTrash(""));
  std::filesystem::current_path(cwd);
}

TEST(QtShell, ProgramsGetTheirArgumentsWithoutAShell) {
  const auto dir = testdata::ScratchDir("qt_start");
  // One argument with a blank and a semicolon. A shell would split it into two commands, the
  // second creating "injected"; passed as a list it names a single file.
  const auto odd = dir / "a; touch injected";
  TQtShell shell;
  ASSERT_TRUE(shell.StartProgram("touch", {odd.string()}));
  // The program runs on its own, so its file is awaited for up to 500 times 10 ms, about 5
  // seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(odd); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(odd));
  EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_FALSE(shell.StartProgram("", {}));
  EXPECT_FALSE(shell.StartProgram((dir / "no such program").string(), {}));
}

TEST(QtShell, OnlyPathsAndWebOrMailAddressesOpen) {
  TQtShell shell;
  // Only addresses expected to be refused are tried, so that the test opens no other program.
  for (const char* refused : {"", "javascript:alert(1)", "smb://host/share", "ssh://host", "not a path"})
    EXPECT_FALSE(shell.OpenDocument(refused)) << refused;
}
