#include "viewer/frm_updater.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "kestro/ini_file.h"
#include "kestro/shell_utils.h"
#include "kestro/version_info.h"
#include "kestro_qt/form_ini.h"
#include "kestro_qt/rich_log.h"
#include "kestro_qt/spin_edit.h"
#include "viewer/announcer.h"

namespace {
constexpr const char* kDaysLead = "Check for news every ";
constexpr const char* kDaysGap = "Check for news every                ";
constexpr int kMaxDays = 365;

QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TFrmUpdater::TFrmUpdater(TAnnouncer* announcer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      FAnnouncer(announcer) {
  setObjectName("FrmUpdater");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Online News, Updates and Announcements");
  resize(564, 295);
  setMinimumSize(230, 160);

  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Pages);
  BuildNewsPage();
  BuildSettingsPage();

  try {
    TKestroIniFile ini(kNewsFormSection);
    Read(ini, this);
  } catch (const std::exception&) {
    // No settings file yet, or none possible: the window keeps its design.
  }
  Pages->setCurrentWidget(PageNews);
}

TFrmUpdater::~TFrmUpdater() {
  if (FAnnouncer) {
    if (FChecking) FAnnouncer->Cancel();  // nobody waits for this check any more
    FAnnouncer->ReleaseView(this);
  }
  try {
    TKestroIniFile ini(kNewsFormSection);
    Write(ini, this);
  } catch (const std::exception&) {
    // Losing the window's place is not worth a message while it closes.
  }
}

void TFrmUpdater::BuildNewsPage() {
  PageNews = new QWidget;
  Pages->addTab(PageNews, "Online news");
  Memo = new TRichLog(PageNews);
  Memo->setObjectName("Memo");
  Memo->SetVerbosity(lvVerbose);
  Memo->setLineWrapMode(QTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  btnCheck = new QPushButton("Check for news", PageNews);
  btnCheck->setToolTip("Check for news and updates now.");
  connect(btnCheck, &QPushButton::clicked, this, &TFrmUpdater::CheckForNews);

  const std::string page = FAnnouncer ? FAnnouncer->DownloadPageAddress()
                                      : std::string(kNewsSite) + kDownloadPagePath;
  lblDownload = new QLabel(PageNews);
  lblDownload->setTextFormat(Qt::RichText);
  lblDownload->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(Q(page).toHtmlEscaped(), QStringLiteral("Go to the 'Download' page").toHtmlEscaped()));
  lblDownload->setOpenExternalLinks(false);
  connect(lblDownload, &QLabel::linkActivated, this,
          [](const QString& link) { ShellOpenFile(link.toStdString()); });

  lblVersion = new QLabel(PageNews);
  lblVersion->setTextFormat(Qt::PlainText);
  lblVersion->setText(Q("You are running " + ExeVersionTag()));
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* row = new QHBoxLayout;
  row->addWidget(btnCheck);
  row->addWidget(lblDownload);
  row->addStretch(1);
  row->addWidget(lblVersion);
  auto* column = new QVBoxLayout(PageNews);
  column->addWidget(Memo, 1);
  column->addLayout(row);
}

void TFrmUpdater::BuildSettingsPage() {
  PageSettings = new QWidget;
  Pages->addTab(PageSettings, "Settings");
  grpSettings = new QGroupBox("Settings", PageSettings);

  // The days box sits in the blank gap of its label, as one sentence.
  auto* daysRow = new QWidget(grpSettings);
  lblDays = new QLabel(daysRow);
  lblDays->setTextFormat(Qt::PlainText);
  lblDays->setToolTip(
      "Activate Online News. The program will check for news and updates when it starts, but no more "
      "than once per day.");
  lblDays->installEventFilter(this);
  spnDays = new TKestroSpinEdit(daysRow);
  spnDays->setObjectName("spnDays");
  // 0 turns the automatic check off and shows as "never"; the box's own range only sizes
  // it (a number above the maximum is pulled back when it settles).
  spnDays->setRange(0, 999);
  spnDays->setSpecialValueText("never");
  spnDays->SetMinValue(0);
  spnDays->SetMaxValue(kMaxDays);
  spnDays->SetDelay(1500);
  spnDays->SetValue(1);
  spnDays->setToolTip(lblDays->toolTip());
  // The ordinary change only: the box's delayed event also fires after a value set by
  // the program, and would copy the shown 1 over a switched-off check.
  connect(spnDays, &QSpinBox::valueChanged, this, &TFrmUpdater::CopyDays);
  PlaceDaysBox();

  chkConnectFailure = new QCheckBox("Let me know when cannot connect to Internet", grpSettings);
  chkConnectFailure->setObjectName("chkConnectFailure");
  chkConnectFailure->setChecked(true);
  chkConnectFailure->setToolTip(
      "Inform the user if the program encounters problems while trying to \n"
      "connect to web site (for example Internet connection not available, firewall, etc)");
  connect(chkConnectFailure, &QCheckBox::clicked, this, &TFrmUpdater::CopyConnectFailure);

  btnDefault = new QPushButton("Default", grpSettings);
  btnDefault->setToolTip("Load default values for this window");
  connect(btnDefault, &QPushButton::clicked, this, &TFrmUpdater::LoadDefaults);

  auto* group = new QVBoxLayout(grpSettings);
  group->addWidget(daysRow);
  group->addWidget(chkConnectFailure);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnDefault);
  group->addLayout(buttons);
  group->addStretch(1);
  auto* page = new QVBoxLayout(PageSettings);
  page->addWidget(grpSettings);
}

// The gap of the label grows by blanks until the box fits in it, so the box never covers
// a word of the sentence whatever the font.
void TFrmUpdater::PlaceDaysBox() {
  const QFontMetrics fm(lblDays->font());
  const QString lead = kDaysLead;
  QString gap = QString(kDaysGap).mid(lead.size());
  const int box = spnDays->sizeHint().width();
  while (fm.horizontalAdvance(gap) < box + 8) gap += u' ';
  const QString text = lead + gap + "days";
  lblDays->setText(text);
  const int left = fm.horizontalAdvance(lead);
  const int height = std::max(spnDays->sizeHint().height(), fm.height());
  lblDays->setGeometry(0, (height - fm.height()) / 2, fm.horizontalAdvance(text) + 4, fm.height());
  spnDays->setGeometry(left + 2, 0, fm.horizontalAdvance(gap) - 6, height);
  lblDays->parentWidget()->setMinimumSize(lblDays->width(), height);
}

bool TFrmUpdater::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblDays && event->type() == QEvent::MouseButtonPress) CopyDays();
  return QWidget::eventFilter(watched, event);
}

void TFrmUpdater::ShowSettings(int autoCheckEvery, bool showConnectFailure) {
  FFilling = true;
  spnDays->SetValue(autoCheckEvery);
  chkConnectFailure->setChecked(showConnectFailure);
  FFilling = false;
}

// The box takes any number while typing; the checker gets only what the box allows.
void TFrmUpdater::CopyDays() {
  if (FFilling || !FAnnouncer) return;
  FAnnouncer->AutoCheckEvery = std::clamp(spnDays->Value(), 0, kMaxDays);
}

void TFrmUpdater::CopyConnectFailure() {
  if (FFilling || !FAnnouncer) return;
  FAnnouncer->ShowConnectFailure = chkConnectFailure->isChecked();
}

// Copied explicitly: a box that already shows the default reports no change.
void TFrmUpdater::LoadDefaults() {
  spnDays->SetValue(1);
  chkConnectFailure->setChecked(true);
  CopyDays();
  CopyConnectFailure();
}

void TFrmUpdater::CheckForNews() {
  const QPointer<TFrmUpdater> self(this);
  const QPointer<TAnnouncer> announcer = FAnnouncer;
  if (!announcer) return;
  if (announcer->URL.empty()) {
    Memo->AddWarn(kNoNewsAddress);
    return;
  }
  // The news of this check show here, also when another news window held them last.
  announcer->News.RichLog = Memo;
  btnCheck->hide();
  QCoreApplication::processEvents();
  bool ok = false;
  if (self && announcer) {
    FChecking = true;
    try {
      ok = announcer->GetNews();
    } catch (const std::exception& e) {
      if (self) Memo->AddError(e.what());
    }
  }
  if (!self) return;
  FChecking = false;
  // A checker freed meanwhile (the program is closing) reports nothing more.
  if (announcer) {
    if (!ok) Memo->AddError("Cannot connect to Internet! Please check your firewall/antivirus settings.");
    if (announcer->AutoCheckEvery <= 0) Memo->AddWarn("Autochecking for news: disabled!");
  }
  btnCheck->show();
}
