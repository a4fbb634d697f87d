// The main window's news check against a local server that never answers: a quit or a
// close while the check waits ends the check, and nothing touches the freed checker
// (run under the address sanitizer, a use after free fails the test).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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

namespace {
// What a window manager sends when the user closes a window: WM_DELETE_WINDOW through
// WM_PROTOCOLS. Qt counts it as user input.
void SendWindowManagerClose(WId window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  auto atom = [c](const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
  };
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = static_cast<xcb_window_t>(window);
  ev.type = atom("WM_PROTOCOLS");
  ev.data.data32[0] = atom("WM_DELETE_WINDOW");
  ev.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, ev.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
  xcb_disconnect(c);
}

// This test program again, on the X platform of a virtual X server, running one test;
// its exit status, its output in `out`.
int RunOnXvfb(const std::string& test, std::string& out) {
  const std::string cmd = "QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1920x1200x24' /proc/" +
                          std::to_string(::getpid()) + "/exe --gtest_filter=" + test + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  return ::pclose(p);
}
}  // namespace

// A close through the window manager during the start-up check ends the check at once,
// not at the download's deadline. The offscreen platform has no window manager: the test
// runs itself again on Xvfb.
TEST_F(MainFormNews, AWindowManagerCloseDuringTheStartUpCheckEndsIt) {
  if (QGuiApplication::platformName() != "xcb") {
    std::string out;
    EXPECT_EQ(RunOnXvfb("MainFormNews.AWindowManagerCloseDuringTheStartUpCheckEndsIt", out), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return;
  }
  Create();
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(400, form.get(), [this] { SendWindowManagerClose(form->winId()); });
  while (!form->Saved() && clock.elapsed() < 15000) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(NewsWindows(), 0);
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
