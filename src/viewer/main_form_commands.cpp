// The commands on samples: trimming, colours, conversion, copying and properties.
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QRadioButton>
#include <QSpinBox>

#include <exception>

#include "kestro/file_batch.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/path_utils.h"
#include "kestro/system_utils.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/qt_values.h"
#include "sanger/fasta_obj.h"
#include "viewer/chroma_display.h"
#include "viewer/chroma_support.h"
#include "viewer/main_form.h"

namespace {
constexpr const char* kConvertedFolder = "Converted files";
constexpr size_t kConvertGroup = 100;

// Where a sample converts to: "Converted files" beside its file, named after it with "_".
std::string ConvertTarget(const TVyreObj& sample, bool scf) {
  return WithTrailingDelimiter(FolderOfPath(sample.FileName(), true)) + kConvertedFolder + "/" +
         sample.ScreenName() + "_" + (scf ? ".scf" : ".FASTA");
}
}  // namespace

void TMainForm::TrimEngChanged() {
  if (spnGoodBasesNr->value() <= 0 || spnWindLength->value() <= 0 || snpGoodQVTresh->value() <= 0) return;
  if (!Container) return;
  if (chkApplyToAll->isChecked()) {
    for (int i = 0; i < Container->NrOfDisplays(); ++i) ApplyTrimSettings(Container->GetChroma(i));
  } else {
    ApplyTrimSettings(ActiveDisplay());
  }
}

void TMainForm::ApplyTrimSettings(TChromaDisplay* display) {
  if (!display || !display->Vyr() || !display->Vyr()->QVExist()) return;
  display->Vyr()->EngTrim1 = TrimSettings();
  display->Vyr()->TrimEnds();
  display->DrawChroma();
}

void TMainForm::btnDefaultClick() {
  spnGoodBasesNr->setValue(75);
  spnWindLength->setValue(18);
  snpGoodQVTresh->setValue(25);
}

void TMainForm::colorChanged(TKestroShape* shape) {
  const QColor chosen = QColorDialog::getColor(ToQColor(shape->BrushColor()), this);
  if (chosen.isValid()) shape->SetBrushColor(FromQColor(chosen));
  RefreshAll();
}

void TMainForm::actConvertExecute() {
  Out2Status("");
  TChromaDisplay* active = ActiveDisplay();
  if (!active) return ShowError("Please select a sample.");
  ConvertVyr(active->Vyr());
  RefreshAll();
}

void TMainForm::actConvertAllExecute() {
  Out2Status("");
  ConvertAllVyrs();
  RefreshAll();
}

void TMainForm::ConvertVyr(TVyreObj* sample) {
  if (!sample) return;
  const bool scf = radSCF->isChecked();
  const bool clean = chkTaieCapete->isChecked();
  const std::string target = ConvertTarget(*sample, scf);
  EnsureFolderWithMsg(FolderOfPath(target, true));
  try {
    if (scf) {
      if (!sample->ExportToSCF(target, clean)) return;
    } else {
      int left = 0;
      sample->ExportAsFASTA(target, clean, left);
    }
  } catch (const std::exception& e) {
    FRamLog->AddError("Cannot convert " + sample->FileName() + ": " + e.what());
    return;
  }
  Out2Status("File converted to " + target);
}

// Every sample of the stack, written through one batch: the files of a folder are made
// durable with a sync per hundred instead of one per file, and each old file is replaced
// only by a complete new one.
void TMainForm::ConvertAllVyrs() {
  if (!Container) return;
  const bool scf = radSCF->isChecked();
  const bool clean = chkTaieCapete->isChecked();
  TFileBatch batch;
  batch.SetGroupSize(kConvertGroup);
  std::vector<std::string> folders;
  std::string last;
  for (int i = 0; i < Container->NrOfDisplays(); ++i) {
    TVyreObj* sample = Container->GetChroma(i)->Vyr();
    if (!sample) continue;
    const std::string target = ConvertTarget(*sample, scf);
    const std::string folder = FolderOfPath(target, true);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
      EnsureFolderWithMsg(folder);
    }
    try {
      std::string err;
      if (scf) {
        if (!sample->ExportToSCF(target, clean, batch)) continue;
      } else if (!batch.Add(target, sample->AsFasta(target, clean)->FastaText(true), &err)) {
        FRamLog->AddError("Cannot convert " + sample->FileName() + ": " + err);
        continue;
      }
      last = target;
    } catch (const std::exception& e) {
      FRamLog->AddError("Cannot convert " + sample->FileName() + ": " + e.what());
    }
  }
  std::vector<std::string> errors;
  const bool ok = batch.Commit(&errors);
  for (const std::string& e : errors) FRamLog->AddError(e);
  if (ok && !last.empty()) Out2Status("File converted to " + last);
}

void TMainForm::actCopyBasExecute() {
  TChromaDisplay* active = ActiveDisplay();
  if (!active || !active->Vyr()) return;
  TVyreObj* s = active->Vyr();
  ClipboardPutText(chkTaieCapete->isChecked() ? s->GoodBases() : s->Bases(), 10);
  Out2Status("Bases have been copied to clipboard.");
  BeepTwoTone();
}

void TMainForm::actCopyPropExecute() {
  TChromaDisplay* active = ActiveDisplay();
  if (!active || !active->Vyr())
    return ShowError("No chromatogram is active. Please select the chromatogram that has to be converted.");
  ClipboardPutText(active->Vyr()->PropertiesWithName(), 10);
  Out2Status("Properties have been copied to clipboard.");
  BeepTwoTone();
}

void TMainForm::actPropSampleExecute() {
  TChromaDisplay* active = ActiveDisplay();
  if (!active || !active->Vyr()) return ShowError("No chromatogram is active!");
  ShowInfo(active->Vyr()->PropertiesWithName());
}
