// The main window's life cycle: creation, the deferred start-up, the settings file and
// the one save routine that every way out runs.
#include "viewer/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>

#include <optional>

#include "kestro/app_name.h"
#include "kestro/folder_utils.h"
#include "kestro/ini_file.h"
#include "kestro/message_boxes.h"
#include "kestro/special_folders.h"
#include "kestro/system_utils.h"
#include "kestro/version_info.h"
#include "kestro_qt/dir_list.h"
#include "kestro_qt/form_ini.h"
#include "kestro_qt/gradient.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/rich_log.h"
#include "viewer/announcer.h"
#include "viewer/chroma_display.h"
#include "viewer/open_sequence_file.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  AppName = "Quorvix";
  FInitializing = true;
  // Qt's own options (-platform ...) are taken out of the arguments it reports.
  for (const QString& a : QCoreApplication::arguments().mid(1)) FParams.push_back(a.toStdString());
  BuildWindow();
  FRamLog = std::make_unique<TRamLog>(TLogVariant::Viewer);
  FRamLog->RichLog = Log;
  Log->OnError = [this](TRichLog&) { PageCtrl->setCurrentWidget(tabLog); };
  ConnectControls();
  QMetaObject::invokeMethod(this, &TMainForm::WMStartUp, Qt::QueuedConnection);
}

TMainForm::~TMainForm() { SaveBeforeExit(); }

void TMainForm::WMStartUp() {
  if (FStartedUp || FSaved) return;
  FStartedUp = true;
  SetCaption("");
  Out2Status("");
  SetupAboutAndHints();
  FSaved = false;
  const bool firstRun = IsFirstRun();
  LoadINIFile();
  CreateDisplayBitmaps();
  show();
  repaint();
  if (firstRun) {
    PageCtrl->setCurrentWidget(tabMain);
    btnDesktopShCutClick();
    ShowIntroduction();
    edtTolvoPath->setText(QString::fromStdString(ProgramFolder() + "DNA Tolvo Assembler"));
  }
  const std::string param = FirstParamOf(FParams);
  if (!param.empty()) FLastFolder = param;
  if (!NavigateTo(FLastFolder) && !NavigateTo(ExeSystemFolder() + "Samples") &&
      !FolderIsPresent(Directory->Directory().toStdString())) {
    // No folder to show yet (a first start): the user's documents, else the home folder.
    if (!NavigateTo(SpecialFolderPath(kFolderPersonal, false))) NavigateTo(HomeFolder());
  }
  // Logged once the first folder is chosen: choosing it clears the log.
  for (const auto& [error, note] : FStartUpNotes) {
    if (error) FRamLog->AddError(note);
    else FRamLog->AddWarn(note);
  }
  FStartUpNotes.clear();
  SetFileTypeFilter();
  repaint();
  FInitializing = false;
  LoadAllFiles(Directory->Directory().toStdString());
  if (!FSaved) StartAnnouncer();  // the window may have been closed during that load
}

void TMainForm::SetCaption(const std::string& text) {
  std::string caption = AppName + ExeVersionTag();
  if (!text.empty()) caption += " - " + text;
  setWindowTitle(QString::fromStdString(caption));
}

void TMainForm::Out2Status(const std::string& text) {
  statusBar()->showMessage(QString::fromStdString(text));
}

void TMainForm::SetupAboutAndHints() {
  lblAppName->setText(QString::fromStdString(AppName));
  lblVersion->setText(QString::fromStdString("Version " + ExeVersionFull()));
  qApp->installEventFilter(this);
}

void TMainForm::ShowIntroduction() {
  ShowInfoTitled(
      "Quorvix lets you view your chromatograms while you browse your folders in the integrated "
      "file explorer. One click trims the low quality ends of a sample.CRLFCRLF"
      "Functions:CRLF"
      "  * display the samples while you browse the folders;CRLF"
      "  * highlight the low quality regions;CRLF"
      "  * trim the low quality ends by hand and in batch;CRLF"
      "  * convert between formats;CRLF"
      "  * view SCF, ABI, AB, AB!, AB1 samples;CRLF"
      "  * view sample properties and statistics;CRLF"
      "  * view quality values;CRLF"
      "  * copy bases to the clipboard;CRLF"
      "  * delete samples from disk.CRLFCRLF"
      "Hint: double click a chromatogram to view its details.",
      "");
}

void TMainForm::LoadINIFile() {
  clrA->SetBrushColor(0x00C000);  // colours are red in the low byte: RGB 0, 192, 0
  clrC->SetBrushColor(0xFF0000);
  clrG->SetBrushColor(0x000000);
  clrT->SetBrushColor(0x0000FF);
  std::vector<std::pair<TKestroShape*, TKestroColor>> defaults;
  for (TKestroShape* s : {clrA, clrC, clrG, clrT, clrN, clrPasiveBkg, clrActiveBkg, clrBadEnds})
    defaults.emplace_back(s, s->BrushColor());
  try {
    LoadFormFromIni(this);
    TKestroIniFile ini(objectName().toStdString());
    FLastFolder = ini.ReadString("Last Folder", "");
    Ads->setVisible(ini.ReadBool("Recl", true));
    for (const auto& [shape, def] : defaults) KeepDefaultForBadColour(ini, shape, def);
  } catch (const std::exception& e) {
    FStartUpNotes.emplace_back(true, std::string("The settings could not be read: ") + e.what());
  }
  ApplyFileSwitches();
  chkAutoStartClick();
  actViewExplorerExecute();
  actViewSettingsExecute();
  spnOpacityChange();
  chkTrayIconClick();
  chkScrollAllClick();
}

// A colour the traces cannot be drawn in (text that names no colour, or a value beyond
// RGB) keeps the default rather than turning black.
void TMainForm::KeepDefaultForBadColour(const TKestroIniFile& ini, TKestroShape* shape, TKestroColor def) {
  const std::string key = shape->objectName().toStdString();
  if (!ini.ValueExists(key)) return;
  const std::string text = ini.ReadString(key, "");
  const std::optional<TKestroColor> value = ParseIniColor(text);
  if (value && *value <= 0xFFFFFF) return;
  shape->SetBrushColor(def);
  FStartUpNotes.emplace_back(false, "The settings file holds \"" + text + "\" for " + key +
                          ", which is not a colour; the default " + FormatIniColor(def) + " is used.");
}

void TMainForm::SaveINIFile() {
  SaveFormToIni(this);
  TKestroIniFile ini(objectName().toStdString());
  ini.WriteString("Last Folder", FLastFolder);
  ini.WriteBool("Recl", BannerVisible());
}

bool TMainForm::BannerVisible() const { return !Ads->isHidden(); }

void TMainForm::SaveBeforeExit() {
  if (FSaved) return;
  FSaved = true;
  FCancelLoad = true;
  FreeDisplays();
  try {
    SaveINIFile();
  } catch (const std::exception& e) {
    ShowError(std::string("The settings could not be saved.CRLF") + e.what());
  }
  FreeDisplayBitmaps();
  if (FRamLog) FRamLog->RichLog = nullptr;
  FRamLog.reset();
  FreeAnnouncer();
  if (qApp) qApp->removeEventFilter(this);
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // Unsaved edits in a sequence window keep the program open when the user goes back.
  if (!FSaved && !SequenceWindowsMayClose()) {
    e->ignore();
    return;
  }
  e->accept();
  SaveBeforeExit();
  if (TrayIcon) TrayIcon->hide();
  // The program ends with its main window: the sequence windows it opened go with it,
  // rather than keep the program running after its settings were saved. They are closed
  // after this close has returned.
  QList<QPointer<QWidget>> others;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) others << w;
  QMetaObject::invokeMethod(qApp, [others] {
    for (const QPointer<QWidget>& w : others)
      if (w) w->close();
  }, Qt::QueuedConnection);
}

std::string TMainForm::WebPage(const std::string& path) const {
  std::string site = kDefaultWebSite;
  try {
    site = TKestroIniFile("MainForm").ReadString(kWebSiteKey, kDefaultWebSite);
  } catch (const std::exception&) {
  }
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site + path;
}

void TMainForm::CreateDisplayBitmaps() {
  TChromaDisplay::SetCursor(&FCursorBmp);
  TChromaDisplay::SetQvBitmap(&FQvBmp);
  TChromaDisplay::CreateCursorBitmap();
  TChromaDisplay::CreateQvBitmap();
}

void TMainForm::FreeDisplayBitmaps() {
  TChromaDisplay::SetCursor(nullptr);
  TChromaDisplay::SetQvBitmap(nullptr);
  FCursorBmp = QImage();
  FQvBmp = QImage();
}

// The start-up's news check waits for its download in place, as the user is told.
void TMainForm::StartAnnouncer() {
  FAnnouncer = new TAnnouncer();
  if (NewsCheckAtStartUp) FAnnouncer->CheckNewsAtStartUp(lblInfo);
}

// A check waiting for its download (the save routine may run inside that wait) ends, and
// the checker goes when the check has returned.
void TMainForm::FreeAnnouncer() {
  TAnnouncer::Release(FAnnouncer);  // writes its own settings section
  FAnnouncer = nullptr;
}

void TMainForm::actUpdaterExecute() {
  if (FAnnouncer) FAnnouncer->ShowNewsWindow();
}
