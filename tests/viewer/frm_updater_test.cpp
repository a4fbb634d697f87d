/*
 * Drives the news window with real clicks and reads back its log, the status label and the
 * checker's fields. The fixture points a checker at a loopback server. A test then opens a window
 * through ShowNewsWindow and, where news matter, sets the server's answer before it clicks. The
 * results are read right after the click, so a check has to be finished when mouseClick returns.
 * Windows belong to the tests, which delete them or let them free themselves on closing.
 */
#include "viewer/frm_updater.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "kestro/app_name.h"
#include "kestro/ini_file.h"
#include "kestro/seam_fakes.h"
#include "kestro/version_info.h"
#include "kestro_qt/rich_log.h"
#include "kestro_qt/spin_edit.h"
#include "test_data.h"
#include "viewer/announcer.h"
#include "viewer/local_http_server.h"

namespace fs = std::filesystem;

namespace {
// Notes the opened targets in a vector owned by the test, since the shell itself is handed over to
// the seam. The vector has to outlive the installed shell.
class RecordingShell : public IShell {
public:
  explicit RecordingShell(std::vector<std::string>* opened) : opened_(opened) {}
  bool OpenDocument(const std::string& target) override {
    opened_->push_back(target);
    return true;
  }
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  bool MoveToTrash(const std::string&) override { return false; }

private:
  std::vector<std::string>* opened_;
};

class FrmUpdaterTest : public ::testing::Test {
protected:
  // The members are built before this body runs, so the server already listens when its Url is
  // taken, and the config folder is redirected before the checker exists.
  FrmUpdaterTest()
      : dir_(testdata::ScratchDir("frm_updater")), config_("XDG_CONFIG_HOME", (dir_ / "config").string()),
        oldName_(AppName) {
    AppName = "QuorvixNewsWindow";
    checker_ = std::make_unique<TAnnouncer>();
    checker_->URL = server_.Url();
    checker_->TimeoutMs = 3000;
    checker_->StatusLine = &status_;
  }
  ~FrmUpdaterTest() override {
    checker_.reset();
    // Carries out pending deleteLater calls now, without an event loop, while the test's AppName
    // and config folder are still in force.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppName = oldName_;
  }
  static std::string Text(TRichLog* log) { return log->toPlainText().toStdString(); }

  // The order counts: config_ is built from dir_, and status_ has to outlive checker_, which holds
  // its address.
  fs::path dir_;
  fakes::ScopedEnv config_;
  std::string oldName_;
  TLocalHttpServer server_;
  QLabel status_;
  std::unique_ptr<TAnnouncer> checker_;
};
}  // namespace

TEST_F(FrmUpdaterTest, CheckButtonShowsNewsAndFailures) {
  TFrmUpdater* w = checker_->ShowNewsWindow();
  EXPECT_EQ(w->windowTitle(), "Online News, Updates and Announcements");
  EXPECT_EQ(w->Pages->currentWidget(), w->PageNews);
  EXPECT_EQ(w->lblVersion->text().toStdString(), "You are running " + ExeVersionTag());

  // The first body line is the counter that decides what is new: 4 brings news, 4 again brings
  // none, and 5 replaces the text on screen.
  server_.SetBody("4\r\nc\r\nFirst\r\n<i>Second</i>\r\n");
  QTest::mouseClick(w->btnCheck, Qt::LeftButton);
  EXPECT_EQ(Text(w->Log()), "First\n<i>Second</i>");  // plain text, never markup
  EXPECT_FALSE(w->btnCheck->isHidden());
  EXPECT_EQ(status_.text(), "We have news for you!");

  // The same counter again: the kept news are shown, nothing more.
  QTest::mouseClick(w->btnCheck, Qt::LeftButton);
  EXPECT_EQ(Text(w->Log()), "First\n<i>Second</i>");
  EXPECT_EQ(status_.text(), "No news today.");

  // Newer news replace the kept ones on screen instead of following them.
  server_.SetBody("5\r\nc\r\nThird");
  QTest::mouseClick(w->btnCheck, Qt::LeftButton);
  EXPECT_EQ(Text(w->Log()), "Third");

  server_.SetAnswer(TLocalHttpServer::Answer("500 Internal Server Error", ""));
  // Zero switches the automatic check off, which gives the failure report its last line. The
  // report is added below the kept "Third".
  checker_->AutoCheckEvery = 0;
  QTest::mouseClick(w->btnCheck, Qt::LeftButton);
  EXPECT_EQ(Text(w->Log()),
            "Third\nCannot connect to Internet! Please check your firewall/antivirus settings.\n"
            "Autochecking for news: disabled!");
  EXPECT_FALSE(w->btnCheck->isHidden());
  delete w;
}

TEST_F(FrmUpdaterTest, SettingsPageCopiesIntoTheChecker) {
  checker_->AutoCheckEvery = 0;
  checker_->ShowConnectFailure = false;
  TFrmUpdater* w = checker_->ShowNewsWindow();
  // Showing the values copies nothing back, so a switched-off check stays off.
  EXPECT_EQ(w->spnDays->Value(), 0);
  EXPECT_EQ(w->spnDays->text(), "never");
  EXPECT_FALSE(w->chkConnectFailure->isChecked());
  EXPECT_EQ(checker_->AutoCheckEvery, 0);
  // The wait is ten times the delay, so the delayed check has had its turn before the interval is
  // read again.
  w->spnDays->SetDelay(10);  // the box's own delayed check passes by
  QTest::qWait(100);
  EXPECT_EQ(checker_->AutoCheckEvery, 0);

  w->spnDays->SetValue(14);
  EXPECT_EQ(checker_->AutoCheckEvery, 14);
  // The interval is limited on its way to the checker: 900 in the box arrives as 365.
  w->spnDays->setValue(900);  // typed beyond the range, before the box settles
  EXPECT_EQ(checker_->AutoCheckEvery, 365);
  QTest::mouseClick(w->chkConnectFailure, Qt::LeftButton);
  EXPECT_TRUE(checker_->ShowConnectFailure);
  QTest::mouseClick(w->chkConnectFailure, Qt::LeftButton);
  EXPECT_FALSE(checker_->ShowConnectFailure);

  checker_->AutoCheckEvery = 0;
  w->spnDays->SetValue(1);
  // The second click above left ShowConnectFailure false, so finding it true afterwards is the
  // work of this button.
  QTest::mouseClick(w->btnDefault, Qt::LeftButton);
  EXPECT_EQ(checker_->AutoCheckEvery, 1);
  EXPECT_TRUE(checker_->ShowConnectFailure);
  EXPECT_TRUE(w->chkConnectFailure->isChecked());

  // Written past the box, which still holds 1, so the change from 3 back to 1 proves that the
  // click copied.
  checker_->AutoCheckEvery = 3;
  QTest::mouseClick(w->lblDays, Qt::LeftButton);  // a click on the label copies too
  EXPECT_EQ(checker_->AutoCheckEvery, 1);
  delete w;
}

TEST_F(FrmUpdaterTest, TheNewsFollowTheNewestWindowAndLeaveAClosedOne) {
  // Added before a window exists, so both windows have to pick it up from the kept news when they
  // open.
  checker_->News.AddMsg("kept line");
  TFrmUpdater* first = checker_->ShowNewsWindow();
  TFrmUpdater* second = checker_->ShowNewsWindow();
  EXPECT_EQ(Text(first->Log()), "kept line");
  EXPECT_EQ(Text(second->Log()), "kept line");
  checker_->News.AddMsg("to the second");
  EXPECT_EQ(Text(first->Log()), "kept line");
  EXPECT_EQ(Text(second->Log()), "kept line\nto the second");

  second->close();  // frees itself
  // Closing only schedules the deletion. It has to happen here, or the check below would still
  // find the second view alive.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A check from the remaining window writes into no destroyed view: its news show in
  // the window whose button was pressed.
  server_.SetBody("2\r\nc\r\nNews after the close");
  QTest::mouseClick(first->btnCheck, Qt::LeftButton);
  EXPECT_EQ(Text(first->Log()), "News after the close");
  EXPECT_TRUE(checker_->HasNews);

  // The checker may go first; the window then stays quiet.
  checker_.reset();
  QTest::mouseClick(first->btnCheck, Qt::LeftButton);
  delete first;
}

TEST_F(FrmUpdaterTest, KeepsItsPlaceInItsOwnSection) {
  TFrmUpdater* w = checker_->ShowNewsWindow();
  w->setGeometry(40, 50, 500, 260);
  w->Pages->setCurrentWidget(w->PageSettings);
  // The size is stored by the time the window is gone, so the ini file is read only after this.
  // The chosen page is not kept: the next window opens on PageNews again.
  delete w;
  TKestroIniFile ini(kNewsFormSection);
  EXPECT_EQ(ini.ReadInteger("FrmUpdater-ClWidth", 0), 500);
  EXPECT_EQ(ini.ReadInteger("FrmUpdater-ClHeight", 0), 260);
  EXPECT_FALSE(ini.ValueExists("spnDays"));  // the settings belong to the checker

  TFrmUpdater* again = checker_->ShowNewsWindow();
  EXPECT_EQ(again->width(), 500);
  EXPECT_EQ(again->height(), 260);
  EXPECT_EQ(again->Pages->currentWidget(), again->PageNews);
  delete again;
}

TEST_F(FrmUpdaterTest, TheLinkOpensTheDownloadPage) {
  std::vector<std::string> opened;
  seams::SetShell(std::make_unique<RecordingShell>(&opened));
  checker_->NewsAddress = "http://127.0.0.1:9/x/news.txt";
  TFrmUpdater* w = checker_->ShowNewsWindow();
  // Takes the text between the first two double quotes, which is the link's target, and emits the
  // signal directly, so no click has to hit the link's place in the label.
  emit w->lblDownload->linkActivated(w->lblDownload->text().section('"', 1, 1));
  // Comes before the assertions, because a failing ASSERT leaves the test at once and the recorder
  // must not outlive the vector it writes to.
  seams::SetShell(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  // Host and port come from NewsAddress, while its path /x/news.txt is replaced as a whole.
  EXPECT_EQ(opened[0], "http://127.0.0.1:9/download/quorvix/index.html");
  delete w;
}

// The box sits in the gap of its sentence: it covers neither end of it.
TEST_F(FrmUpdaterTest, TheDaysBoxLeavesItsSentenceReadable) {
  TFrmUpdater* w = checker_->ShowNewsWindow();
  w->Pages->setCurrentWidget(w->PageSettings);
  // Lets the page that was just made current settle its layout before positions are measured.
  QCoreApplication::processEvents();
  const QString text = w->lblDays->text();
  ASSERT_TRUE(text.startsWith("Check for news every ") && text.endsWith(" days")) << text.toStdString();
  const QFontMetrics fm(w->lblDays->font());
  // Cutting four characters removes "days" but keeps the blank before it, so this is where the
  // word starts. The box may cover the blanks around it, but no letters.
  const int daysAt = w->lblDays->x() + fm.horizontalAdvance(text.left(text.size() - 4));
  const int leadEnd = w->lblDays->x() + fm.horizontalAdvance("Check for news every");
  const QRect box = w->spnDays->geometry();
  EXPECT_GT(box.left(), leadEnd);
  EXPECT_LT(box.right(), daysAt);
  EXPECT_GE(box.width(), w->spnDays->minimumSizeHint().width());
  delete w;
}
