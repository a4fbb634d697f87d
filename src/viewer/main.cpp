// Quorvix, the trace viewer: `Quorvix [folder]` opens on the folder given, else on the
// folder shown last.
#include <QApplication>

#include "kestro/heap_tuning.h"
#include "kestro/version_info.h"
#include "kestro_qt/seams_qt.h"
#include "viewer/main_form.h"

int main(int argc, char** argv) {
  KeepHeapForManyFiles();  // before any thread starts: folders are imported on several
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvix");
  QApplication::setApplicationDisplayName("DNA Quorvix");
  QApplication::setApplicationVersion(QString::fromStdString(ExeVersion()));
  InstallQtSeams();
  TMainForm form;
  return QApplication::exec();
}
