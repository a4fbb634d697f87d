// The news window: the news in a log view, the "Check for news" button, the link to the
// download page and the checker's two settings. It frees itself when closed and keeps
// its place and size in the section "News Reader Form".
#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

class TAnnouncer;
class TKestroSpinEdit;
class TRichLog;

inline constexpr const char* kNewsFormSection = "News Reader Form";

class TFrmUpdater : public QWidget {
  Q_OBJECT
public:
  // The checker may go before the window; the window then only shows what it holds.
  explicit TFrmUpdater(TAnnouncer* announcer, QWidget* parent = nullptr);
  ~TFrmUpdater() override;

  TAnnouncer* Announcer() const { return FAnnouncer; }
  TRichLog* Log() const { return Memo; }

  // "Check for news": hides itself while the check runs.
  void CheckForNews();
  // "Default": one day and the connection warning on.
  void LoadDefaults();
  // The checker's values into the days box and the check box, without copying back.
  void ShowSettings(int autoCheckEvery, bool showConnectFailure);

  QTabWidget* Pages;
  QWidget* PageNews;
  QWidget* PageSettings;
  TRichLog* Memo;
  QPushButton* btnCheck;
  QLabel* lblDownload;
  QLabel* lblVersion;
  QGroupBox* grpSettings;
  QLabel* lblDays;
  TKestroSpinEdit* spnDays;
  QCheckBox* chkConnectFailure;
  QPushButton* btnDefault;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildNewsPage();
  void BuildSettingsPage();
  void PlaceDaysBox();
  void CopyDays();
  void CopyConnectFailure();
  QPointer<TAnnouncer> FAnnouncer;
  bool FFilling = false;
  bool FChecking = false;
};
