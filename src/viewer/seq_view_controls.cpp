#include "viewer/seq_view_controls.h"

#include <QPushButton>

#include "kestro/ini_file.h"
#include "kestro_qt/file_dialogs.h"
#include "kestro_qt/form_ini.h"

QPushButton* NewSeqViewButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  return b;
}

void RestoreSeqViewBounds(QWidget* window) {
  try {
    TKestroIniFile ini(window->objectName().toStdString());
    Read(ini, window);
  } catch (const std::exception&) {
    // No settings file to read from: the window keeps its design bounds.
  }
}

void StoreSeqViewBounds(QWidget* window) {
  try {
    TKestroIniFile ini(window->objectName().toStdString());
    Write(ini, window);
  } catch (const std::exception&) {
    // The settings file cannot be written now; the window closes all the same.
  }
}

std::string AskSeqSaveName(const std::string& current) {
  return AskSaveFileName(current, "FASTA files|*.fasta", "FASTA", "Save sample as...");
}
