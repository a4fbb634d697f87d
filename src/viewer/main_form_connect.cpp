// The window's controls bound to their handlers.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QToolButton>

#include "kestro_qt/dir_list.h"
#include "kestro_qt/file_list.h"
#include "viewer/main_form.h"

// Routes user actions and widget signals to the handlers that load folders, scroll and trim
// samples, convert and copy them, and start outside programs. The widgets and actions must exist
// before it runs, and it should run once, since a second call would make each handler fire twice.
// Value and index signals also fire when code sets a new value, so handlers that adjust a control
// themselves wrap it in QSignalBlocker.
void TMainForm::ConnectControls() {
  // Does nothing while FDirectoryHooked is false, as when OnChromaMouseDown selects the file of a
  // clicked trace.
  connect(Directory, &TKestroDirListBox::Change, this, [this] { DirectoryChange(); });
  connect(FilesList, &TKestroFileList::Click, this, &TMainForm::FilesListClick);
  connect(FilesList, &QListWidget::itemDoubleClicked, this, [this] { FilesListDblClick(); });
  // The Delete key trashes the file itself; the stack then follows, as after "Delete".
  connect(FilesList, &TKestroFileList::FileDeleted, this, [this] { RefreshAll(); });
  connect(btnX, &QToolButton::clicked, this, &TMainForm::btnXClick);
  connect(lblAds, &QLabel::linkActivated, this, [this] { mnuHomePageClick(); });
  connect(btnDesktopShCut, &QPushButton::clicked, this, &TMainForm::btnDesktopShCutClick);
  // Bound to clicked, not toggled, so setting the box from code does not run the handler.
  connect(chkAutoStart, &QCheckBox::clicked, this, &TMainForm::chkAutoStartClick);
  connect(chkTrayIcon, &QCheckBox::clicked, this, &TMainForm::chkTrayIconClick);
  connect(spnOpacity, &QSpinBox::valueChanged, this, &TMainForm::spnOpacityChange);
  connect(spnHideHint, &QSpinBox::valueChanged, this, &TMainForm::spnHideHintChange);
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this] { TrayIconClick(); });
  connect(mnuExit, &QAction::triggered, this, &TMainForm::mnuExitClick);
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TMainForm::SaveBeforeExit);

  // One handler serves all three because it rereads every box. Going from 50/10/20 to the defaults
  // 75/18/25 therefore trims three times, first with 75/10/20.
  for (QSpinBox* s : {spnGoodBasesNr, spnWindLength, snpGoodQVTresh})
    connect(s, &QSpinBox::valueChanged, this, &TMainForm::TrimEngChanged);
  connect(btnDefault, &QPushButton::clicked, this, &TMainForm::btnDefaultClick);
  connect(btnAboutQv, &QPushButton::clicked, this, &TMainForm::btnAboutQvClick);
  connect(chkScrollAll, &QCheckBox::clicked, this, &TMainForm::chkScrollAllClick);
  // Also fires for setValue, so ChromaActivate blocks it while fitting the range to a sample: 600
  // bases give a maximum of 610.
  connect(scrlBasPos, &QScrollBar::valueChanged, this, &TMainForm::scrlBasPosScroll);
  // The handler passes the value to the whole Container, so ChromaActivate blocks this signal when
  // it shows one display's position.
  connect(trkBasesAt, &QSlider::valueChanged, this, &TMainForm::trkBasesAtChange);
  connect(btnHideHTrkbar, &QToolButton::toggled, this, &TMainForm::btnHideHTrkbarClick);
  connect(spnCromaHght, &QSpinBox::valueChanged, this, &TMainForm::spnCromaHghtChange);
  connect(actConvert, &QAction::triggered, this, &TMainForm::actConvertExecute);
  connect(actConvertAll, &QAction::triggered, this, &TMainForm::actConvertAllExecute);
  connect(actCopyBas, &QAction::triggered, this, &TMainForm::actCopyBasExecute);
  connect(actCopyProp, &QAction::triggered, this, &TMainForm::actCopyPropExecute);
  connect(actPropSample, &QAction::triggered, this, &TMainForm::actPropSampleExecute);

  connect(btnGo, &QPushButton::clicked, this, &TMainForm::btnGoClick);
  connect(PathEdit, &QLineEdit::returnPressed, this, &TMainForm::btnGoClick);
  connect(btnDesktop, &QPushButton::clicked, this, &TMainForm::btnDesktopClick);
  connect(btnMyDocs, &QPushButton::clicked, this, &TMainForm::btnMyDocsClick);
  connect(btnUpOneFolder, &QToolButton::clicked, this, &TMainForm::btnUpOneFolderClick);
  connect(btnRefresh, &QToolButton::clicked, this, &TMainForm::btnRefreshClick);
  connect(mnuRefresh, &QAction::triggered, this, &TMainForm::btnRefreshClick);
  connect(btnCreateFolder, &QToolButton::clicked, this, &TMainForm::btnCreateFolderClick);
  // A tool button takes no focus from a mouse click by default, and the handler needs that: the
  // focused list decides whether a folder or a file is deleted.
  connect(btnDelete, &QToolButton::clicked, this, &TMainForm::btnDeleteClick);
  connect(actPropFile, &QAction::triggered, this, &TMainForm::actPropFileExecute);
  // An unreadable drive makes the handler set the index back, with signals blocked so that it does
  // not call itself.
  connect(cmbDrive, &QComboBox::currentIndexChanged, this, &TMainForm::CatchError_21);
  connect(cmbFileType, &QComboBox::currentIndexChanged, this, &TMainForm::cmbFileTypeChange);
  // Only mnuShowHidden is read; toggling the others returns before the reload.
  for (QAction* a : {mnuShowHidden, mnuShowSystem, mnuShowReadonly})
    connect(a, &QAction::triggered, this, &TMainForm::ApplyFileSwitches);
  connect(actViewExplorer, &QAction::triggered, this, &TMainForm::actViewExplorerExecute);
  connect(actViewSettings, &QAction::triggered, this, &TMainForm::actViewSettingsExecute);
  connect(actViewWinExpl, &QAction::triggered, this, &TMainForm::actViewWinExplExecute);
  connect(actStartTolvo, &QAction::triggered, this, &TMainForm::actStartTolvoExecute);
  // Fills edtTolvoPath only; TolvoProgram rereads it at each start.
  connect(btnBrowse, &QPushButton::clicked, this, &TMainForm::btnBrowseClick);
  connect(btnDownload, &QPushButton::clicked, this, &TMainForm::btnDownloadClick);
  connect(mnuHomePage, &QAction::triggered, this, &TMainForm::mnuHomePageClick);
  connect(mnuSupport, &QAction::triggered, this, &TMainForm::mnuSupportClick);
  connect(actUpdater, &QAction::triggered, this, &TMainForm::actUpdaterExecute);
}
