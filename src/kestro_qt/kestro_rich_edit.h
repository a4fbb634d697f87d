// A read-only rich-text edit that appends coloured lines. Every text goes in as plain
// text: nothing a caller hands over is ever interpreted as markup.
#pragma once
#include <QTextCharFormat>
#include <QTextEdit>
#include <string>

class TKestroRichEdit : public QTextEdit {
  Q_OBJECT
public:
  explicit TKestroRichEdit(QWidget* parent = nullptr);

  // Selects the whole content and copies it to the clipboard.
  void CopyAll();
  // Line breaks become blanks, then AddFormated.
  void Add(const std::string& text);
  // NUL characters become blanks; a text that holds line breaks becomes several lines.
  void AddFormated(const std::string& text);
  void ScrollDown();
  // Empties the content; the next line starts at the top.
  void ClearContent();
  // The lines of the content, in order.
  QStringList LinesOf() const;

protected:
  // The format new text is inserted with (colour, bold).
  QTextCharFormat FInsertFormat;
  // For content set as a whole (setHtml): the next line goes after it.
  void MarkHasLines() { FHasLine = !document()->isEmpty(); }

private:
  void AppendLine(const QString& line);
  bool FHasLine = false;
};
