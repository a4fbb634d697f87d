/*
 * Keeps one path in a line edit and colours the edit by whether that path exists. Typing,
 * SetPath() and a choice made in Browse() all change the edit's text, whose textChanged signal
 * leads to TextChanged(), which validates and then emits PathChanged. Path() derives its result
 * from the edit each time, so no second copy of the path has to be kept in step. The input type
 * decides between file and folder rules throughout, and the loading flag suspends validation but
 * not the signal.
 */
#include "kestro_qt/path_edit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "kestro/folder_utils.h"
#include "kestro/shell_utils.h"
#include "kestro_qt/file_dialogs.h"
#include "kestro_qt/qt_values.h"

// The child widgets belong to this box and the browse action to the edit, so Qt deletes them all
// with the box.
TKestroPathEdit::TKestroPathEdit(QWidget* parent) : QGroupBox(parent) {
  edit_ = new QLineEdit(this);
  browse_ = edit_->addAction(style()->standardIcon(QStyle::SP_DirIcon), QLineEdit::TrailingPosition);
  browse_->setToolTip("Browse for a folder");
  explore_ = new QPushButton("^", this);
  explore_->setToolTip("Open this folder in the file manager");
  explore_->setFixedWidth(22);
  apply_ = new QPushButton("Apply", this);
  apply_->setToolTip("Create folder if necessary");
  apply_->setFixedWidth(38);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  row->addWidget(edit_, 1);
  row->addWidget(explore_);
  row->addWidget(apply_);
  setTabOrder(edit_, explore_);
  setTabOrder(explore_, apply_);

  connect(edit_, &QLineEdit::textChanged, this, &TKestroPathEdit::TextChanged);
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    // Apply() runs first, so PressEnter listeners see the path after the attempt to create the
    // folder.
    Apply();
    emit PressEnter(this);
  });
  connect(browse_, &QAction::triggered, this, &TKestroPathEdit::Browse);
  connect(explore_, &QPushButton::clicked, this, &TKestroPathEdit::Explore);
  connect(apply_, &QPushButton::clicked, this, &TKestroPathEdit::Apply);
}

QString TKestroPathEdit::Path() const {
  if (inputType_ == TInputType::itFile) return edit_->text();
  // As a folder, " /data/in " is returned as "/data/in/".
  const QString t = edit_->text().trimmed();
  if (t.isEmpty() || t.endsWith('/')) return t;
  return t + '/';
}

void TKestroPathEdit::SetPath(const QString& path) {
  if (loading_ || inputType_ == TInputType::itFile || path.isEmpty() || path.endsWith('/'))
    edit_->setText(path);
  else
    edit_->setText(path + '/');
}

void TKestroPathEdit::SetInputType(TInputType t) {
  inputType_ = t;
  browse_->setToolTip(t == TInputType::itFolder ? "Browse for a folder" : "Browse for a file");
  // The same text may exist as a folder but not as a file, so the colour has to be worked out
  // again.
  Validate();
}

void TKestroPathEdit::SetShowApplyBtn(bool on) {
  // The flag is stored because a widget's isVisible() is also false while its parent is hidden.
  showApply_ = on;
  apply_->setVisible(on);
}

QColor TKestroPathEdit::ExistsColor() { return ToQColor(0xCCFFCC); }
// The values are in blue-green-red order: 0xD0D0FF has red FF, green D0 and blue D0.
QColor TKestroPathEdit::MissingColor() { return ToQColor(0xD0D0FF); }

QColor TKestroPathEdit::EditColor() const { return edit_->palette().color(QPalette::Base); }

void TKestroPathEdit::SetEditColor(const QColor& c) {
  QPalette p = edit_->palette();
  p.setColor(QPalette::Base, c);
  edit_->setPalette(p);
}

void TKestroPathEdit::Validate() {
  if (loading_) return;
  const std::string p = Path().toStdString();
  const bool exists = inputType_ == TInputType::itFile ? FileExists(p) : FolderIsPresent(p);
  SetEditColor(exists ? ExistsColor() : MissingColor());
}

void TKestroPathEdit::TextChanged() {
  Validate();
  emit PathChanged(this);
}

void TKestroPathEdit::Apply() {
  const QString p = Path();
  if (inputType_ == TInputType::itFolder && !p.isEmpty()) EnsureFolderWithMsg(p.toStdString());
  // The colour comes from the box's palette, since the edit's own base colour has been overwritten
  // by validation. It remains only while loading, when the validation below does nothing.
  SetEditColor(QGroupBox::palette().color(QPalette::Base));
  // Called directly because the text itself has not changed: the new folder needs a fresh check,
  // and PathChanged is emitted on every Apply().
  TextChanged();
}

void TKestroPathEdit::Browse() {
  if (inputType_ == TInputType::itFile) {
    const std::string chosen = AskOpenFileName(Path().toStdString(), "", "", "");
    // An empty answer leaves the present path as it is.
    if (!chosen.empty()) SetPath(QString::fromStdString(chosen));
    return;
  }
  std::string folder = Path().toStdString();
  if (AskFolder(folder, "", fdoPickFolders | fdoForceFileSystem | fdoPathMustExist | fdoNoMiniMode))
    SetPath(QString::fromStdString(folder));
}

void TKestroPathEdit::Explore() {
  if (inputType_ == TInputType::itFile) ShowInExplorerSelected(Path().toStdString());
  else ShowFolderInExplorer(Path().toStdString());
}
