/*
 * Writes coloured log rows into a rich-text box and saves or reloads them. The Add methods defined
 * here lead to AddColorMsg(), which sets the colour in the shared insert format, builds the
 * prefixes and appends the row. AddLevel() filters by verbosity and picks the colour before that.
 * Saved logs are HTML, which LoadFromFile() recognises by its opening text; other files are added
 * through AddFormated().
 */
#include "kestro_qt/rich_log.h"

#include <QDateTime>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>

#include "kestro/folder_utils.h"
#include "kestro/text_files.h"
#include "kestro/whole_file.h"

namespace {
constexpr std::uint32_t kBlack = 0x000000;

// Red is in the lowest byte, so 0x0058DF becomes red DF, green 58, blue 00, an orange.
QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Switches the date and time prefixes off for its lifetime.
class TNoPrefixes {
public:
  explicit TNoPrefixes(TRichLog& log) : log_(log), date_(log.InsertDate), time_(log.InsertTime) {
    log.InsertDate = log.InsertTime = false;
  }
  // Restoring in the destructor also covers an exception thrown while the row is added.
  ~TNoPrefixes() {
    log_.InsertDate = date_;
    log_.InsertTime = time_;
  }

private:
  TRichLog& log_;
  bool date_, time_;
};

QString DateText() { return QDate::currentDate().toString(Qt::ISODate); }
QString TimeText() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

// The first line toHtml() writes; only such files are read back as rich text.
constexpr char kHtmlStart[] = "<!DOCTYPE HTML PUBLIC";
}  // namespace

// Levels without a case of their own are black.
std::uint32_t LevelColour(TLogVerb level) {
  switch (level) {
    case lvVerbose:
    case lvHints: return 0x808080;
    case lvImportant: return 0xAE0D3E;
    case lvWarnings: return 0x0058DF;
    case lvErrors: return 0x0000FF;
    default: return kBlack;
  }
}

TRichLog::TRichLog(QWidget* parent) : TKestroRichEdit(parent) {
  // Without wrapping, each row stays one line high and long rows are reached with the horizontal
  // bar.
  setLineWrapMode(QTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TRichLog::AddColorMsg(const std::string& msg, std::uint32_t colour) {
  FInsertFormat.setForeground(ToQColor(colour));
  std::string line = msg;
  // Each prefix goes in front of what is already there, so the steps run backwards: time, date,
  // then indent. The finished row reads indent, date, one space, time, two spaces, message.
  if (InsertTime) line = TimeText().toStdString() + "  " + line;
  if (InsertDate) line = DateText().toStdString() + " " + line;
  if (Indent > 0) line.insert(0, static_cast<size_t>(Indent), ' ');
  Add(line);
  if (AutoScroll) ScrollDown();
}

void TRichLog::AddLevel(const std::string& msg, TLogVerb level) {
  // A message is shown when its level is at or above the verbosity. The callbacks below do not
  // depend on this: a hidden or empty warning still calls OnWarn.
  if (FVerbosity <= level && !msg.empty()) AddColorMsg(msg, LevelColour(level));
  if (level == lvWarnings && OnWarn) OnWarn(*this);
  if (level == lvErrors && OnError) OnError(*this);
}

void TRichLog::AddMsg(const std::string& msg) { AddColorMsg(msg, kBlack); }

void TRichLog::AddBold(const std::string& msg) {
  FInsertFormat.setFontWeight(QFont::Bold);
  AddColorMsg(msg, kBlack);
  // The insert format is shared by later rows, so the weight has to be set back or they would be
  // bold too.
  FInsertFormat.setFontWeight(QFont::Normal);
}

void TRichLog::AddEmptyRow() {
  TNoPrefixes off(*this);
  AddMsg("");
}

void TRichLog::AddDateStamp() {
  // The prefixes are off because the date is the message itself and would otherwise appear twice
  // with InsertDate on.
  TNoPrefixes off(*this);
  AddColorMsg(DateText().toStdString(), kBlack);
}

void TRichLog::AddFromFile(const std::string& fileName, TLogVerb level) {
  const auto lines = LoadTextList(fileName);
  for (const std::string& line : *lines) AddMsgLvl(line, level);
}

bool TRichLog::SaveAsRtf(const std::string& path) {
  if (!CanWriteWithMsg(path)) return false;
  std::string err;
  // A failed write throws, whereas a path refused by the check above only returns false.
  if (!WriteFileAtomic(path, toHtml().toStdString(), &err)) throw std::runtime_error(err);
  return true;
}

bool TRichLog::AppendToFile(const std::string& path) {
  if (!CanWriteWithMsg(path)) return false;
  std::string text;
  // Each row gets its own CR LF, the last one included, so text appended later starts on a new
  // line.
  for (const QString& line : LinesOf()) text += line.toStdString() + "\r\n";
  SaveTextUtf8(path, text, false, false);
  return true;
}

bool TRichLog::LoadFromFile(const std::string& path) {
  // A missing file returns before the present content is cleared.
  if (!FileExists(path)) return false;
  const std::string text = LoadText(path);
  ClearContent();
  // rfind() with position 0 can match only at the very start, which makes this a starts-with test.
  if (text.rfind(kHtmlStart, 0) == 0) {
    setHtml(QString::fromStdString(text));
    // setHtml() fills the document without going through Add(), so the box has to be told that it
    // now holds rows.
    MarkHasLines();
  } else {
    AddFormated(text);
  }
  return true;
}

std::string TRichLog::VerbosityName(int verbosity) {
  static const char* const kNames[] = {"Verbose", "Hints", "Info", "Important", "Warnings", "Errors"};
  if (verbosity < 0 || verbosity > 5) return "Invalid verbosity";
  return kNames[verbosity];
}

// Works on a list of the rows that is shortened in step with the document. Rows "a", "", "" lose
// the last two, and empty rows further up stay.
void TRichLog::RemoveLastEmptyRows() {
  QStringList lines = LinesOf();
  while (!lines.isEmpty() && lines.last().isEmpty()) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (lines.size() == 1) {
      // The only remaining row has no break before it to remove, so the box is cleared instead.
      ClearContent();
      return;
    }
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
    // From the end of the text the selection reaches back to the end of the previous row. It
    // therefore holds just the break between the two, and the previous row keeps its text.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    lines.removeLast();
  }
}
