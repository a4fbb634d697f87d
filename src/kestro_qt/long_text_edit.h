// A plain-text editor for very long texts (a sequence of millions of bases on one line,
// or wrapped into tens of thousands of lines): the text is one string with its line
// starts, and only the lines on screen are drawn, in a fixed-pitch font, so a keystroke
// costs the same in a 5 Mbase text as in a short one. Breaks are "\n" whatever is set or
// pasted; typing follows the insert/overwrite mode like TKestroMemo.
#pragma once
#include <QAbstractScrollArea>
#include <QString>
#include <vector>

#include "kestro_qt/memo.h"
#include "kestro_qt/indexed_text.h"

class TLongTextEdit : public QAbstractScrollArea {
  Q_OBJECT
public:
  // What an edit is: typed (undoable, marks the text modified) or a layout change of the
  // owner, which moves line breaks only (a TAB may become a blank): it keeps the modified
  // mark, and the typed edits before it stay undoable, found again by their characters
  // counted without breaks.
  enum class TEdit { Typed, Layout };

  explicit TLongTextEdit(QWidget* parent = nullptr);

  QString Text() const { return FText.Text(); }
  const TIndexedText& Lines() const { return FText; }
  qsizetype Length() const { return FText.Size(); }
  // A new text: breaks normalised, caret at the start, no undo, not modified.
  void SetText(const QString& text);
  void Clear() { SetText(QString()); }
  // Replaces `removed` characters at pos by `text` (breaks normalised); the range is
  // clamped to the text. The caret and selection keep their characters.
  void Replace(qsizetype pos, qsizetype removed, const QString& text, TEdit kind = TEdit::Typed);

  // Modified unless the undo history stands where the text was set or marked unmodified.
  bool IsModified() const { return FUnmodifiedAt != static_cast<qsizetype>(FUndo.size()); }
  void SetModified(bool on) { FUnmodifiedAt = on ? -1 : static_cast<qsizetype>(FUndo.size()); }
  // The owner lays the lines out (a wrap of its own): overwrite then replaces the next
  // characters across line breaks instead of stopping at one.
  void SetBreaksAreLayout(bool on) { FBreaksAreLayout = on; }
  TTypeMode TypeMode() const { return FOverwrite ? TTypeMode::tmOverwrite : TTypeMode::tmInsert; }
  void SetTypeMode(TTypeMode m) { FOverwrite = m == TTypeMode::tmOverwrite; }

  // Caret and selection: the selection runs between the anchor and the caret.
  qsizetype CaretPos() const { return FCaret; }
  qsizetype AnchorPos() const { return FAnchor; }
  void SetCaret(qsizetype pos, bool keepAnchor = false);
  void Select(qsizetype anchor, qsizetype caret);
  bool HasSelection() const { return FAnchor != FCaret; }
  QString SelectedText() const;
  void SelectAll() { Select(0, Length()); }
  void EnsureCaretVisible();

  // The editing commands of the keyboard and the context menu.
  void InsertTyped(const QString& text);  // at the caret, over the selection
  void Copy() const;
  void Cut();
  void Paste();
  void Undo();
  void Redo();
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }

signals:
  // After every change of the text: where, what went and what came.
  void Edited(qsizetype pos, const QString& removed, const QString& inserted);

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  // TAB is typed into the text, as in the platform's memo; it does not move the focus.
  bool focusNextPrevChild(bool) override { return false; }

private:
  // Replacing `removed` at pos by `inserted`. `chars` is pos counted without breaks and
  // `layout` the layout both held in, when the step was last done or undone.
  struct TStep {
    qsizetype pos;
    QString removed, inserted;
    qsizetype chars = 0;
    quint64 layout = 0;
  };
  void Apply(const TStep& step, TEdit kind);
  void Record(TStep& step) const;
  TStep Reverted(const TStep& step) const;
  void PushUndo(TStep step);
  bool MoveKey(QKeyEvent* e);
  bool EditKey(QKeyEvent* e);
  void DeleteChar(bool forward);
  qsizetype PosAt(QPoint p) const;
  qsizetype StepLeft(qsizetype pos) const;
  qsizetype StepRight(qsizetype pos) const;
  qsizetype VerticalMove(qsizetype lines);
  qsizetype WordEdge(qsizetype pos, bool forward) const;
  qreal CharWidth() const;  // the font's advance, often not a whole pixel
  int LineHeight() const;
  int VisibleRows() const;
  int VisibleColumns() const;
  void UpdateScrollBars();
  void PaintLine(QPainter& p, qsizetype line, int y, qsizetype firstCol, int cols) const;

  static constexpr int kMargin = 4;  // pixels left of the first column
  TIndexedText FText;
  qsizetype FCaret = 0;
  qsizetype FAnchor = 0;
  qsizetype FWantedColumn = -1;  // kept by Up/Down over shorter lines
  bool FOverwrite = false;
  bool FBreaksAreLayout = false;
  qsizetype FUnmodifiedAt = 0;  // the undo depth of the unmodified text, -1 when gone
  quint64 FLayout = 0;          // counts the layout edits
  bool FMergeTyping = false;  // the next typed character joins the last undo step
  std::vector<TStep> FUndo, FRedo;
};
