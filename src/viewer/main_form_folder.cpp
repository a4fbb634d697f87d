// Loading every chromatogram of the current folder into the trace stack, and choosing the
// active sample. The files are imported on worker threads; the window takes the results
// in file order, so the stack and the log come out as a one-by-one load would make them,
// while the window keeps repainting and answering.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "kestro/assertion.h"
#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"
#include "kestro_qt/dir_list.h"
#include "kestro_qt/enable_group.h"
#include "kestro_qt/file_list.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/rich_log.h"
#include "sanger/file_types.h"
#include "viewer/chroma_display.h"
#include "viewer/chroma_support.h"
#include "viewer/folder_import.h"
#include "viewer/main_form.h"
#include "viewer/open_sequence_file.h"

namespace {
constexpr const char* kNoChroma =
    "This sample has no chromatogram associated or is corrupt. Double click it to open it in your "
    "default viewer.";
constexpr const char* kNoQVs =
    "Quality values are missing for this sample! Appling the 'trimming engine' has no effect.";

// Restores the normal cursor, the caption and the scroll range however the load ends.
struct RLoadEnd {
  TMainForm* form;
  ~RLoadEnd() {
    QApplication::restoreOverrideCursor();
    if (form->Saved()) return;
    form->SetCaption("");
    form->chkScrollAllClick();
  }
};
}  // namespace

void TMainForm::DirectoryChange() {
  if (!FDirectoryHooked) return;
  Log->Clear();
  LoadAllFiles(CurrentFolder());
  PathEdit->setText(QString::fromStdString(CurrentFolder()));
}

REngTrim TMainForm::TrimSettings() const {
  return REngTrim{spnGoodBasesNr->value(), spnWindLength->value(), snpGoodQVTresh->value()};
}

std::vector<std::string> TMainForm::ChromaFiles() const {
  std::vector<std::string> files;
  const std::string folder = WithTrailingDelimiter(CurrentFolder());
  for (int i = 0; i < FilesList->count(); ++i) {
    const std::string name = folder + FilesList->item(i)->text().toStdString();
    if (IsAbiFile(name) || IsScfFile(name)) files.push_back(name);
  }
  return files;
}

void TMainForm::LoadAllFiles(const std::string& FromFolder) {
  if (FInitializing || FSaved) return;
  if (FLoading) {  // a folder chosen while another loads: that load stops, this one follows
    FReloadPending = FromFolder;
    FCancelLoad = true;
    return;
  }
  FLoading = true;
  std::string folder = FromFolder;
  for (;;) {
    FCancelLoad = false;
    FReloadPending.clear();
    LoadFolder(folder);
    if (FSaved || FReloadPending.empty()) break;
    folder = FReloadPending;
  }
  FLoading = false;
}

void TMainForm::LoadFolder(const std::string& FromFolder) {
  SetCaption("Loading folder...");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RLoadEnd end{this};
  QCoreApplication::processEvents();
  if (FCancelLoad) return;
  FLastFolder = FromFolder;
  FreeDisplays();
  FBrokenFiles.clear();
  scrlBasPos->setValue(10);

  const std::vector<std::string> files = ChromaFiles();
  TFolderImport import(files, TrimSettings(), ImportThreads > 0 ? ImportThreads : TFolderImport::DefaultThreads(files.size()));
  int loaded = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    while (!import.WaitFor(i, 15)) {
      QCoreApplication::processEvents();
      if (FCancelLoad) return;
    }
    TFolderImport::RResult r = import.Take(i);
    if (ShowImported(std::move(r), files[i])) ++loaded;
    if (loaded % 10 == 0) QCoreApplication::processEvents();
    if (FCancelLoad) return;
  }
  FilesList->SelectItemClick(0);
  pnlSettings->setVisible(HasDisplays() && actViewSettings->isChecked());
}

bool TMainForm::LoadChroma(const std::string& FileName) {
  if (FInitializing) return true;
  return ShowImported(TFolderImport::ImportFile(FileName, TrimSettings()), FileName);
}

// The sample of one file into the stack; false when the file gave none to show.
bool TMainForm::ShowImported(TFolderImport::RResult r, const std::string& FileName) {
  KAssert(FRamLog != nullptr, "TMainForm.Log is NIL");
  FRamLog->AddInfo("Loading " + FileNameOfStoredPath(FileName));
  r.Log->Relay.Relay(*FRamLog);
  FSampleLogs.push_back(std::move(r.Log));  // outlives the sample, which reports to it
  if (!r.Imported || !r.Sample) {
    FBrokenFiles.push_back(FileName);
    FRamLog->AddError("Cannot show " + FileName + ": the file could not be imported.");
    return false;
  }
  if (!r.Sample->HasChroma()) {
    FBrokenFiles.push_back(FileName);
    FRamLog->AddWarn("Cannot show " + FileName + ": the file holds no trace.");
    return false;
  }
  TVyreObj* sample = r.Sample.get();
  // The trimming settings may have changed while the file was imported: the sample takes
  // the settings the window shows now, as the displays loaded before it did.
  const REngTrim now = TrimSettings();
  const REngTrim& was = sample->EngTrim1;
  if (sample->QVExist() && (was.GoodBasesNr != now.GoodBasesNr || was.WindLength != now.WindLength ||
                            was.GoodQVTresh != now.GoodQVTresh)) {
    sample->EngTrim1 = now;
    sample->TrimEnds();
  }
  TChromaDisplay* display = Container->CreateNewViewer(sample, true);
  if (display->Vyr() == sample) r.Sample.release();  // the display owns it now
  else r.Sample.reset();  // refused as too short: the display stays, empty
  display->OnChromaMseDwn = [this](TChromaDisplay* d) { OnChromaMouseDown(d); };
  display->OnActivate = [this](TChromaDisplay* d) { ChromaActivate(d); };
  ConfigureDisplay(display);
  Container->show();
  return true;
}

void TMainForm::ConfigureDisplay(TChromaDisplay* d) {
  d->SetTraceColorA(clrA->BrushColor());
  d->SetTraceColorC(clrC->BrushColor());
  d->SetTraceColorG(clrG->BrushColor());
  d->SetTraceColorT(clrT->BrushColor());
  d->SetTraceColorN(clrN->BrushColor());
  d->SetInfoLinePos(trkBasesAt->value());
  d->SetShowQvBars(chkShowQV->isChecked());
  d->SetShowAsDots(chkShowAsDots->isChecked());
  d->SetColorPasiveBkg(clrPasiveBkg->BrushColor());
  d->SetColorActiveBkg(clrActiveBkg->BrushColor());
  d->SetColorBadEnds(clrBadEnds->BrushColor());
  d->SetPopupMenu(popChroma);
  d->SetCursPos(scrlBasPos->value());
}

bool TMainForm::HasDisplays() const { return Container && Container->NrOfDisplays() > 0; }

TChromaDisplay* TMainForm::ActiveDisplay() const { return Container ? Container->GetActiveChroma() : nullptr; }

void TMainForm::FreeDisplays() {
  if (Container) Container->Clear();
  FSampleLogs.clear();
}

void TMainForm::FilesListClick() {
  const std::string name = FilesList->FileName().toStdString();
  if (name.empty() || !FileExistsWithMsg(name)) return ActivateChroma(nullptr);
  if (!IsAbiFile(name) && !IsScfFile(name)) return;
  if (!Container->SetActiveChromaByName(name)) ActivateChroma(nullptr);
}

void TMainForm::FilesListDblClick() {
  const std::string name = FilesList->FileName().toStdString();
  if (!name.empty() && IsPlainSequenceFile(name)) OpenSequenceFile(name);
  else actPropSampleExecute();
}

void TMainForm::OnChromaMouseDown(TChromaDisplay* display) {
  ActivateChroma(display);
  FDirectoryHooked = false;
  if (display && display->Vyr()) {
    const std::string file = WithTrailingDelimiter(CurrentFolder()) + display->Vyr()->ShortName();
    if (FileExistsWithMsg(file)) FilesList->SelectItem(QString::fromStdString(display->Vyr()->ShortName()));
    else RefreshAll();
  }
  FDirectoryHooked = true;
  Container->DisableAllHints();
  Container->setToolTip(QString());
}

void TMainForm::ActivateChroma(TChromaDisplay* display) {
  if (display) return Container->SetActiveChroma(display);
  Container->DeactivateAll();
  EnableChromaControls(false, false);
  Out2Status(kNoChroma);
}

void TMainForm::EnableChromaControls(bool hasQVs, bool hasChroma) {
  EnableGroup(grpTrimEng, hasQVs);
  for (QWidget* w : grpTrimEng->findChildren<QWidget*>()) w->setEnabled(hasQVs);
  for (QGroupBox* g : {grpChroma, grpSave}) {
    g->setEnabled(hasChroma);
    for (QWidget* w : g->findChildren<QWidget*>()) w->setEnabled(hasChroma);
  }
  actConvert->setEnabled(hasChroma);
  actConvertAll->setEnabled(hasChroma);
  btnHideHTrkbar->setVisible(hasChroma);
}

// A display refused as too short has no sample: it shows as a file without a trace.
void TMainForm::ChromaActivate(TChromaDisplay* display) {
  TVyreObj* sample = display ? display->Vyr() : nullptr;
  if (!sample) {
    EnableChromaControls(false, false);
    Out2Status(kNoChroma);
    return;
  }
  if (!chkScrollAll->isChecked()) {
    // A lower maximum clamps the bar: quiet, so the clamp does not move this cursor.
    const QSignalBlocker quiet(scrlBasPos);
    scrlBasPos->setMaximum(sample->NoOfBases() + 10);
    scrlBasPos->setValue(display->CursPos());
  }
  {
    const QSignalBlocker quiet(trkBasesAt);
    trkBasesAt->setValue(display->InfoLinePos());
  }
  const bool hasQVs = sample->QVExist();
  Out2Status(hasQVs ? sample->ShortName() : kNoQVs);
  EnableChromaControls(hasQVs, sample->HasChroma());
  SetCaption(sample->ShortName());
}

void TMainForm::chkScrollAllClick() {
  if (chkScrollAll->isChecked() && Container) scrlBasPos->setMaximum(Container->LongestChromatogram() + 10);
}

void TMainForm::scrlBasPosScroll() {
  if (!HasDisplays()) return;
  const int pos = scrlBasPos->value();
  if (chkScrollAll->isChecked()) {
    for (int i = 0; i < Container->NrOfDisplays(); ++i) Container->GetChroma(i)->SetCursPos(pos);
    return;
  }
  if (!ActiveDisplay()) Container->SetActiveChromaByNo(0);  // which puts the bar on its cursor
  if (TChromaDisplay* d = ActiveDisplay()) {
    d->SetCursPos(pos);
    const QSignalBlocker quiet(scrlBasPos);
    scrlBasPos->setValue(pos);
  }
}

void TMainForm::trkBasesAtChange() {
  if (Container) Container->SetInfoLinePos(trkBasesAt->value());
  Out2Status("Bases at " + std::to_string(trkBasesAt->value()) + " %");
}

void TMainForm::btnHideHTrkbarClick() {
  if (Container) Container->SetShowToolBox(!btnHideHTrkbar->isChecked());
}

void TMainForm::spnCromaHghtChange() {
  if (!Container) return;
  Container->SetDefViewerHeight(spnCromaHght->value());
  Container->ResizeAllChromas(spnCromaHght->value());
}
