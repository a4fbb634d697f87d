// The main window's news check against a local server that never answers: a quit or a
// close while the check waits ends the check, and nothing touches the freed checker
// (run under the address sanitizer, a use after free fails the test).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "main_form_fixture.h"
#include "viewer/announcer.h"
#include "viewer/frm_updater.h"
#include "viewer/local_http_server.h"
#include "viewer/quit_signals.h"

namespace fs = std::filesystem;

namespace {
class MainFormNews : public MainFormFixture {
protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    server.SetStall(true);
    fs::create_directories(fs::path(Ini()).parent_path());
    std::ofstream(Ini()) << "[Updater]\nNewsAddress=" << server.Url() << "\nLastUpdate=2020-01-01\n";
  }
  // A window whose deferred start-up runs its news check.
  void Create() {
    form = std::make_unique<TMainForm>();
    form->NewsCheckAtStartUp = true;
  }
  static int NewsWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<TFrmUpdater*>(w) != nullptr;
    return n;
  }
  void ExpectEndedAndSaved(const QElapsedTimer& clock) {
    EXPECT_LT(clock.elapsed(), 5000);  // not the download's own 10 s
    EXPECT_TRUE(form->Saved());
    const std::string ini = testdata::ReadAll(Ini());
    EXPECT_NE(ini.find("LastUpdate=2020-01-01"), std::string::npos) << ini;
    EXPECT_NE(ini.find("NewsAddress=" + server.Url()), std::string::npos) << ini;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TLocalHttpServer server;
};
}  // namespace

TEST_F(MainFormNews, ACloseDuringTheStartUpCheckEndsIt) {
  Create();
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(400, form.get(), [this] { form->close(); });
  while (!form->Saved() && clock.elapsed() < 15000) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(NewsWindows(), 0);
  ExpectEndedAndSaved(clock);
}

// SIGTERM runs the quit through the event loop, which closes the window inside the
// check's wait.
TEST_F(MainFormNews, SigtermDuringTheStartUpCheckEndsIt) {
  QuitOnSignals();
  Create();
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(400, [] { std::raise(SIGTERM); });
  QTimer::singleShot(15000, [] { QCoreApplication::exit(1); });  // a hung check fails
  EXPECT_EQ(QApplication::exec(), 0);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
  EXPECT_EQ(server.Requests(), 1);
  ExpectEndedAndSaved(clock);
}

TEST_F(MainFormNews, ACloseDuringTheButtonsCheckEndsIt) {
  Start();  // no start-up check
  form->actUpdater->trigger();
  TFrmUpdater* news = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* u = qobject_cast<TFrmUpdater*>(w)) news = u;
  ASSERT_NE(news, nullptr);
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(400, form.get(), [this] { form->close(); });
  news->btnCheck->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(server.Requests(), 1);
  ExpectEndedAndSaved(clock);
  EXPECT_EQ(NewsWindows(), 0);  // closed with the main window
}
