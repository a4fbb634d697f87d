/*
 * Sets up, runs and reads Qt's file and folder dialogs with std::string in and out. The open and
 * save prompts choose mode and start folder first, then share Prepare for filters, extension and
 * preselected name. They return the first selected path, while AskFolder hands its choice back
 * through the path argument.
 */
#include "kestro_qt/file_dialogs.h"

#include <QDir>

#include "kestro/path_utils.h"
#include "kestro/special_folders.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string StartFolder(const std::string& fileName) {
  return fileName.empty() ? std::string() : FolderOfPath(fileName, true);
}

void Prepare(QFileDialog& d, const std::string& fileName, const std::string& filter,
             const std::string& defaultExt, const std::string& title) {
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setWindowTitle(Q(title));
  const QStringList filters = QtNameFilters(filter);
  if (!filters.isEmpty()) d.setNameFilters(filters);
  std::string ext = defaultExt;
  // ".txt" and "txt" both give the suffix "txt".
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  d.setDefaultSuffix(Q(ext));
  if (!fileName.empty()) d.selectFile(Q(fileName));
}
}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList out;
  // Parts are read in pairs, and a last name without patterns is dropped.
  // "Text|*.txt;*.csv|All|*.*" gives "Text (*.txt *.csv)" and "All (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      // Taken literally, "*.*" would leave out names without a dot.
      if (p == "*.*") p = "*";
    }
    out << parts[i].trimmed() + " (" + patterns.join(' ') + ")";
  }
  return out;
}

bool AskFolder(std::string& path, const std::string& title, int options) {
  QFileDialog d(nullptr, Q(title), Q(path));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::Directory);
  // Without fdoPickFolders files are shown as well, but the Directory mode still has a folder
  // chosen.
  d.setOption(QFileDialog::ShowDirsOnly, options & fdoPickFolders);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  const QString chosen = d.selectedFiles().first();
  // A folder that does not exist counts as a cancel here, and path keeps its old value.
  if ((options & fdoPathMustExist) && !QDir(chosen).exists()) return false;
  path = WithTrailingDelimiter(chosen.toStdString());
  return true;
}

std::unique_ptr<QFileDialog> BuildSaveDialog(const std::string& fileName, const std::string& filter,
                                             const std::string& defaultExt, const std::string& title) {
  auto d = std::make_unique<QFileDialog>();
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setFileMode(QFileDialog::AnyFile);
  // The folder is set before Prepare, which selects the file name.
  d->setDirectory(Q(fileName.empty() ? UserAppDataFolder() : StartFolder(fileName)));
  Prepare(*d, fileName, filter, defaultExt, title);
  return d;
}

std::string AskSaveFileName(const std::string& fileName, const std::string& filter,
                            const std::string& defaultExt, const std::string& title) {
  auto d = BuildSaveDialog(fileName, filter, defaultExt, title);
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return {};
  return d->selectedFiles().first().toStdString();
}

std::string AskOpenFileName(const std::string& fileName, const std::string& filter,
                            const std::string& defaultExt, const std::string& title) {
  QFileDialog d;
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDirectory(Q(StartFolder(fileName)));
  Prepare(d, fileName, filter, defaultExt, title);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first().toStdString();
}
