/*
 * Runs the news checker against a local web server and compares what it leaves behind: status
 * text, callbacks, the date of the last check, the kept news file and the news window. The fixture
 * redirects XDG_CONFIG_HOME to a scratch folder and changes AppName, so settings and local copy
 * land below that folder. A typical test writes a local copy, tells the server what to answer,
 * builds a checker with Checker() and calls one of its check methods. Checkers of one test share
 * the status label, the clock now_ and the files on disk, so a later checker sees what an earlier
 * one saved.
 */
#include "viewer/announcer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDate>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "kestro/app_name.h"
#include "kestro/ini_file.h"
#include "kestro/seam_fakes.h"
#include "kestro_qt/rich_log.h"
#include "kestro_qt/spin_edit.h"
#include "test_data.h"
#include "viewer/day_count.h"
#include "viewer/frm_updater.h"
#include "viewer/local_http_server.h"

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {
// Expected for a refused connection and an error page, but also for an empty answer and for a page
// that does not begin with a counter.
constexpr const char* kCannotConnect = "Cannot connect to Internet! Please check your firewall/antivirus settings.";

// The fraction is the time of day: 0.5 is noon, so Day(2026, 12, 17, 0.5) gives 46373.5.
double Day(int y, unsigned m, unsigned d, double fraction = 0) {
  return DayCountOfDate(year{y} / m / d) + fraction;
}

// A settings folder of its own and the program's name for every test.
class AnnouncerTest : public ::testing::Test {
protected:
  // oldName_ takes its copy in the initialiser list, before the body overwrites the global name.
  // Both the folder variable and the name must be in place before a test creates a TAnnouncer,
  // whose constructor already reads the settings and creates their folder.
  AnnouncerTest()
      : dir_(testdata::ScratchDir("announcer")), config_("XDG_CONFIG_HOME", (dir_ / "config").string()),
        oldName_(AppName) {
    AppName = "QuorvixNews";
  }
  ~AnnouncerTest() override {
    // Objects released with deleteLater() are freed here, while the label, the server and the
    // test's AppName still exist; the members go after this body has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppName = oldName_;
  }

  // The last part must equal the AppName set in the constructor, or the tests would look beside
  // the files the program writes.
  fs::path SettingsFolder() const { return dir_ / "config" / "QuorvixNews"; }
  fs::path LocalCopy() const { return SettingsFolder() / "NewsRecOnline"; }
  // Creates the folder itself, because tests call it before the first TAnnouncer exists. Binary
  // mode keeps the line ends as given, which matters as the file is later compared byte by byte.
  // The temporary stream closes at the end of its statement, so the text is on disk on return.
  void WriteLocalCopy(const std::string& text) const {
    fs::create_directories(SettingsFolder());
    std::ofstream(LocalCopy(), std::ios::binary) << text;
  }
  std::string IniText() const { return testdata::ReadAll((SettingsFolder() / "QuorvixNews.ini").string()); }

  // A checker that looks at the server, with a fixed clock and a status label.
  std::unique_ptr<TAnnouncer> Checker(const std::string& url) {
    // The assignments override what the constructor loaded from the settings file. GetNews() uses
    // URL, while the start-up check takes NewsAddress, so both get the address. Now reads now_ at
    // the time of the call: a test may move the clock after building the checker, and the checker
    // must not outlive the fixture.
    auto a = std::make_unique<TAnnouncer>();
    a->URL = url;
    a->NewsAddress = url;
    a->StatusLine = &status_;
    a->TimeoutMs = 3000;
    a->Now = [this] { return now_; };
    return a;
  }
  std::string Status() const { return status_.text().toStdString(); }

  // Must stay declared before config_, since members are initialised in this order and config_
  // builds its path from dir_.
  fs::path dir_;
  fakes::ScopedEnv config_;
  std::string oldName_;
  QLabel status_;
  double now_ = Day(2026, 12, 17, 0.5);
  TLocalHttpServer server_;
};

// Lines come back joined by a single "\n" without markup, whatever line ends the news had.
std::string LogText(TRichLog* log) { return log->toPlainText().toStdString(); }
}  // namespace

// The first line is the counter, the second the comment, the rest the news. News lines may end in
// CR LF, LF or CR and come out with CR LF, the last one included. A counter that is not a whole
// 32-bit number reads as 0, yet comment and news are still taken: "v5" gives 0 with "news\r\n".
TEST(AnnouncerRecord, ReadsCounterCommentAndNews) {
  struct Case {
    const char* text;
    std::int32_t counter;
    const char* comment;
    const char* news;
  } const cases[] = {
      {"5\r\nfor the record\r\nFirst line\r\nSecond line\r\n", 5, "for the record", "First line\r\nSecond line\r\n"},
      {"6\nc\nlone LF\n\nafter an empty line", 6, "c", "lone LF\r\n\r\nafter an empty line\r\n"},
      {"7\rc\rlone CR", 7, "c", "lone CR\r\n"},
      {"7", 7, "", ""},
      {"", 0, "", ""},
      {"\xEF\xBB\xBF" "12\r\nwith a byte-order mark\r\n", 12, "with a byte-order mark", ""},
      {" 3 \r\nblanks around the counter", 3, "blanks around the counter", ""},
      {"-2\r\n", -2, "", ""},
      {"v5\r\nnot a number\r\nnews", 0, "not a number", "news\r\n"},
      {"5x\r\n", 0, "", ""},
      {"2147483648\r\none past 32 bits", 0, "one past 32 bits", ""},
      {"2147483647\r\n", 2147483647, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RAnnounement r;
    // A leftover value shows that loading resets the field even when the text has no second line,
    // as with "7".
    r.Comment = "stale";
    r.LoadFromString(c.text);
    EXPECT_EQ(r.Counter, c.counter);
    EXPECT_EQ(r.Comment, c.comment);
    EXPECT_EQ(r.News, c.news);
  }
}

// Day 0 is 1899-12-30, so 31 December is 1 and 1 January 1900 is 2. Going back to a date drops the
// fraction: 46373.99 is still 17 December.
TEST(AnnouncerDayCount, CountsDaysFrom1899_12_30) {
  EXPECT_EQ(DayCountOfDate(year{1899} / 12 / 30), 0);
  EXPECT_EQ(DayCountOfDate(year{1900} / 1 / 1), 2);
  EXPECT_EQ(DayCountOfDate(year{2026} / 12 / 17), 46373);
  EXPECT_EQ(DateOfDayCount(46373.99), year{2026} / 12 / 17);
  EXPECT_EQ(DateOfDayCount(0.5), year{1899} / 12 / 30);
  // Now is the local date with the time of day as the fraction.
  const QDate today = QDate::currentDate();
  const double now = LocalNowAsDayCount();
  const double midnight = DayCountOfDate(year{today.year()} / static_cast<unsigned>(today.month()) /
                                         static_cast<unsigned>(today.day()));
  EXPECT_GE(now, midnight);
  EXPECT_LT(now, midnight + 1);
}

// Online counter 6 against the kept 5 is news: the window text, the local copy and LastUpdate all
// change, and OnNewsFound and OnDownloadDone fire once each. The second check then compares 6 with
// 6.
TEST_F(AnnouncerTest, NewerNewsIsShownAndKept) {
  WriteLocalCopy("5\r\nold\r\nOld news\r\n");
  const std::string online = "6\r\nnew\r\nVersion 2 is out.\r\n<b>not markup</b>\r\n";
  server_.SetBody(online);
  auto a = Checker(server_.Url());
  int found = 0, none = 0, done = 0;
  a->OnNewsFound = [&](TAnnouncer& s) {
    EXPECT_EQ(&s, a.get());
    ++found;
  };
  a->OnNoNewsFound = [&](TAnnouncer&) { ++none; };
  a->OnDownloadDone = [&](TAnnouncer&) { ++done; };

  EXPECT_TRUE(a->GetNews());
  EXPECT_TRUE(a->HasNews);
  EXPECT_EQ(Status(), "We have news for you!");
  // Plain text keeps the label from interpreting tags in a status message.
  EXPECT_EQ(status_.textFormat(), Qt::PlainText);
  // The tags stay literal characters, and the line end after the last line is gone.
  EXPECT_EQ(a->News.Text(), "Version 2 is out.\r\n<b>not markup</b>");
  // The copy holds the bytes as the server sent them, comment line and CR LF included.
  EXPECT_EQ(testdata::ReadAll(LocalCopy().string()), online);
  EXPECT_EQ(a->LastUpdate, now_);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(a->NewsRecOnline.Counter, 0);  // the records describe nothing after a check

  // The copy now holds counter 6: the same text again is no news.
  EXPECT_TRUE(a->GetNews());
  EXPECT_FALSE(a->HasNews);
  EXPECT_EQ(Status(), "No news today.");
  EXPECT_EQ(none, 1);
}

// The online counter must be strictly greater than the kept one; 5 against 5 and 4 against 5 both
// leave the copy untouched.
TEST_F(AnnouncerTest, EqualOrLowerCountersAreNoNews) {
  for (const char* online : {"5\r\nsame\r\nServer text\r\n", "4\r\nolder\r\nServer text\r\n"}) {
    SCOPED_TRACE(online);
    const std::string local = "5\r\nlocal\r\nLocal news\r\n";
    WriteLocalCopy(local);
    server_.SetBody(online);
    auto a = Checker(server_.Url());
    EXPECT_TRUE(a->GetNews());
    EXPECT_FALSE(a->HasNews);
    EXPECT_EQ(Status(), "No news today.");
    EXPECT_EQ(a->News.Text(), "Local news");  // the kept news stay on show
    EXPECT_EQ(testdata::ReadAll(LocalCopy().string()), local);
    // A completed check moves the date even when it brings no news, otherwise the automatic check
    // would stay due.
    EXPECT_EQ(a->LastUpdate, now_);
    // No window at start-up.
    a->LastUpdate = 0;
    // LastUpdate was set back to 0 so that the check is due; the null result therefore comes from
    // the lack of news and not from a skipped check.
    EXPECT_EQ(a->CheckNewsAtStartUp(&status_), nullptr);
  }
}

// A copy that is absent or has no readable counter counts as 0, so 1 is news and 0 is not.
TEST_F(AnnouncerTest, WithoutALocalCopyAnyPositiveCounterIsNews) {
  struct Case {
    const char* local;  // nullptr: no copy
    const char* online;
    bool news;
  } const cases[] = {
      {nullptr, "7", true},
      {nullptr, "1\r\n\r\nhello", true},
      {nullptr, "0\r\nzero\r\nnot news", false},
      {"garbage\r\nnot a counter\r\n", "1\r\n\r\nnews", true},
      {"3", "7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.online);
    // The round before may have saved its news: with "7" still on disk, counter 1 would be no
    // news. Removing a file that does not exist is no error.
    fs::remove(LocalCopy());
    if (c.local) WriteLocalCopy(c.local);
    server_.SetBody(c.online);
    auto a = Checker(server_.Url());
    EXPECT_TRUE(a->GetNews());
    EXPECT_EQ(a->HasNews, c.news);
    // Covers both directions in one comparison: with news the copy equals the online text, without
    // news it is absent or different.
    EXPECT_EQ(fs::exists(LocalCopy()) && testdata::ReadAll(LocalCopy().string()) == c.online, c.news);
  }
}

// Just the display is cut. The log holds 500 news lines and one warning, 501 entries, while the
// local copy keeps all 60,000 lines.
TEST_F(AnnouncerTest, AVeryLongNewsTextIsShownInPart) {
  std::string online = "2\r\nlong\r\n";
  for (int i = 1; i <= 60000; ++i) online += "line " + std::to_string(i) + "\r\n";
  server_.SetBody(online);
  auto a = Checker(server_.Url());
  EXPECT_TRUE(a->GetNews());
  ASSERT_EQ(a->News.Count(), kMaxNewsLines + 1);
  EXPECT_EQ(a->News.GetLineContent(kMaxNewsLines - 1), "line 500");
  EXPECT_EQ(a->News.GetWarnings(), "The news text is longer than 500 lines; the rest is not shown.");
  EXPECT_EQ(testdata::ReadAll(LocalCopy().string()), online);
}

TEST_F(AnnouncerTest, AByteOrderMarkIsNotKept) {
  // The literal is split because a hex escape takes as many hex digits as follow; joined, the 3
  // would become part of the last escape.
  server_.SetBody("\xEF\xBB\xBF" "3\r\nc\r\nnews");
  auto a = Checker(server_.Url());
  EXPECT_TRUE(a->GetNews());
  EXPECT_TRUE(a->HasNews);
  EXPECT_EQ(testdata::ReadAll(LocalCopy().string()), "3\r\nc\r\nnews");
}

// An error page, a refused connection and a web address of the wrong kind must each leave copy and
// date alone. The error page carries counter 99, which would beat the kept 5 if the body were used
// despite the 404.
TEST_F(AnnouncerTest, AFailedDownloadChangesNothing) {
  const std::string local = "5\r\nlocal\r\nLocal news\r\n";
  struct Case {
    const char* name;
    std::string url;
    std::string answer;
    std::string status;
  } const cases[] = {
      {"server error page", server_.Url(), TLocalHttpServer::Answer("404 Not Found", "99\r\nerror page"), kCannotConnect},
      {"refused", "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/news.txt", "", kCannotConnect},
      {"not a web address", "file:///etc/passwd", "",
       "Cannot check for online news: Invalid URL address. The URL does not start with 'http'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLocalCopy(local);
    // The other two cases do not reach this server, so they leave its answer as it is.
    if (!c.answer.empty()) server_.SetAnswer(c.answer);
    auto a = Checker(c.url);
    // An old date that is not 0 reveals both a reset and an advance of LastUpdate.
    a->LastUpdate = Day(2026, 1, 2);
    int done = 0;
    a->OnDownloadDone = [&](TAnnouncer&) { ++done; };
    EXPECT_FALSE(a->GetNews());
    EXPECT_EQ(Status(), c.status);
    EXPECT_FALSE(a->HasNews);
    EXPECT_EQ(a->LastUpdate, Day(2026, 1, 2));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(testdata::ReadAll(LocalCopy().string()), local);
  }
}

// An empty body is a case between the others: GetNews() returns true, but the status reports a
// failed connection, no copy is written and LastUpdate stays 0, so the next automatic check is
// still due.
TEST_F(AnnouncerTest, AnEmptyAnswerIsNoNewsAndNoFailure) {
  server_.SetBody("");
  auto a = Checker(server_.Url());
  EXPECT_TRUE(a->GetNews());
  EXPECT_EQ(Status(), kCannotConnect);
  EXPECT_EQ(a->LastUpdate, 0);
  EXPECT_FALSE(fs::exists(LocalCopy()));
}

// Worked case for 30 days: from 18 November to midnight of 17 December is 29 days, plus 1 makes
// 30, so the check is due. From 19 November to 0.9 of that day is 28.9, plus 1 makes 29.9, not
// due. An interval of 0 or less switches the check off.
TEST_F(AnnouncerTest, AutomaticCheckIsDueByCalendarDates) {
  // The stored date reads back as midnight; the span counts one more day unless both
  // moments lie on the same date.
  struct Case {
    int every;
    double last, now;
    bool due;
  } const cases[] = {
      {1, 0, Day(2026, 12, 17, 0.5), true},                          // never checked
      {1, Day(2026, 12, 17), Day(2026, 12, 17, 0.99), false},       // same date
      {1, Day(2026, 12, 16), Day(2026, 12, 17, 0.01), true},        // the next date
      {2, Day(2026, 12, 16), Day(2026, 12, 17, 0.01), true},        // 0.01 + 1 + 1 >= 2
      {3, Day(2026, 12, 16), Day(2026, 12, 17, 0.99), false},       // 1.99 + 1 < 3
      {3, Day(2026, 12, 15), Day(2026, 12, 17, 0.0), true},         // N - 1 dates later
      {30, Day(2026, 11, 18), Day(2026, 12, 17, 0.0), true},        // 29 days + 1
      {30, Day(2026, 11, 19), Day(2026, 12, 17, 0.9), false},
      {0, 0, Day(2026, 12, 17), false},                              // switched off
      {-1, 0, Day(2026, 12, 17), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.every) + " days, now " + std::to_string(c.now));
    auto a = Checker(server_.Url());
    // Both fields are set in each round, because a new checker starts from the settings the
    // previous one saved when it was destroyed.
    a->AutoCheckEvery = c.every;
    a->LastUpdate = c.last;
    now_ = c.now;
    EXPECT_EQ(a->IsCheckDue(), c.due);
  }
}

// GetNewsAuto() returns true also when it decides to skip the download, so the server's request
// count is what tells a skipped check from a real one.
TEST_F(AnnouncerTest, AutomaticCheckDownloadsOnlyWhenDue) {
  server_.SetBody("1\r\n\r\nnews");
  auto a = Checker(server_.Url());
  // The fixture's clock stands at noon of this same date, hence nothing is due.
  a->LastUpdate = Day(2026, 12, 17);
  EXPECT_TRUE(a->GetNewsAuto());
  EXPECT_EQ(Status(), "The program has already checked the web for news today.");
  a->AutoCheckEvery = 0;
  a->LastUpdate = 0;
  EXPECT_TRUE(a->GetNewsAuto());
  EXPECT_EQ(Status(), "Autochecking for news: disabled!");
  EXPECT_EQ(server_.Requests(), 0);

  // LastUpdate is still 0 from above, so switching the interval on is enough to make the check
  // due.
  a->AutoCheckEvery = 1;
  EXPECT_TRUE(a->GetNewsAuto());
  EXPECT_EQ(server_.Requests(), 1);
  EXPECT_EQ(Status(), "We have news for you!");
  // A second start on the same date.
  EXPECT_TRUE(a->GetNewsAuto());
  EXPECT_EQ(Status(), "The program has already checked the web for news today.");
  EXPECT_EQ(server_.Requests(), 1);
}

// The constructor loads the settings and the destructor saves them, so each inner block stands for
// one run of the program.
TEST_F(AnnouncerTest, SettingsRoundTrip) {
  {
    TAnnouncer a;  // no settings file yet: the defaults
    EXPECT_EQ(a.AutoCheckEvery, 1);
    EXPECT_TRUE(a.ShowConnectFailure);
    EXPECT_EQ(a.LastUpdate, 0);
    EXPECT_EQ(a.NewsAddress, "");  // the program has no news server of its own
    EXPECT_EQ(a.LocalFile, LocalCopy().string());
    EXPECT_TRUE(fs::is_directory(SettingsFolder()));
    EXPECT_EQ(a.DownloadPageAddress(), "https://www.tolvo.example/download/quorvix/index.html");
  }
  // Day 0 is stored as the date 1899-12-30, and an empty news address writes no key.
  EXPECT_EQ(IniText(), "[Updater]\nAutoCheckEvery=1\nAutoCheckForNews=1\nLastUpdate=1899-12-30\n");
  {
    TAnnouncer a;
    a.AutoCheckEvery = 7;
    a.ShowConnectFailure = false;
    a.LastUpdate = Day(2026, 12, 17, 0.75);
  }
  {
    TAnnouncer a;
    EXPECT_EQ(a.AutoCheckEvery, 7);
    EXPECT_FALSE(a.ShowConnectFailure);
    EXPECT_EQ(a.LastUpdate, Day(2026, 12, 17));  // the time of day is not kept
    a.NewsAddress = "http://127.0.0.1:8080/n.txt";
  }
  {
    TAnnouncer a;
    EXPECT_EQ(a.NewsAddress, "http://127.0.0.1:8080/n.txt");
    EXPECT_EQ(a.URL, a.NewsAddress);
    // With a news address set, its scheme, host and port are kept and its path /n.txt gives way to
    // that of the download page.
    EXPECT_EQ(a.DownloadPageAddress(), "http://127.0.0.1:8080/download/quorvix/index.html");
  }
  // Two more rounds of loading and saving have passed since the date was set, so it survives runs
  // that do not touch it.
  EXPECT_NE(IniText().find("LastUpdate=2026-12-17\n"), std::string::npos) << IniText();
}

// The start-up check returns a window when there is something to tell, or null; the test deletes
// each window it gets. The failing checkers later show "Big news" because the first checker saved
// it to the local copy.
TEST_F(AnnouncerTest, StartUpCheckOpensTheWindowOnNewsOrOnFailure) {
  server_.SetBody("9\r\ncomment\r\nBig news\r\n");
  auto a = Checker(server_.Url());
  a->URL.clear();  // the start-up check takes the setting
  TFrmUpdater* w = a->CheckNewsAtStartUp(&status_);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(a->Blocking);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(LogText(w->Log()), "Big news");
  EXPECT_EQ(w->spnDays->Value(), 1);
  delete w;

  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/";
  for (bool tell : {true, false}) {
    SCOPED_TRACE(tell);
    auto b = Checker(refused);
    // This setting alone decides whether a failed check opens a window; the status label reports
    // the failure in both cases.
    b->ShowConnectFailure = tell;
    TFrmUpdater* v = b->CheckNewsAtStartUp(&status_);
    EXPECT_EQ(v != nullptr, tell);
    EXPECT_EQ(Status(), kCannotConnect);
    if (!v) continue;
    // The kept news, then the error line.
    EXPECT_EQ(LogText(v->Log()), "Big news\nCannot check for news and updates. Please check your firewall.");
    EXPECT_FALSE(v->chkConnectFailure->isChecked() != tell);
    delete v;
  }
}

// A captive portal answers 200 with its own page: no news text, so a failed check.
TEST_F(AnnouncerTest, AnAnswerWithoutACounterIsAFailedCheck) {
  WriteLocalCopy("5\r\nlocal\r\nLocal news\r\n");
  server_.SetBody("<html><body>Please log in</body></html>\r\n");
  auto a = Checker(server_.Url());
  a->LastUpdate = Day(2026, 1, 2);
  // Unlike an empty body, a body without a counter makes GetNews() return false.
  EXPECT_FALSE(a->GetNews());
  EXPECT_EQ(Status(), kCannotConnect);
  EXPECT_EQ(a->LastUpdate, Day(2026, 1, 2));
  EXPECT_FALSE(a->HasNews);

  TFrmUpdater* w = a->ShowNewsWindow();
  a->AutoCheckEvery = 1;
  // The window's own check keeps the news already on show and adds the status text below it.
  w->CheckForNews();
  EXPECT_EQ(LogText(w->Log()), "Local news\n" + std::string(kCannotConnect));
  EXPECT_EQ(a->LastUpdate, Day(2026, 1, 2));
  delete w;
}

// Without an address nothing is fetched: the start-up is silent, the button says why.
TEST_F(AnnouncerTest, WithoutAnAddressNothingIsFetched) {
  auto a = Checker("");
  // With failure messages switched on, the silence at start-up must come from the empty address.
  a->ShowConnectFailure = true;
  EXPECT_EQ(a->CheckNewsAtStartUp(&status_), nullptr);
  EXPECT_EQ(Status(), kNoNewsAddress);
  // A null result alone would not prove that no window was opened and left behind.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TFrmUpdater*>(w), nullptr);
  TFrmUpdater* w = a->ShowNewsWindow();
  w->CheckForNews();
  EXPECT_EQ(LogText(w->Log()), kNoNewsAddress);
  // isVisibleTo() tells whether the button would show together with its window, so the result does
  // not depend on the window being on screen.
  EXPECT_TRUE(w->btnCheck->isVisibleTo(w));
  EXPECT_EQ(server_.Requests(), 0);
  EXPECT_EQ(a->LastUpdate, 0);
  delete w;
}

// Each byte restarts the time-out without data; the deadline ends the check all the same,
// and user input waits no longer than that.
TEST_F(AnnouncerTest, ATricklingServerEndsTheCheckAtTheDeadline) {
  EXPECT_EQ(TAnnouncer().DeadlineMs, 10000);
  // The header promises 100,000 bytes but the body holds just "9\r\n", so the download cannot
  // complete. The part that arrives has a valid counter, which must not pass for news.
  server_.SetAnswer("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n9\r\n");
  server_.SetTrickle(100);
  auto a = Checker(server_.Url());
  a->TimeoutMs = 500;
  a->DeadlineMs = 800;
  a->LastUpdate = Day(2026, 1, 2);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(a->CheckNewsAtStartUp(&status_) != nullptr, true);  // the failure is shown
  // Well above the 800 ms deadline, to leave room for a slow machine, but far below the time the
  // promised body would need.
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(a->LastUpdate, Day(2026, 1, 2));
  EXPECT_EQ(Status(), kCannotConnect);
  // The window was compared with null without keeping its pointer, so it is looked up here and
  // deleted while its checker still exists. topLevelWidgets() returns a list of its own, which
  // deleting a window does not change.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* u = qobject_cast<TFrmUpdater*>(w)) delete u;
}
