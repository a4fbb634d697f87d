/*
 * Shows the way from the root to the current folder as rows, followed by its sub-folders.
 * Activating a row looks up its path and passes it to SetDirectory, which rebuilds the rows,
 * informs the linked file list and then emits Change. paths_ runs parallel to the rows, so the two
 * must be cleared and filled together.
 */
#include "kestro_qt/dir_list.h"

#include <QCollator>
#include <QDir>
#include <QStyle>

#include <algorithm>

#include "kestro_qt/file_list.h"

TKestroDirListBox::TKestroDirListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* it) { SetDirectory(ItemPath(row(it))); });
}

void TKestroDirListBox::SetDirectory(const QString& folder) {
  // Cleaning makes "/a/../b/" into "/b", so the same folder is recognised below and causes no
  // rebuild or signal. Empty stays empty, since QDir would take it as the working directory.
  QString clean = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
  if (clean == directory_) return;
  directory_ = clean;
  BuildList();
  if (fileList_) fileList_->SetDirectory(directory_);
  emit Change(directory_);
}

QString TKestroDirListBox::DirectoryTrail() const {
  if (directory_.isEmpty() || directory_.endsWith('/')) return directory_;
  return directory_ + '/';
}

void TKestroDirListBox::SetShowHidden(bool on) {
  if (on == showHidden_) return;
  showHidden_ = on;
  BuildList();
}

void TKestroDirListBox::SetShowSystem(bool on) {
  if (on == showSystem_) return;
  showSystem_ = on;
  BuildList();
}

void TKestroDirListBox::SetFileList(TKestroFileList* list) {
  fileList_ = list;
  // A list linked after the folder was set catches up here.
  if (fileList_ && !directory_.isEmpty()) fileList_->SetDirectory(directory_);
}

QString TKestroDirListBox::ItemPath(int row) const {
  return row >= 0 && row < paths_.size() ? paths_[row] : QString();
}

// Folders and links to folders only: QDir::System would bring FIFOs, sockets, devices and
// broken links in; a folder has no system mark here, whatever ShowSystem says.
QStringList TKestroDirListBox::SubFolders() const {
  QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot;
  if (showHidden_) filter |= QDir::Hidden;
  QStringList names = QDir(directory_).entryList(filter, QDir::NoSort);
  names.removeAll("System Volume Information");
  QCollator order;
  order.setCaseSensitivity(Qt::CaseSensitive);
  std::sort(names.begin(), names.end(), order);
  return names;
}

void TKestroDirListBox::BuildList() {
  setUpdatesEnabled(false);
  clear();
  paths_.clear();
  currentRow_ = -1;
  if (!directory_.isEmpty()) {
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QStringList parts = directory_.split('/', Qt::SkipEmptyParts);
    QString path = "/";
    addItem(new QListWidgetItem(open, "/"));
    paths_ << path;
    for (const QString& part : parts) {
      path = QDir(path).filePath(part);
      addItem(new QListWidgetItem(open, part));
      paths_ << path;
    }
    // For "/a/b" the rows are "/", "a" and "b": currentRow_ is 2 and the sub-folders start at row
    // 3.
    currentRow_ = count() - 1;
    for (const QString& sub : SubFolders()) {
      addItem(new QListWidgetItem(closed, sub));
      paths_ << QDir(directory_).filePath(sub);
    }
  }
  setUpdatesEnabled(true);
  if (currentRow_ >= 0) setCurrentRow(currentRow_);
}
