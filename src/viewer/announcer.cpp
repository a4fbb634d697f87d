#include "viewer/announcer.h"

#include <QUrl>
#include <algorithm>

#include "kestro/code_page.h"
#include "kestro/folder_utils.h"
#include "kestro/ini_file.h"
#include "kestro/message_boxes.h"
#include "kestro/special_folders.h"
#include "kestro/system_utils.h"
#include "kestro/text_lines.h"
#include "kestro/whole_file.h"
#include "kestro_qt/download_thread.h"
#include "kestro_qt/rich_log.h"
#include "viewer/day_count.h"
#include "viewer/frm_updater.h"

namespace {
constexpr std::chrono::year_month_day kNoDate{std::chrono::year{1899} / 12 / 30};

bool IsWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

}  // namespace

// Marks a running check; when the checker was released meanwhile, frees it once the
// check's own code is done with it.
class TAnnouncer::TCheckScope {
public:
  explicit TCheckScope(TAnnouncer& a) : a_(a) {
    a_.FChecking = true;
    a_.FCancel = false;
  }
  ~TCheckScope() {
    a_.FChecking = false;
    if (a_.FFreeAfterCheck) delete &a_;
  }
  TCheckScope(const TCheckScope&) = delete;
  TCheckScope& operator=(const TCheckScope&) = delete;

private:
  TAnnouncer& a_;
};

TAnnouncer::TAnnouncer(QObject* parent)
    : QObject(parent), News(TLogVariant::Viewer), TimeoutMs(kDownloadTimeoutMs),
      DeadlineMs(kDownloadDeadlineMs), Now(LocalNowAsDayCount) {
  try {
    const std::string folder = UserAppDataFolder();
    EnsureFolderWithMsg(folder);
    LocalFile = folder + "NewsRecOnline";
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  ReadSettings();
  URL = NewsAddress;  // a check from the news window works without the start-up check
}

TAnnouncer::~TAnnouncer() {
  News.RichLog = nullptr;
  WriteSettings();
}

void TAnnouncer::ReadSettings() {
  try {
    const TKestroIniFile ini(kUpdaterSection);
    AutoCheckEvery = ini.ReadInteger("AutoCheckEvery", 1);
    ShowConnectFailure = ini.ReadBool("AutoCheckForNews", true);
    LastUpdate = DayCountOfDate(ini.ReadDate("LastUpdate", kNoDate));
    NewsAddress = ini.ReadString("NewsAddress", "");
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

// The address is written only once one is set (or the file already holds it), so a
// settings file gains no empty entry.
void TAnnouncer::WriteSettings() {
  try {
    TKestroIniFile ini(kUpdaterSection);
    ini.WriteInteger("AutoCheckEvery", AutoCheckEvery);
    ini.WriteBool("AutoCheckForNews", ShowConnectFailure);
    ini.WriteDate("LastUpdate", DateOfDayCount(LastUpdate));
    if (!NewsAddress.empty() || ini.ValueExists("NewsAddress"))
      ini.WriteString("NewsAddress", NewsAddress);
  } catch (const std::exception& e) {
    ShowError(std::string("Cannot save the settings of the news checker: ") + e.what());
  }
}

void TAnnouncer::SetStatus(const std::string& text) {
  if (!StatusLine) return;
  StatusLine->setTextFormat(Qt::PlainText);
  StatusLine->setText(QString::fromStdString(text));
}

void TAnnouncer::Clear() {
  News.Clear();
  News.ClearRichLog();
  ClearRam();
  HasNews = false;
}

void TAnnouncer::ClearRam() {
  NewsRecLocal.Clear();
  NewsRecOnline.Clear();
}

// The log view takes about 0.1 ms a line, so a broken news file of a million short
// lines would hold the program for minutes.
void TAnnouncer::AddNewsLines(const std::string& text) {
  const std::vector<std::string> lines = SplitLines(text);
  const size_t shown = std::min(lines.size(), static_cast<size_t>(kMaxNewsLines));
  for (size_t i = 0; i < shown; ++i) News.AddMsg(lines[i]);
  if (shown < lines.size())
    News.AddWarn("The news text is longer than " + std::to_string(kMaxNewsLines) + " lines; the rest is not shown.");
}

// The copy is written by this program and never larger than a download; anything else
// reads as no copy, so the next online news replaces it.
void TAnnouncer::LoadLocalNews() {
  if (LocalFile.empty() || !FileExists(LocalFile)) return;
  std::string bytes;
  if (!ReadWholeFile(LocalFile, bytes, nullptr, static_cast<std::uint64_t>(kDownloadMaxBytes))) return;
  NewsRecLocal.LoadFromString(IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes));
  AddNewsLines(NewsRecLocal.News);
}

void TAnnouncer::Release(TAnnouncer* announcer) {
  if (!announcer) return;
  if (!announcer->FChecking) {
    delete announcer;
    return;
  }
  announcer->FCancel = true;
  announcer->FFreeAfterCheck = true;
}

// False when nothing usable arrived; the status says why.
bool TAnnouncer::DownloadNews(std::string& text) {
  bool ok = false;
  try {
    RDownloadLimits limits;
    limits.TimeoutMs = TimeoutMs;
    limits.DeadlineMs = DeadlineMs;
    limits.Cancelled = [this] { return FCancel; };
    ok = DownloadString(URL, text, Blocking, limits);
  } catch (const std::exception& e) {
    SetStatus(std::string("Cannot check for online news: ") + e.what());
    return false;
  }
  if (FCancel) return false;
  // A server's error page, or a login page of the network, is no news text.
  if (ok && !text.empty() && !IsNewsText(text)) ok = false;
  if (!ok || text.empty()) SetStatus("Cannot connect to Internet! Please check your firewall/antivirus settings.");
  return ok;
}

// Nothing after the download touches the checker once it was released meanwhile: the
// scope frees it on the way out.
bool TAnnouncer::GetNews() {
  if (FChecking) return false;
  if (URL.empty()) {
    SetStatus(kNoNewsAddress);
    return false;
  }
  TCheckScope scope(*this);
  Clear();
  LoadLocalNews();
  SetStatus("Checking for news...");
  std::string text;
  const bool ok = DownloadNews(text);
  if (FCancel) return false;
  if (!ok || text.empty()) return ok;
  LastUpdate = Now();
  NewsRecOnline.LoadFromString(text);
  if (NewsRecLocal.Counter < NewsRecOnline.Counter) {
    TakeOnlineNews(text);
  } else {
    HasNews = false;
    SetStatus("No news today.");
    if (OnNoNewsFound) OnNoNewsFound(*this);
  }
  if (OnDownloadDone) OnDownloadDone(*this);
  ClearRam();
  return ok;
}

// The view is emptied with the stored lines, so an open window shows only the new news
// and not the old copy above it.
void TAnnouncer::TakeOnlineNews(const std::string& text) {
  News.Clear();
  News.ClearRichLog();
  AddNewsLines(NewsRecOnline.News);
  HasNews = true;
  SetStatus("We have news for you!");
  if (OnNewsFound) OnNewsFound(*this);
  if (LocalFile.empty()) return;
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  std::string error;
  if (!WriteFileAtomic(LocalFile, body, &error)) News.AddWarn("Cannot save the news: " + error);
}

bool TAnnouncer::IsCheckDue() const {
  if (AutoCheckEvery <= 0) return false;
  return DaysInclusive(LastUpdate, Now()) >= AutoCheckEvery;
}

bool TAnnouncer::GetNewsAuto() {
  if (IsCheckDue()) return GetNews();
  SetStatus(AutoCheckEvery <= 0 ? "Autochecking for news: disabled!"
                                : "The program has already checked the web for news today.");
  return true;
}

TFrmUpdater* TAnnouncer::CheckNewsAtStartUp(QLabel* status) {
  URL = NewsAddress;
  StatusLine = status;
  Blocking = true;
  if (URL.empty()) {
    SetStatus(kNoNewsAddress);
    return nullptr;
  }
  const QPointer<TAnnouncer> self(this);
  const bool ok = GetNewsAuto();
  if (!self || FCancel) return nullptr;
  if (ok) return HasNews ? ShowNewsWindow() : nullptr;
  if (!ShowConnectFailure) return nullptr;
  TFrmUpdater* window = ShowNewsWindow();
  window->Log()->AddError("Cannot check for news and updates. Please check your firewall.");
  return window;
}

TFrmUpdater* TAnnouncer::ShowNewsWindow() {
  auto* window = new TFrmUpdater(this);
  BindView(window);
  window->ShowSettings(AutoCheckEvery, ShowConnectFailure);
  window->show();
  return window;
}

void TAnnouncer::BindView(TFrmUpdater* window) {
  News.RichLog = window->Log();
  News.ExportTo(*window->Log());
}

void TAnnouncer::ReleaseView(TFrmUpdater* window) {
  if (News.RichLog != static_cast<ILogView*>(window->Log())) return;
  News.RichLog = nullptr;
}

std::string TAnnouncer::DownloadPageAddress() const {
  QUrl url(QString::fromStdString(NewsAddress));
  if (!IsWebScheme(url)) url = QUrl(QString::fromLatin1(kNewsSite));
  const QString site = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                    QUrl::RemoveUserInfo)
                           .toString(QUrl::FullyEncoded);
  return site.toStdString() + kDownloadPagePath;
}
