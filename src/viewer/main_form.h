// The viewer's main window: the explorer pane that picks a folder, the stack of trace
// displays of that folder, the commands on samples, the settings and log tabs, and the
// program's life cycle from the deferred start-up to the one save routine.
#pragma once
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "kestro/ini_values.h"
#include "kestro/ram_log.h"
#include "sanger/eng_settings.h"
#include "viewer/folder_import.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QToolButton;
class QWidget;
class TGradient;
class TKestroDirListBox;
class TKestroFileList;
class TKestroIniFile;
class TKestroShape;
class TRichLog;
class TRichLogTrckbr;
class TChromaSupport;
class TChromaDisplay;
class TAnnouncer;
class TVyreObj;

// The first part of the file-type box: the chromatograms the stack shows.
extern const char* const kFileTypeFilter;
// The settings key of the maker's web site, which the help pages and the banner open.
inline constexpr const char* kWebSiteKey = "Web Site";
inline constexpr const char* kDefaultWebSite = "https://www.tolvo.example";

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Start-up, settings and shut-down
  // The program's arguments as the start-up reads them (the process's own by default);
  // set before the event loop runs the start-up.
  void SetCommandLine(std::vector<std::string> args) { FParams = std::move(args); }
  void WMStartUp();
  void SetCaption(const std::string& text);
  void Out2Status(const std::string& text);
  void LoadINIFile();
  void SaveINIFile();
  void SaveBeforeExit();
  bool Saved() const { return FSaved; }
  bool Initializing() const { return FInitializing; }
  const std::string& LastFolder() const { return FLastFolder; }
  TRamLog* RamLog() const { return FRamLog.get(); }
  bool BannerVisible() const;
  void btnXClick();
  void btnDesktopShCutClick();
  void chkAutoStartClick();
  void chkTrayIconClick();
  void spnOpacityChange();
  void spnHideHintChange();
  void TrayIconClick();
  void mnuExitClick();
  // The maker's web site with the path appended.
  std::string WebPage(const std::string& path) const;

  // Folder loading, panes and commands
  void DirectoryChange();
  void LoadAllFiles(const std::string& FromFolder);
  void FilesListClick();
  void FilesListDblClick();
  void OnChromaMouseDown(TChromaDisplay* display);
  void ActivateChroma(TChromaDisplay* display);
  void ChromaActivate(TChromaDisplay* display);
  void TrimEngChanged();
  void ApplyTrimSettings(TChromaDisplay* display);
  void btnDefaultClick();
  void chkScrollAllClick();
  void scrlBasPosScroll();
  void trkBasesAtChange();
  void btnHideHTrkbarClick();
  void spnCromaHghtChange();
  void actConvertExecute();
  void actConvertAllExecute();
  // What one "Convert" or "Convert all" did: samples written of those tried, why each
  // other one failed, and the samples renamed so as not to share a file.
  struct RConvertReport {
    int Converted = 0, Tried = 0;
    std::vector<std::string> Failures, Notes;
    std::string LastTarget;
  };
  RConvertReport ConvertVyr(TVyreObj* sample);
  RConvertReport ConvertAllVyrs();
  void actCopyBasExecute();
  void actCopyPropExecute();
  void actPropSampleExecute();
  // One file imported on the GUI thread and shown at the bottom of the stack; false when
  // it gave no display. The folder load does the same for every file, on worker threads.
  bool LoadChroma(const std::string& FileName);
  void colorChanged(TKestroShape* shape);
  // Threads of a folder load; 0: one per core, at most 8.
  int ImportThreads = 0;
  // Tests turn the start-up's news check off: they never reach the network.
  bool NewsCheckAtStartUp = true;
  // Files named in the last load that could not be shown, with the reason.
  const std::vector<std::string>& BrokenFiles() const { return FBrokenFiles; }

  // Explorer pane, menus and external programs
  bool NavigateTo(const std::string& folder);
  void RefreshAll();
  void btnGoClick();
  void btnDesktopClick();
  void btnMyDocsClick();
  void btnUpOneFolderClick();
  void btnRefreshClick() { RefreshAll(); }
  void btnCreateFolderClick();
  void btnDeleteClick();
  void actPropFileExecute();
  void CatchError_21();
  void cmbFileTypeChange();
  void SetFileTypeFilter();
  void ApplyFileSwitches();
  void actViewExplorerExecute();
  void actViewSettingsExecute();
  void actViewWinExplExecute();
  void actStartTolvoExecute();
  void btnBrowseClick();
  void mnuHomePageClick();
  void mnuSupportClick();
  void btnDownloadClick();
  void btnAboutQvClick();
  void actUpdaterExecute();
  // The assembler program that F9 starts, or empty when there is none.
  std::string TolvoProgram() const;

  // Controls, named as the settings file keeps them.
  TGradient* Ads = nullptr;
  QLabel* lblAds = nullptr;
  QToolButton* btnX = nullptr;
  QTabWidget* PageCtrl = nullptr;
  QWidget *tabMain = nullptr, *tabSettings = nullptr, *tabLog = nullptr, *tabAbout = nullptr;
  // Chroma tab
  QWidget* pnlExplorer = nullptr;
  QSplitter* splitExplorer = nullptr;
  QSplitter* spltMiddle = nullptr;
  QLineEdit* PathEdit = nullptr;
  QPushButton *btnGo = nullptr, *btnDesktop = nullptr, *btnMyDocs = nullptr;
  QComboBox* cmbDrive = nullptr;
  QComboBox* cmbFileType = nullptr;
  QToolButton *btnUpOneFolder = nullptr, *btnRefresh = nullptr, *btnCreateFolder = nullptr,
              *btnDelete = nullptr, *btnProperties = nullptr;
  TKestroDirListBox* Directory = nullptr;
  TKestroFileList* FilesList = nullptr;
  QWidget* pnlSettings = nullptr;
  QGroupBox *grpChroma = nullptr, *grpSave = nullptr, *grpTrimEng = nullptr;
  QSpinBox *spnCromaHght = nullptr, *spnGoodBasesNr = nullptr, *spnWindLength = nullptr,
           *snpGoodQVTresh = nullptr;
  QSlider* trkBasesAt = nullptr;
  QToolButton* btnHideHTrkbar = nullptr;
  QCheckBox *chkScrollAll = nullptr, *chkTaieCapete = nullptr, *chkApplyToAll = nullptr;
  QRadioButton *radSCF = nullptr, *radFasta = nullptr;
  QPushButton *btnConvert = nullptr, *btnConvertAll = nullptr, *btnDefault = nullptr,
              *btnAboutQv = nullptr;
  QWidget* pnlCromaSuport = nullptr;
  TChromaSupport* Container = nullptr;
  QScrollBar* scrlBasPos = nullptr;
  // Settings tab
  TKestroShape *clrA = nullptr, *clrC = nullptr, *clrG = nullptr, *clrT = nullptr, *clrN = nullptr,
               *clrPasiveBkg = nullptr, *clrActiveBkg = nullptr, *clrBadEnds = nullptr;
  QCheckBox *chkShowAsDots = nullptr, *chkShowQV = nullptr;
  QCheckBox *chkAutoStart = nullptr, *chkTrayIcon = nullptr;
  QSpinBox* spnOpacity = nullptr;
  QPushButton* btnDesktopShCut = nullptr;
  QLineEdit* edtTolvoPath = nullptr;
  QPushButton *btnBrowse = nullptr, *btnDownload = nullptr;
  QRadioButton *radHintsOff = nullptr, *radHintsTooltips = nullptr, *radHintsStatBar = nullptr;
  QSpinBox* spnHideHint = nullptr;
  // Log and About tabs
  TRichLog* Log = nullptr;
  TRichLogTrckbr* LogVerb = nullptr;
  QLabel *lblAppName = nullptr, *lblVersion = nullptr, *lblInfo = nullptr;
  // Actions and menus
  QAction *actConvert = nullptr, *actConvertAll = nullptr, *actPropSample = nullptr,
          *actViewSettings = nullptr, *actViewExplorer = nullptr, *actViewWinExpl = nullptr,
          *actStartTolvo = nullptr, *actCopyBas = nullptr, *actCopyProp = nullptr,
          *actPropFile = nullptr, *actUpdater = nullptr;
  QAction *mnuExit = nullptr, *mnuShowHidden = nullptr, *mnuShowSystem = nullptr,
          *mnuShowReadonly = nullptr, *mnuRefresh = nullptr, *mnuHomePage = nullptr,
          *mnuSupport = nullptr;
  QMenu* popChroma = nullptr;
  QSystemTrayIcon* TrayIcon = nullptr;

protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // Building the window
  void BuildWindow();
  void BuildBanner(QWidget* parent);
  void BuildChromaTab();
  QWidget* BuildExplorerPane();
  QWidget* BuildSettingsPanel();
  void BuildSettingsTab();
  void BuildLogTab();
  void BuildAboutTab();
  void BuildActions();
  void BuildMenus();
  void ConnectControls();
  void SetupAboutAndHints();
  void ShowIntroduction();
  void OpenHelpPage(const std::string& path);
  // The help system: tool-tips off, shown for spnHideHint ms, copied to the status bar.
  bool CanShowHint(QObject* watched, QEvent* e);

  // Folder loading
  void LoadFolder(const std::string& FromFolder);
  bool ShowImported(TFolderImport::RResult r, const std::string& FileName);
  REngTrim TrimSettings() const;
  std::vector<std::string> ChromaFiles() const;
  void ConfigureDisplay(TChromaDisplay* display);
  void EnableChromaControls(bool hasQVs, bool hasChroma);
  std::string CurrentFolder() const;
  TChromaDisplay* ActiveDisplay() const;
  struct RConversion {
    TVyreObj* Sample;
    std::string Target;
    std::string Note;  // why the target is not the usual name
  };
  std::vector<RConversion> ConversionTargets(bool scf) const;
  void ReportConversion(const RConvertReport& r);
  bool HasDisplays() const;
  void FreeDisplays();
  // The cursor and QV-bar pictures every trace display shares, owned here.
  void CreateDisplayBitmaps();
  void FreeDisplayBitmaps();
  void StartAnnouncer();
  void FreeAnnouncer();
  void KeepDefaultForBadColour(const TKestroIniFile& ini, TKestroShape* shape, TKestroColor def);

  bool FInitializing = true;
  bool FSaved = false;
  bool FLoading = false;
  bool FCancelLoad = false;
  bool FFileTypeSwitch = false;
  bool FStartedUp = false;
  bool FDirectoryHooked = true;
  std::string FReloadPending;
  std::vector<std::string> FParams;
  std::string FLastFolder;
  std::unique_ptr<TRamLog> FRamLog;
  TAnnouncer* FAnnouncer = nullptr;  // created by the start-up, freed by the save routine
  std::vector<std::string> FBrokenFiles;
  // Problems with the settings file (error or warning, text), logged after the first
  // navigation, which clears the log.
  std::vector<std::pair<bool, std::string>> FStartUpNotes;
  std::vector<std::unique_ptr<RSampleLog>> FSampleLogs;  // freed after the displays
  QImage FCursorBmp, FQvBmp;  // shared by every trace display
};
