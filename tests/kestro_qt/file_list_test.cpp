/*
 * Works the file list and the folder list on real files in a scratch folder, through keys, mouse
 * events and direct calls, and checks rows, selection, signals and the disk. Each fixture test
 * starts with four files, and the list stays empty until SetDirectory is called. Questions and
 * warnings go to a scripted notifier that writes into the fixture's vectors. The trash is steered
 * into the scratch folder by an environment variable, so a test can look into it after a deletion.
 */
#include "kestro_qt/file_list.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "kestro/seams.h"
#include "kestro_qt/dir_list.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {
// Answers every question as told and records the boxes shown.
class ScriptedNotifier : public INotifier {
public:
  // Both vectors are borrowed and must outlive the notifier.
  ScriptedNotifier(bool answer, std::vector<std::string>* shown, std::vector<std::string>* asked)
      : answer_(answer), shown_(shown), asked_(asked) {}
  void Show(TMsgKind, const std::string&, const std::string&, const std::string& text) override {
    shown_->push_back(text);
  }
  bool Ask(const std::string&, const std::string& text) override {
    asked_->push_back(text);
    return answer_;
  }

private:
  bool answer_;
  std::vector<std::string>* shown_;
  std::vector<std::string>* asked_;
};

// Every request fails; it stands for a system that will not take a file into the trash.
class RefusingShell : public IShell {
public:
  bool OpenDocument(const std::string&) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  bool MoveToTrash(const std::string&) override { return false; }
};

struct FileListFixture : ::testing::Test {
  // Declared before folder, whose initial value is built from it.
  fs::path root = testdata::ScratchDir("file_list");
  fs::path folder = root / "traces";
  TKestroFileList list;
  std::vector<std::string> shown, asked;

  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    fs::create_directories(folder);
    for (const char* n : {"a.ab1", "b.ab1", "c.scf", "d.ab1"}) Make(n);
  }
  void TearDown() override {
    // The notifier holds pointers to shown and asked, so it goes before the fixture's members are
    // destroyed.
    seams::SetNotifier(nullptr);
    ::unsetenv("XDG_DATA_HOME");
  }
  // The content is the file's own name, so a moved file can be recognised by what it holds.
  void Make(const std::string& name) { std::ofstream(folder / name) << name; }
  // May be called again within a test; the new notifier goes on filling the same vectors, so old
  // entries stay until they are cleared.
  void Answer(bool yes) {
    seams::SetNotifier(std::make_unique<ScriptedNotifier>(yes, &shown, &asked));
  }
  QStringList Items() const {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
  }
};
}  // namespace

TEST_F(FileListFixture, ReReadKeepsTheSelectionByNameIgnoringCase) {
  list.SetDirectory(QString::fromStdString(folder.string()));
  list.SelectItem(2);
  EXPECT_EQ(list.SelectedItem(), "c.scf");
  fs::rename(folder / "c.scf", folder / "C.SCF");
  Make("0.ab1");  // shifts every position by one
  list.ReadFileNames();
  EXPECT_EQ(list.SelectedItem(), "C.SCF");
  // The rows are now 0.ab1, a.ab1, b.ab1, C.SCF, d.ab1: the selection followed the name from row 2
  // to row 3.
  EXPECT_EQ(list.currentRow(), 3);
  fs::remove(folder / "C.SCF");
  list.ReadFileNames();
  // When the selected file is gone, no neighbour is selected in its place.
  EXPECT_EQ(list.SelectionCount(), 0);
  // A new mask takes effect at once, with no call of ReadFileNames.
  list.SetMask("*.ab1");
  EXPECT_EQ(Items(), (QStringList{"0.ab1", "a.ab1", "b.ab1", "d.ab1"}));
}

TEST_F(FileListFixture, DeleteKeyMovesTheFileToTheTrashAfterAsking) {
  Answer(true);
  list.SetDirectory(QString::fromStdString(folder.string()));
  list.SelectItem(1);
  QSignalSpy before(&list, &TKestroFileList::BeforeDelete);
  QTest::keyClick(&list, Qt::Key_Delete);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("trash"), std::string::npos);
  EXPECT_EQ(before.count(), 1);
  EXPECT_FALSE(fs::exists(folder / "b.ab1"));
  // The content shows that the file was moved and not just replaced by an entry of the same name.
  EXPECT_EQ(testdata::ReadAll((root / "data/Trash/files/b.ab1").string()), "b.ab1");
  EXPECT_TRUE(fs::exists(root / "data/Trash/info/b.ab1.trashinfo"));
  EXPECT_EQ(Items(), (QStringList{"a.ab1", "c.scf", "d.ab1"}));
  EXPECT_TRUE(shown.empty());
}

TEST_F(FileListFixture, DeclinedOrFailedDeleteKeepsTheFileAndWarns) {
  Answer(false);
  list.SetDirectory(QString::fromStdString(folder.string()));
  list.SelectItem(0);
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_TRUE(fs::exists(folder / "a.ab1"));
  // Declining the question also brings up the warning, just as a failure does.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "File not deleted.\n" + (folder / "a.ab1").string());

  // A trash that refuses the file: it stays, and nothing deletes it instead.
  Answer(true);
  // Drops the first warning, so the count below belongs to the second attempt alone. That attempt
  // needs no new selection, as a.ab1 is still selected.
  shown.clear();
  // In place for the key press only; null takes it out again before the checks.
  seams::SetShell(std::make_unique<RefusingShell>());
  QTest::keyClick(&list, Qt::Key_Delete);
  seams::SetShell(nullptr);
  EXPECT_TRUE(fs::exists(folder / "a.ab1"));
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(FileListFixture, DeleteWithoutFilesRemovesItemsOnly) {
  list.DelDeletesFile = false;
  QTest::keyClick(&list, Qt::Key_Delete);  // empty list: nothing happens
  list.SetDirectory(QString::fromStdString(folder.string()));
  QSignalSpy removed(&list, &TKestroFileList::DeleteItem);
  list.SelectItem(3);
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_TRUE(fs::exists(folder / "d.ab1"));
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0][1].toString(), "d.ab1");
  // With d.ab1 gone from row 3, the selection falls back to row 2.
  EXPECT_EQ(list.SelectedItem(), "c.scf");  // the new last item
  list.SelectItem(1);
  QTest::keyClick(&list, Qt::Key_Delete);
  // From a, b, c the middle row is removed, and c.scf moves up into row 1.
  EXPECT_EQ(list.SelectedItem(), "c.scf");  // the item now at the old position
}

// Where names keep their case, b.ab1 and B.AB1 are two files: the exact name wins, also
// when the list is read again.
TEST_F(FileListFixture, AnExactNameComesBeforeOneIgnoringCase) {
  Make("B.AB1");
  list.SetDirectory(QString::fromStdString(folder.string()));
  // Both spellings are tried: a search that took the first match ignoring case would fail for one
  // of them, whichever stands first in the list.
  for (const QString& name : {QString("b.ab1"), QString("B.AB1")}) {
    list.SelectItem(name);
    EXPECT_EQ(list.SelectedItem(), name);
    list.ReadFileNames();
    EXPECT_EQ(list.SelectedItem(), name);
  }
}

TEST_F(FileListFixture, SelectionMovesReportOldAndNewPosition) {
  list.SetDirectory(QString::fromStdString(folder.string()));
  QSignalSpy ex(&list, &TKestroFileList::ChangeEx);
  // With no current row there is nothing above to move to.
  EXPECT_FALSE(list.MoveSelectionUp());
  EXPECT_TRUE(list.MoveSelectionDwn());  // nothing current: goes to 0
  EXPECT_TRUE(list.MoveSelectionDwn());
  ASSERT_EQ(ex.count(), 2);
  // The first argument is the new row, the second the old one; this is the step from 0 to 1.
  EXPECT_EQ(ex[1][0].toInt(), 1);
  EXPECT_EQ(ex[1][1].toInt(), 0);
  list.SelectItem(3);
  EXPECT_FALSE(list.MoveSelectionDwn());
  // A user click on another row reports once.
  ex.clear();
  // The click goes to the viewport, which receives an item view's mouse events and whose
  // coordinates visualItemRect uses.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
  ASSERT_EQ(ex.count(), 1);
  EXPECT_EQ(ex[0][0].toInt(), 0);
  // No file has this exact name, so b.ab1 is found by ignoring case. An unknown name, below,
  // leaves the current row alone.
  list.SelectItem("B.AB1");
  EXPECT_EQ(list.currentRow(), 1);
  list.SelectItem("missing");
  EXPECT_EQ(list.currentRow(), 1);
  list.InvertSelection();
  // One of the four rows was selected, so the other three are now.
  EXPECT_EQ(list.SelectionCount(), 3);
}

TEST_F(FileListFixture, HintShowsTheNameAsPlainText) {
  Make("<b>bold<b>.ab1");
  list.SetDirectory(QString::fromStdString(folder.string()));
  list.resize(200, 200);
  // Shown at a fixed size, so the item has a place on screen for the mouse event to hit.
  list.show();
  const auto found = list.findItems("<b>bold<b>.ab1", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  const QPoint at = list.visualItemRect(found[0]).center();
  // Built by hand with no button down, so the test does not depend on the real pointer.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(list.viewport()->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &move);
  EXPECT_EQ(list.HintText(), "<b>bold<b>.ab1");
  // Qt shows a tooltip that looks like markup as rich text, so the name must be escaped there,
  // while HintText keeps it raw.
  EXPECT_TRUE(list.toolTip().contains("&lt;b&gt;"));
}

TEST(DirListBox, ListsThePathThenSortedSubFolders) {
  const fs::path root = testdata::ScratchDir("dir_list");
  // The two spellings of the system folder differ only in case; the list below holds just the
  // lower-case one, so the folder is left out by its exact spelling.
  for (const char* n : {"zeta", "Alpha", ".hidden", "System Volume Information", "system volume information"})
    fs::create_directories(root / n);
  std::ofstream(root / "file.txt") << "x";
  // Only folders and links to folders: no FIFO, socket or link to a file or to nothing.
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path is a short fixed array; snprintf stays within it and always ends the text with a
  // zero.
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", (root / "socket").c_str());
  // Binding creates the socket's entry in the folder.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_directory_symlink(root / "zeta", root / "link");
  fs::create_symlink(root / "file.txt", root / "file link");
  fs::create_symlink(root / "gone", root / "dangling");
  TKestroDirListBox tree;
  TKestroFileList files;
  // From here on a change of folder in the tree also fills the file list.
  tree.SetFileList(&files);
  QSignalSpy changed(&tree, &TKestroDirListBox::Change);
  tree.SetDirectory(QString::fromStdString(root.string()));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(files.count(), 2);  // file.txt and the link to it
  // The rows above this one are the path from "/" downwards; the sub-folders follow it.
  const int cur = tree.CurrentFolderRow();
  EXPECT_EQ(tree.item(0)->text(), "/");
  EXPECT_EQ(tree.item(cur)->text().toStdString(), root.filename().string());
  QStringList subs;
  for (int i = cur + 1; i < tree.count(); ++i) subs << tree.item(i)->text();
  // The order ignores case, so "Alpha" comes before "link"; the link to a folder counts as a
  // folder.
  EXPECT_EQ(subs, (QStringList{".hidden", "Alpha", "link", "system volume information", "zeta"}));
  ::close(sock);
  tree.SetShowHidden(false);
  // Rows 0 to cur make cur + 1, and four sub-folders remain without ".hidden".
  EXPECT_EQ(tree.count(), cur + 5);
  EXPECT_EQ(tree.DirectoryTrail().toStdString(), root.string() + "/");
  tree.SetDirectory("/");
  // The trail ends in one slash, and the root does not get a second.
  EXPECT_EQ(tree.DirectoryTrail(), "/");
  tree.SetDirectory(QString::fromStdString(root.string()));
  // Emitting the signal stands for the user activating the last row, which opens that folder.
  emit tree.itemActivated(tree.item(tree.count() - 1));  // "zeta"
  EXPECT_EQ(tree.Directory().toStdString(), (root / "zeta").string());
}
