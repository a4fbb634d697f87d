// The news checker: fetches the maker's news text, compares its counter with the copy
// kept from the last time, remembers when it last looked and shows the news window.
// Its settings live in the section "Updater" of the settings file: read when the
// checker is made, written when it is freed.
#pragma once
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "kestro/ram_log.h"
#include "viewer/announcement.h"

class TFrmUpdater;
class TRichLog;
class TAnnouncer;
using TAnnouncerEvent = std::function<void(TAnnouncer& Sender)>;

inline constexpr const char* kNewsSite = "https://www.tolvo.example";
inline constexpr const char* kDownloadPagePath = "/download/quorvix/index.html";
inline constexpr const char* kUpdaterSection = "Updater";
// The program has no news server of its own: without the setting "NewsAddress" no check
// is made.
inline constexpr const char* kNoNewsAddress =
    "No address for news is set (setting \"NewsAddress\" in section \"Updater\" of the settings file).";
// News lines shown at most; the local copy keeps the whole text.
inline constexpr int kMaxNewsLines = 500;

class TAnnouncer : public QObject {
  Q_OBJECT
public:
  explicit TAnnouncer(QObject* parent = nullptr);
  ~TAnnouncer() override;

  TAnnouncerEvent OnDownloadDone;  // a completed check
  TAnnouncerEvent OnNewsFound;
  TAnnouncerEvent OnNoNewsFound;

  // The address fetched by GetNews.
  std::string URL;
  // The local copy of the last news found: "NewsRecOnline" in the settings folder.
  std::string LocalFile;
  // Setting "NewsAddress": where the news text is published, empty by default; the
  // constructor and CheckNewsAtStartUp copy it into URL. The download page lies on the
  // same site.
  std::string NewsAddress;
  // Moment of the last successful download, as a day count from 1899-12-30.
  double LastUpdate = 0;
  RAnnounement NewsRecLocal;
  RAnnounement NewsRecOnline;
  // The news for display; forwards to the news window's log while one is open.
  TRamLog News;
  bool HasNews = false;
  // Wait for the download with user input held back (true) or while the GUI runs fully.
  bool Blocking = false;
  QPointer<QLabel> StatusLine;  // borrowed; may be missing
  int AutoCheckEvery = 1;       // days; 0 or less: no automatic check
  bool ShowConnectFailure = true;
  // The download's limits; tests shorten them. The deadline bounds the whole check, so
  // a blocking check never holds user input longer.
  int TimeoutMs;
  int DeadlineMs;
  // The clock, as a local day count; tests set their own.
  std::function<double()> Now;

  void Clear();
  void ClearRam();
  void LoadLocalNews();
  // Downloads URL and compares; false when the download failed, the answer is no news
  // text (its first line not a number), no address is set or the check was cancelled.
  bool GetNews();
  bool Checking() const { return FChecking; }
  // Ends a running check soon: it returns false and changes nothing more.
  void Cancel() { FCancel = true; }
  // Frees the checker (writing its settings); a running check is cancelled first, and the
  // checker is freed when that check has returned, never under it.
  static void Release(TAnnouncer* announcer);
  // GetNews when a check is due; otherwise a status text and true.
  bool GetNewsAuto();
  bool IsCheckDue() const;
  // The start-up check; returns the news window when it opened one. Without an address
  // nothing is fetched and no window opens.
  TFrmUpdater* CheckNewsAtStartUp(QLabel* status);
  // A new news window showing the news, owned by nobody: it frees itself when closed.
  TFrmUpdater* ShowNewsWindow();
  // The download page on the site of NewsAddress.
  std::string DownloadPageAddress() const;
  void SetStatus(const std::string& text);

  // The window's log becomes the view of News; a window releases it when it goes.
  void BindView(TFrmUpdater* window);
  void ReleaseView(TFrmUpdater* window);

  void ReadSettings();
  void WriteSettings();

private:
  void TakeOnlineNews(const std::string& text);
  void AddNewsLines(const std::string& text);
  bool DownloadNews(std::string& text);
  class TCheckScope;
  bool FChecking = false;
  bool FCancel = false;
  bool FFreeAfterCheck = false;
};
