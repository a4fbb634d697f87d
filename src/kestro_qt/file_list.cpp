/*
 * Lists the files of one folder that match a mask and reports moves, clicks and deletions by
 * signals. A new folder, mask or hidden setting goes through ReadFileNames, which refills the rows
 * and tries to keep the current name. programmatic_ mutes the row signal while code changes the
 * rows, so SelectItem emits Change itself. lastReported_ is the row ReportChange last announced,
 * which lets a click find out whether the move to its row is still unreported.
 */
#include "kestro_qt/file_list.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "kestro/assertion.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/shell_files.h"

namespace {
// A name shown as a tool tip must not be read as markup.
QString PlainToolTip(const QString& text) {
  return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}
}  // namespace

TKestroFileList::TKestroFileList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setMouseTracking(true);
  hint_ = "Press the \"Delete\" key to delete the selected file from disk.";
  setToolTip(PlainToolTip(hint_));
  connect(this, &QListWidget::currentRowChanged, this, [this](int) {
    if (!programmatic_) ReportChange();
  });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { ClickHandling(); });
}

void TKestroFileList::SetDirectory(const QString& folder) {
  directory_ = folder;
  ReadFileNames();
}

void TKestroFileList::SetMask(const QString& mask) {
  // An empty mask means all files; several patterns are separated by ";".
  mask_ = mask.isEmpty() ? "*" : mask;
  ReadFileNames();
}

void TKestroFileList::SetShowHidden(bool on) {
  if (on == showHidden_) return;
  showHidden_ = on;
  ReadFileNames();
}

QString TKestroFileList::FileName() const {
  const QListWidgetItem* it = currentItem();
  if (!it || directory_.isEmpty()) return {};
  return QDir(directory_).filePath(it->text());
}

void TKestroFileList::SetCurrent(int row) {
  programmatic_ = true;
  // Replaces the whole selection with this row; -1 leaves no current row.
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  programmatic_ = false;
}

void TKestroFileList::SelectItem(int itemPos) {
  KAssert(itemPos >= 0 && itemPos < count(),
          "cvFileListBox.SelectItem - Index: " + std::to_string(itemPos));
  // Tested again, so that a bad index is ignored should KAssert return.
  if (itemPos < 0 || itemPos >= count()) return;
  SetCurrent(itemPos);
  emit Change();
}

// x.ab1 and X.AB1 are two files where names keep their case: the exact name first, the
// name ignoring case only when no item has the exact one.
void TKestroFileList::SelectItem(const QString& itemName) {
  if (count() == 0) return;
  // The name is already current, so no Change is emitted.
  if (currentItem() && currentItem()->text() == itemName) return;
  int folded = -1;
  for (int i = 0; i < count(); ++i) {
    if (item(i)->text() == itemName) return SelectItem(i);
    if (folded < 0 && item(i)->text().compare(itemName, Qt::CaseInsensitive) == 0) folded = i;
  }
  if (folded >= 0) SelectItem(folded);
}

void TKestroFileList::SelectFirstItem() {
  if (count() > 0) SelectItem(0);
}

void TKestroFileList::SelectItemClick(int itemPos) {
  if (count() == 0) return;
  SelectItem(itemPos);
  ClickHandling();
}

void TKestroFileList::SimulateClickCurItem() {
  if (currentRow() >= 0) ClickHandling();
}

void TKestroFileList::SimulateClickCurItemForce() {
  if (count() == 0) return;
  // With nothing selected the first row is taken, so the click has a row to refer to.
  if (selectedItems().isEmpty()) SelectItem(0);
  ClickHandling();
}

QString TKestroFileList::SelectedItem() const {
  const QListWidgetItem* it = currentItem();
  return it ? it->text() : QString();
}

int TKestroFileList::SelectionCount() const { return int(selectedItems().size()); }

void TKestroFileList::DeselectAll() { clearSelection(); }

void TKestroFileList::InvertSelection() {
  for (int i = 0; i < count(); ++i) item(i)->setSelected(!item(i)->isSelected());
}

bool TKestroFileList::MoveSelectionUp() {
  const int cur = currentRow();
  if (cur <= 0) return false;
  // SelectItem emits Change first; ChangeEx follows with the new and the old row.
  SelectItem(cur - 1);
  emit ChangeEx(cur - 1, cur);
  return true;
}

bool TKestroFileList::MoveSelectionDwn() {
  const int cur = currentRow();
  // Without a current row cur is -1: a filled list moves to row 0, and an empty one returns false.
  if (cur + 1 >= count()) return false;
  SelectItem(cur + 1);
  emit ChangeEx(cur + 1, cur);
  return true;
}

void TKestroFileList::ReportChange() {
  const int cur = currentRow();
  if (count() > 0 && cur != lastReported_) emit ChangeEx(cur, lastReported_);
  lastReported_ = cur;
  emit Change();
}

void TKestroFileList::ClickHandling() {
  // SelectItem does not touch lastReported_, so the first click after a selection by code can
  // still emit ChangeEx and Change before Click.
  if (currentRow() != lastReported_) ReportChange();
  emit Click();
}

void TKestroFileList::ReadFileNames() {
  // Taken before clear, which deletes the item holding the name.
  const QString keep = SelectedItem();
  programmatic_ = true;
  clear();
  if (!directory_.isEmpty()) {
    QDir dir(directory_);
    const QStringList names =
        dir.entryList(mask_.split(';', Qt::SkipEmptyParts), showHidden_ ? QDir::Files | QDir::Hidden : QDir::Files,
                      QDir::Name | QDir::IgnoreCase);
    addItems(names);
  }
  programmatic_ = false;
  lastReported_ = -1;
  // If the name still has a match it is selected again and Change is emitted; otherwise no signal
  // comes from here.
  if (!keep.isEmpty()) SelectItem(keep);
}

void TKestroFileList::DeleteCurrentFile() {
  const QString path = FileName();
  if (!FileExistsWithMsg(path.toStdString())) return;
  // Comes before ShellDelete, so a handler must not take it for a completed deletion.
  emit BeforeDelete(this, path);
  // Always to the trash: the confirmation is ours, and a failure deletes nothing.
  if (ShellDelete(path.toStdString(), true, DelShowConfirm, false)) {
    // Read again before FileDeleted, so its handlers find the list already up to date.
    ReadFileNames();
    emit FileDeleted(this, path);
  } else {
    ShowWarning("File not deleted.\n" + path.toStdString());
  }
}

void TKestroFileList::RemoveSelectedItems() {
  const int old = currentRow();
  // Sent once, for the current row and while its item still exists, however many rows are
  // selected.
  if (old >= 0) emit DeleteItem(this, item(old)->text(), old);
  programmatic_ = true;
  // Runs backwards so that a removal does not shift the rows still to be visited. takeItem gives
  // up ownership, hence the delete.
  for (int i = count() - 1; i >= 0; --i)
    if (item(i)->isSelected()) delete takeItem(i);
  programmatic_ = false;
  if (count() == 0) {
    SetCurrent(-1);
    return;
  }
  // Stays at the same position where possible. If rows 3 and 4 of 5 go and 4 was current, 3 rows
  // are left and row 2 is selected.
  SelectItem(old >= 0 && old < count() ? old : count() - 1);
}

void TKestroFileList::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete && count() > 0) {
    // Either the current file goes from disk, or the selected rows leave the list and the files
    // stay.
    if (DelDeletesFile) DeleteCurrentFile();
    else RemoveSelectedItems();
  }
  QListWidget::keyReleaseEvent(e);
}

void TKestroFileList::mouseMoveEvent(QMouseEvent* e) {
  QListWidget::mouseMoveEvent(e);
  if (!HintItemAuto || count() == 0) return;
  const QListWidgetItem* it = itemAt(e->position().toPoint());
  // The tip is replaced only when the pointer reaches an item with another name; hiding the old
  // one keeps it from staying over the new item.
  if (it && it->text() != hint_) {
    hint_ = it->text();
    setToolTip(PlainToolTip(hint_));
    QToolTip::hideText();
  } else if (!it && !hint_.isEmpty()) {
    QToolTip::hideText();
  }
}
