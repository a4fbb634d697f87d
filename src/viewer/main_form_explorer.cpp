// The explorer pane that picks the folder, the view switches, and what the window starts
// outside itself: the file manager, the assembler program and the help pages.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTabWidget>

#include <filesystem>

#include "kestro/app_name.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/path_utils.h"
#include "kestro/seams.h"
#include "kestro/shell_files.h"
#include "kestro/shell_utils.h"
#include "kestro/special_folders.h"
#include "kestro_qt/dir_list.h"
#include "kestro_qt/file_dialogs.h"
#include "kestro_qt/file_list.h"
#include "kestro_qt/properties_dialog.h"
#include "viewer/main_form.h"

const char* const kFileTypeFilter =
    "Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!|SCF chromatograms|*.SCF|ABI "
    "chromatograms|*.ABI;*.Ab;*.Ab1;*.ab!|All supported files|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!;*.fa*;*.fa;"
    "*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;*.GbWithParts|All files|*.*";

namespace {
constexpr const char* kHomePage = "/download/quorvix/index.html";
constexpr const char* kContactPage = "/contact/index.html";
constexpr const char* kChromaHelpPage = "/help/samples/what%20is%20a%20chromatogram.html";
constexpr const char* kDownloadPage = "/download/download.html";
constexpr const char* kTolvoName = "DNA Tolvo Assembler";
}  // namespace

std::string TMainForm::CurrentFolder() const { return Directory->Directory().toStdString(); }

bool TMainForm::NavigateTo(const std::string& folder) {
  if (!FolderIsPresent(folder)) return false;
  Directory->SetDirectory(QString::fromStdString(folder));
  return true;
}

void TMainForm::RefreshAll() {
  FilesList->ReadFileNames();
  Directory->BuildList();
  if (FDirectoryHooked) DirectoryChange();
}

void TMainForm::btnGoClick() {
  const std::string folder = WithTrailingDelimiter(TrimBlanks(PathEdit->text().toStdString()));
  if (FolderIsPresent(folder)) NavigateTo(folder);
}

void TMainForm::btnDesktopClick() { NavigateTo(SpecialFolderPath(kFolderDesktop, false)); }

void TMainForm::btnMyDocsClick() {
  if (!NavigateTo(SpecialFolderPath(kFolderPersonal, false))) NavigateTo(HomeFolder());
}

void TMainForm::btnUpOneFolderClick() {
  QDir here(Directory->Directory());
  if (here.cdUp()) NavigateTo(here.absolutePath().toStdString());
}

void TMainForm::btnCreateFolderClick() {
  std::error_code ec;
  if (CurrentFolder().empty() ||
      !std::filesystem::create_directory(NextFreeFolderName(CurrentFolder(), "New Folder"), ec)) {
    ShowError("Unable to create folder!");
    return;
  }
  RefreshAll();
}

void TMainForm::btnDeleteClick() {
  std::string target;
  if (Directory->hasFocus()) {
    target = CurrentFolder();
    btnUpOneFolderClick();
  } else if (FilesList->hasFocus()) {
    target = FilesList->FileName().toStdString();
  } else {
    Out2Status("Please select the file or folder you want to delete.");
    return;
  }
  if (target.empty()) return;
  if (ShellFileOperation(target, "", kFoDelete, kFofAllowUndo)) RefreshAll();
}

void TMainForm::actPropFileExecute() {
  if (Directory->hasFocus()) OpenPropertiesDialog(CurrentFolder());
  else if (!FilesList->FileName().isEmpty()) OpenPropertiesDialog(FilesList->FileName().toStdString());
}

void TMainForm::CatchError_21() {
  const QSignalBlocker quiet(cmbDrive);
  const QString previous = Directory->Directory();
  const QString drive = cmbDrive->currentText();
  if (!QDir(drive).isReadable()) {
    ShowError("Error: Could not access drive " + previous.toStdString());
    // Back to the drive of the folder shown, so the unreadable one is not kept (and stored).
    const int back = cmbDrive->findText(QStorageInfo(previous).rootPath());
    if (back >= 0) cmbDrive->setCurrentIndex(back);
    return;
  }
  Directory->SetDirectory(drive);
}

// One entry per description and masks pair; "*.*" stands for every file.
void TMainForm::SetFileTypeFilter() {
  const QSignalBlocker quiet(cmbFileType);
  cmbFileType->clear();
  const QStringList parts = QString(kFileTypeFilter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString mask = parts[i + 1] == "*.*" ? QString("*") : parts[i + 1];
    cmbFileType->addItem(parts[i], mask);
  }
  cmbFileType->setCurrentIndex(0);
  FilesList->SetMask(cmbFileType->currentData().toString());
}

void TMainForm::cmbFileTypeChange() {
  FilesList->SetMask(cmbFileType->currentData().toString());
  LoadAllFiles(CurrentFolder());
}

// Linux has no system or read-only attribute that hides a file: only hidden folders follow
// their switch; the other two are kept so the menu behaves as users know it.
// Hidden files are listed, and so loaded into the stack, while their switch is on.
void TMainForm::ApplyFileSwitches() {
  Directory->SetShowHidden(mnuShowHidden->isChecked());
  if (FilesList->ShowHidden() == mnuShowHidden->isChecked()) return;
  FilesList->SetShowHidden(mnuShowHidden->isChecked());
  LoadAllFiles(CurrentFolder());  // nothing while the window starts
}

void TMainForm::actViewExplorerExecute() {
  pnlExplorer->setVisible(actViewExplorer->isChecked());
}

void TMainForm::actViewSettingsExecute() {
  pnlSettings->setVisible(actViewSettings->isChecked() && HasDisplays());
}

void TMainForm::actViewWinExplExecute() { ShowFolderInExplorer(CurrentFolder()); }

// The path of the settings (or the same name on PATH), else the program beside ours or
// on PATH.
std::string TMainForm::TolvoProgram() const {
  const std::string path = TrimBlanks(edtTolvoPath->text().toStdString());
  const std::string set = path.empty() ? std::string() : FindProgram(path);
  return set.empty() ? FindProgram(ProgramFolder() + kTolvoName) : set;
}

void TMainForm::actStartTolvoExecute() {
  const std::string program = TolvoProgram();
  if (!program.empty()) {
    // The folder is one argument of its own: no shell ever reads it.
    if (!seams::Shell().StartProgram(program, {CurrentFolder()})) {
      if (FRamLog) FRamLog->AddError("Cannot start " + program);
      ShowError("DNA Tolvo could not be started:CRLF" + program);
    }
    return;
  }
  if (seams::Notifier().Ask(AppName, "Cannot find DNA Tolvo. Do you want to locate it now?"))
    PageCtrl->setCurrentWidget(tabSettings);
}

void TMainForm::btnBrowseClick() {
  const std::string chosen =
      AskOpenFileName(edtTolvoPath->text().isEmpty() ? "DNA Tolvo v2" : edtTolvoPath->text().toStdString(),
                      "DNA Tolvo|*", "", "Path to DNA Tolvo application");
  if (!chosen.empty() && FileExists(chosen)) edtTolvoPath->setText(QString::fromStdString(chosen));
}

void TMainForm::OpenHelpPage(const std::string& path) { ShellOpenFile(WebPage(path)); }
void TMainForm::mnuHomePageClick() { OpenHelpPage(kHomePage); }
void TMainForm::mnuSupportClick() { OpenHelpPage(kContactPage); }
void TMainForm::btnDownloadClick() { OpenHelpPage(kDownloadPage); }
void TMainForm::btnAboutQvClick() { OpenHelpPage(kChromaHelpPage); }
