// Quorvix, the trace viewer: `Quorvix [folder]` opens on the folder given, else on the
// folder shown last.
#include <QApplication>

#include "kestro/heap_tuning.h"
#include "kestro_qt/seams_qt.h"
#include "viewer/main_form.h"
#include "viewer/quit_signals.h"

int main(int argc, char** argv) {
  KeepHeapForManyFiles();  // before any thread starts: folders are imported on several
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvix");
  InstallQtSeams();
  QuitOnSignals();
  TMainForm form;
  return QApplication::exec();
}
