// The commands on samples: trimming, colours, conversion, copying and properties.
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <set>

#include "kestro/app_name.h"
#include "kestro/ascii_case.h"
#include "kestro/file_batch.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/path_utils.h"
#include "kestro/system_utils.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/qt_values.h"
#include "sanger/fasta_obj.h"
#include "sanger/file_types.h"
#include "viewer/chroma_display.h"
#include "viewer/chroma_support.h"
#include "viewer/main_form.h"

namespace {
constexpr const char* kConvertedFolder = "Converted files";
constexpr size_t kConvertGroup = 100;
constexpr const char* kTooFewGoodBases = "too few good bases for a trimmed SCF file";

// The chromatogram files of a folder (hidden ones too), in the file list's order: by name
// ignoring case.
std::vector<std::string> ChromatogramNames(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> keyed;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (IsChromatogramFile(name) && it->is_regular_file(kind))
      keyed.emplace_back(LowerCaseAscii(name), name);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> names;
  for (auto& k : keyed) names.push_back(std::move(k.second));
  return names;
}

// The converted file's name for a file name: its name without extension and "_"; when that
// is taken, its whole name, then with a number. Gives the usual name when it was taken.
std::string TakeTargetName(const std::string& name, const std::string& ext, std::set<std::string>& taken,
                           std::string& usual) {
  usual = NameWithoutExt(name) + "_" + ext;
  if (taken.insert(LowerCaseAscii(usual)).second) return usual;
  std::string t = name + "_" + ext;
  for (int n = 2; !taken.insert(LowerCaseAscii(t)).second; ++n) t = name + " (" + std::to_string(n) + ")_" + ext;
  return t;
}

// The target names of one folder, for every chromatogram file in it.
struct RFolderTargets {
  std::set<std::string> taken;
  std::map<std::string, std::pair<std::string, std::string>> byName;  // name -> target, usual name if renamed
};

RFolderTargets FolderTargets(const std::string& folder, const std::string& ext) {
  RFolderTargets t;
  for (const std::string& name : ChromatogramNames(folder)) {
    std::string usual;
    const std::string target = TakeTargetName(name, ext, t.taken, usual);
    t.byName[name] = {target, target == usual ? std::string() : usual};
  }
  return t;
}
}  // namespace

// Where each sample of the stack converts to: "Converted files" beside its file, named
// after it with "_". Two files of one name (x.ab1 and x.scf) would share that file: the
// later one in the folder's name order takes its whole file name instead (x.scf_.scf), and
// a number when even that is taken. The names are given over all chromatogram files of the
// folder, loaded or not, so a sample keeps its file whatever the file-type filter shows.
// Names are compared ignoring case, as some file systems do.
std::vector<TMainForm::RConversion> TMainForm::ConversionTargets(bool scf) const {
  std::vector<RConversion> out;
  std::map<std::string, RFolderTargets> folders;
  const std::string ext = scf ? ".scf" : ".FASTA";
  for (int i = 0; Container && i < Container->NrOfDisplays(); ++i) {
    TVyreObj* sample = Container->GetChroma(i)->Vyr();
    if (!sample) continue;
    const std::string source = WithTrailingDelimiter(FolderOfPath(sample->FileName(), true));
    auto f = folders.find(source);
    if (f == folders.end()) f = folders.emplace(source, FolderTargets(source, ext)).first;
    RFolderTargets& t = f->second;
    auto named = t.byName.find(sample->ShortName());
    if (named == t.byName.end()) {  // no longer in its folder: after all the others
      std::string usual;
      const std::string target = TakeTargetName(sample->ShortName(), ext, t.taken, usual);
      const std::string renamed = target == usual ? std::string() : usual;
      named = t.byName.emplace(sample->ShortName(), std::pair{target, renamed}).first;
    }
    const std::string folder = source + kConvertedFolder + "/";
    RConversion c{sample, folder + named->second.first, {}};
    if (!named->second.second.empty())
      c.Note = "Another file of the folder converts to " + named->second.second + ": " + sample->ShortName() +
               " is converted to " + named->second.first + ".";
    out.push_back(std::move(c));
  }
  return out;
}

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
  const RConvertReport report = ConvertVyr(active->Vyr());
  RefreshAll();
  ReportConversion(report);
}

void TMainForm::actConvertAllExecute() {
  Out2Status("");
  const RConvertReport report = ConvertAllVyrs();
  RefreshAll();
  ReportConversion(report);
}

// Said after the folder is reloaded, which clears the log and sets the status text.
void TMainForm::ReportConversion(const RConvertReport& r) {
  if (!FRamLog || r.Tried == 0) return;
  for (const std::string& note : r.Notes) FRamLog->AddWarn(note);
  for (const std::string& failure : r.Failures) FRamLog->AddError(failure);
  const std::string count = std::to_string(r.Converted) + " of " + std::to_string(r.Tried) +
                            (r.Tried == 1 ? " sample" : " samples") + " converted";
  std::string status;
  if (r.Converted == r.Tried && r.Tried == 1) status = "File converted to " + r.LastTarget + " (" + count + ").";
  else if (r.Converted == r.Tried) status = count + " into " + FolderOfPath(r.LastTarget, true) + ".";
  else status = count + "; " + std::to_string(r.Tried - r.Converted) + " failed (see the log).";
  FRamLog->AddInfo(status);
  Out2Status(status);
}

TMainForm::RConvertReport TMainForm::ConvertVyr(TVyreObj* sample) {
  RConvertReport report;
  if (!sample) return report;
  const bool scf = radSCF->isChecked();
  const bool clean = chkTaieCapete->isChecked();
  RConversion target{sample, {}, {}};
  for (const RConversion& c : ConversionTargets(scf))
    if (c.Sample == sample) target = c;
  if (target.Target.empty()) return report;  // not a sample of the stack
  if (!target.Note.empty()) report.Notes.push_back(target.Note);
  report.Tried = 1;
  EnsureFolderWithMsg(FolderOfPath(target.Target, true));
  std::string why;
  try {
    int left = 0;
    if (!scf) sample->ExportAsFASTA(target.Target, clean, left);
    else if (!sample->ExportToSCF(target.Target, clean)) why = kTooFewGoodBases;
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    report.Failures.push_back("Cannot convert " + sample->FileName() + ": " + why);
    return report;
  }
  report.Converted = 1;
  report.LastTarget = target.Target;
  return report;
}

// Every sample of the stack, written through one batch: the files of a folder are made
// durable with a sync per hundred instead of one per file, and each old file is replaced
// only by a complete new one.
TMainForm::RConvertReport TMainForm::ConvertAllVyrs() {
  RConvertReport report;
  const bool scf = radSCF->isChecked();
  const bool clean = chkTaieCapete->isChecked();
  TFileBatch batch;
  batch.SetGroupSize(kConvertGroup);
  std::vector<std::string> folders;
  std::vector<const RConversion*> added;
  const std::vector<RConversion> targets = ConversionTargets(scf);
  for (const RConversion& c : targets) {
    if (!c.Note.empty()) report.Notes.push_back(c.Note);
    ++report.Tried;
    const std::string folder = FolderOfPath(c.Target, true);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
      EnsureFolderWithMsg(folder);
    }
    std::string why;
    try {
      if (!scf) batch.Add(c.Target, c.Sample->AsFasta(c.Target, clean)->FastaText(true), &why);
      else if (!c.Sample->ExportToSCF(c.Target, clean, batch)) why = kTooFewGoodBases;
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (why.empty()) added.push_back(&c);
    else report.Failures.push_back("Cannot convert " + c.Sample->FileName() + ": " + why);
  }
  std::vector<std::string> errors;
  batch.Commit(&errors);
  // Each failed rename names its target; the sample that wrote it did not convert.
  for (const RConversion* c : added) {
    const auto named = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find("\"" + c->Target + "\"") != std::string::npos;
    });
    if (named == errors.end()) {
      ++report.Converted;
      report.LastTarget = c->Target;
      continue;
    }
    report.Failures.push_back("Cannot convert " + c->Sample->FileName() + ": " + *named);
    errors.erase(named);
  }
  for (const std::string& e : errors) report.Failures.push_back(e);
  return report;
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
