// A multi-line text box with normalised line breaks (whatever is set or pasted ends up
// with one "\n" per break), insert/overwrite typing and a toolbox of line operations.
// Lines count from 0; character positions are offsets into the text, in which a line
// break counts as one character.
#pragma once
#include <QPlainTextEdit>
#include <QStringList>

enum class TTypeMode { tmInsert, tmOverwrite };
enum TSearchOption { soIgnoreCase = 1, soFromStart = 2, soWrap = 4 };

class TKestroMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TKestroMemo(QWidget* parent = nullptr);

  bool CursorAfterSearch = false;
  int SearchOptions = soIgnoreCase | soWrap;
  TTypeMode TypeMode() const { return overwriteMode() ? TTypeMode::tmOverwrite : TTypeMode::tmInsert; }
  void SetTypeMode(TTypeMode m) { setOverwriteMode(m == TTypeMode::tmOverwrite); }

  // The text with every kind of line break (CR LF, LF CR, lone CR, lone LF) as "\n".
  static QString NormaliseBreaks(const QString& text);
  void SetText(const QString& text);
  QString Text() const { return toPlainText(); }
  QStringList Lines() const;
  void SetLines(const QStringList& lines);
  int LineCount() const { return blockCount(); }

  // Mapping and caret.
  int LineToCharNo(int line) const;  // -1 past the last line
  int CurLineToCharNo() const;       // first character of the caret's line
  int CharToLine(int charNo) const;
  int CursorToChar(QPoint clientPos) const;  // 0 for a negative coordinate
  int CaretToChar() const;
  int CurrentLine() const;
  void MoveCursorAtEOL();
  void SelectLine(int line);
  void SelectLine(const QString& text);
  void SelectCurrentLine();
  void RemoveSelection();
  int FindLine(const QString& text) const;  // ignoring ASCII case; -1 when none
  int VisibleLines() const;
  void SetMargins(int left, int right, int topBottom);
  void CenterInView(int lineNum);
  void CenterInView() { CenterInView(CurrentLine()); }
  void ScrollAtEnd();
  void ScrollAtTop();
  bool Search(const QString& srcStr);

  // Adding and counting.
  void AddString(const QString& text);
  void AddInteger(long long number);
  void AddEntry(const QString& text, long long number);
  void AddSeparator();
  int CountWords() const;
  int CountNonEmptyLines() const;
  void CopyToClipboardAll();

  // Line tools.
  void SwapLines(int x, int y);
  void LineUp();
  void LineDown();
  void SortLines();
  void Randomize();
  void RemoveEmptyLines();
  void RemoveEmptyLinesEx();
  void RemoveLastEmptyLine();
  int RemoveDuplicates();
  void FilterLines(const QString& keepText);
  void KeepFirstLines(int howManyLines);
  void Trim();

protected:
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void SelectRange(int start, int end);
};
