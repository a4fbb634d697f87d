// The grid control's keys, mouse and content hints.
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>

#include "assembler/console_shell.h"
#include "grid_qt/str_grid_control.h"
#include "grid_qt/str_grid_model.h"
#include "kestro/system_utils.h"

namespace {

constexpr int kHintChars = 2000;
constexpr int kClipboardAttempts = 10;

// The last hinted cell, shared by all grids; (-1, -1) is no cell.
int gHintCol = -1, gHintRow = -1;

QString HintOf(const std::string& cell) {
  QString t = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
  if (t.size() <= kHintChars) return t;
  int n = kHintChars;
  if (t.at(n - 1).isHighSurrogate()) --n;  // never half a character
  return t.left(n) + "...";
}

// The text's lines broken to fit the width: between words where they allow it, else
// anywhere, so that a long run of bases wraps as well.
QStringList WrapToWidth(const QString& text, const QFont& font, int width) {
  QStringList lines;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : text.split('\n')) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return lines;
}

// A cell text shown as a tool tip: never read as markup, its blanks kept, and wrapped at
// the width of the screen it shows on (a tip wider than the screen hides its end).
QString PlainToolTip(const QString& text, const QScreen* screen) {
  constexpr int kTipFrame = 40;  // the tip's frame and margins
  const int width = std::max((screen ? screen->availableGeometry().width() : 800) - kTipFrame, 100);
  QStringList lines = WrapToWidth(text, QToolTip::font(), width);
  for (QString& line : lines) line = line.toHtmlEscaped();
  return "<p style='white-space:pre'>" + lines.join("<br>") + "</p>";
}

}  // namespace

void TStrGridControl::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    DeleteKey();
    e->accept();
    return;
  }
  if (e->modifiers() == Qt::ControlModifier) {
    CtrlKey(e->key());
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

void TStrGridControl::DeleteKey() {
  if (grid_.DelKeyDeleteRows) {
    grid_.DeleteSelectedRows();
    UpdateFromGrid();
    return;
  }
  if (!grid_.DelDeletesContent || grid_.Row() < grid_.FixedRows() || grid_.Col() < grid_.FixedCols()) return;
  if (grid_.OnBeforeDelete) grid_.OnBeforeDelete(grid_);
  grid_.SetCell(grid_.Col(), grid_.Row(), "");
  if (grid_.OnAfterDelete) grid_.OnAfterDelete(grid_);
  grid_.MoveCursorDown();
  UpdateFromGrid();
}

// Ctrl+C and Ctrl+V work on the current cell; every other Ctrl key is swallowed. A paste
// of an empty clipboard (or one without text) leaves the cell as it is, and so does a
// paste into a fixed cell: the headers are the grid's, not the user's.
void TStrGridControl::CtrlKey(int key) {
  if (key == Qt::Key_C) {
    ClipboardPutText(grid_.Cells(grid_.Col(), grid_.Row()), kClipboardAttempts);
  } else if (key == Qt::Key_V) {
    if (grid_.Row() < grid_.FixedRows() || grid_.Col() < grid_.FixedCols()) return;
    const std::string text = ClipboardGetText();
    if (text.empty()) return;
    grid_.SetCell(grid_.Col(), grid_.Row(), text);
    InvalidateCell(grid_.Col(), grid_.Row());
  }
}

void TStrGridControl::mouseReleaseEvent(QMouseEvent* e) {
  QTableView::mouseReleaseEvent(e);
  if ((e->modifiers() & Qt::ControlModifier) && grid_.MouseDuplicateLine) DuplicateCurrentRow();
}

// A new row below the current one, holding the texts of the current row.
void TStrGridControl::DuplicateCurrentRow() {
  grid_.InsertRow(grid_.Row());
  const int r = grid_.Row();
  for (int c = 0; c < grid_.ColCount(); ++c) grid_.SetCell(c, r, grid_.Cells(c, r - 1));
  UpdateFromGrid();
}

void TStrGridControl::SetMouseContentHints(bool on) {
  contentHints_ = on;
  viewport()->setMouseTracking(on);
  if (on) {  // the headers may track for themselves: never switched off here
    horizontalHeader()->viewport()->setMouseTracking(true);
    verticalHeader()->viewport()->setMouseTracking(true);
  } else {
    hint_.clear();
  }
}

void TStrGridControl::mouseMoveEvent(QMouseEvent* e) {
  QTableView::mouseMoveEvent(e);
  if (!contentHints_) return;
  const QModelIndex i = indexAt(e->position().toPoint());
  if (i.isValid())
    HintCell(i.column() + model_->HeaderCols(), i.row() + model_->HeaderRows());
  else
    HintCell(-1, -1);
}

// The header cells hint as well: the fixed row over the columns, the fixed column beside the rows.
bool TStrGridControl::HeaderHintEvent(QHeaderView* header, QEvent* e) {
  if (!contentHints_) return false;
  if (e->type() == QEvent::MouseMove) {
    const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
    const bool across = header->orientation() == Qt::Horizontal;
    const int section = header->logicalIndexAt(across ? p.x() : p.y());
    if (section < 0)
      HintCell(-1, -1);
    else if (across)
      HintCell(section + model_->HeaderCols(), 0);
    else
      HintCell(0, section + model_->HeaderRows());
    return false;
  }
  if (e->type() == QEvent::ToolTip) {
    ShowHint(static_cast<QHelpEvent*>(e)->globalPos(), header->viewport());
    return true;
  }
  return false;
}

void TStrGridControl::HintCell(int col, int row) {
  if (col == gHintCol && row == gHintRow) return;
  hint_ = col >= 0 && row >= 0 ? HintOf(grid_.Cells(col, row)) : QString();
  QToolTip::hideText();  // so the new hint shows
  gHintCol = col, gHintRow = row;
}

void TStrGridControl::ShowHint(const QPoint& globalPos, QWidget* over) {
  if (hint_.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  const QScreen* screen = QGuiApplication::screenAt(globalPos);
  QToolTip::showText(globalPos, PlainToolTip(hint_, screen ? screen : over->screen()), over);
}

bool TStrGridControl::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::ToolTip && contentHints_) {
    ShowHint(static_cast<QHelpEvent*>(e)->globalPos(), viewport());
    return true;
  }
  return QTableView::viewportEvent(e);
}
