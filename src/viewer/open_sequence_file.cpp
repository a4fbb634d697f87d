#include "viewer/open_sequence_file.h"

#include <QApplication>

#include "kestro/folder_utils.h"
#include "kestro/ini_file.h"
#include "kestro/message_boxes.h"
#include "kestro/seams.h"
#include "kestro/shell_utils.h"
#include "sanger/dna_utils.h"
#include "sanger/file_types.h"
#include "viewer/seq_view_multi.h"
#include "viewer/seq_view_single.h"

std::string DefaultAnalyzerProgram() { return AnalyzerFolder() + "Fennorak Sequence Analyzer"; }

std::string AnalyzerProgram() {
  const std::string def = DefaultAnalyzerProgram();
  try {
    TKestroIniFile ini(kAnalyzerSection);
    if (!ini.ValueExists(kAnalyzerKey)) ini.WriteString(kAnalyzerKey, def);
    return ini.ReadString(kAnalyzerKey, def);
  } catch (const std::exception&) {
    return def;  // no settings file to read: the program's own folder
  }
}

namespace {
template <class TWindow>
TWindow* NewWindow() {
  auto* w = new TWindow;
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}
}  // namespace

bool SequenceWindowsMayClose() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* s = qobject_cast<TfrmSeqViewS*>(w); s && !s->MayDiscard()) return false;
    if (auto* m = qobject_cast<TfrmSeqViewM*>(w); m && !m->MayDiscard()) return false;
  }
  return true;
}

// The analysis program is started with the file as its one argument, never through a
// shell, so no file name can change what runs. Not found where the settings put it, it
// may still be on PATH; found but not startable, the user is told.
QWidget* OpenSequenceFile(const std::string& FileName) {
  if (IsMultiFasta(FileName)) {
    const std::string configured = AnalyzerProgram();
    const std::string program = FindProgram(configured);
    if (program.empty()) FileExistsWithMsg(configured);
    else if (!seams::Shell().StartProgram(program, {FileName}))
      ShowError("The sequence analysis program could not be started:CRLF" + program);
    return nullptr;
  }
  if (IsMultiGenBank(FileName)) {
    auto* w = NewWindow<TfrmSeqViewM>();
    w->LoadFile(FileName);
    return w;
  }
  auto* w = NewWindow<TfrmSeqViewS>();
  w->LoadFile(FileName);
  return w;
}
