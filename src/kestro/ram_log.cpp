/*
 * Keeps log messages as tagged strings in RawLines and passes them on to a view when one is
 * attached. The Add methods decide by variant and view whether a line is stored, forwarded or
 * both, and the verbosity filters only the storing of levelled messages. Import, export and replay
 * work on the raw lines and read the level back from the tag. The text getters read RawLines, so
 * they do not see messages that a viewer's log has only forwarded.
 */
#include "kestro/ram_log.h"

#include "kestro/seams.h"
#include "kestro/text_lines.h"
#include "kestro/whole_file.h"

// Logs built before the program sets this keep the viewer's behaviour, as the constructor copies
// it.
TLogVariant ProgramLogVariant = TLogVariant::Viewer;

TRamLog::TRamLog(TLogVariant variant)
    : FVariant(variant), FVerbosity(variant == TLogVariant::Console ? lvHints : lvInfos) {
  Clear();
}

void TRamLog::SetVerbosity(TLogVerb v) {
  FVerbosity = v;
  if (Console() && RichLog) RichLog->SetVerbosity(v);
}

void TRamLog::Clear() {
  Indent = 0;
  HasWarnings = false;
  RawLines.clear();
  // A viewer's log leaves its view untouched here; ClearRichLog empties it.
  if (Console() && RichLog) RichLog->Clear();
}

void TRamLog::ClearRichLog() {
  if (RichLog) RichLog->Clear();
}

void TRamLog::Update() {
  if (RichLog) RichLog->Update();
}

std::string TRamLog::PrepareLine(const std::string& msg) const {
  // A negative indent counts as 0; cast to size_t it would ask for a huge string.
  std::string out(Indent > 0 ? static_cast<size_t>(Indent) : 0, ' ');
  out += SubstituteLineBreaks(msg);
  return out;
}

void TRamLog::Store(const char* tag, const std::string& msg) {
  RawLines.push_back(tag + PrepareLine(msg));
}

// The viewer's log either stores or forwards; the console's stores and forwards.
void TRamLog::AddLevel(const std::string& msg, TLogVerb level) {
  // Done before the other tests, as an out-of-range level would otherwise count as a warning at
  // the end.
  if (level > lvErrors) level = lvInfos;
  if ((Console() || !RichLog) && Keeps(level)) Store(LevelTag(level), msg);
  if (RichLog) RichLog->AddMsgLvl(msg, level);
  // Set even when the verbosity kept the line out of the store.
  if (level >= lvWarnings) HasWarnings = true;
}

void TRamLog::AddMsg(const std::string& msg) {
  if (Console() || !RichLog) Store("#7#", msg);
  if (RichLog) RichLog->AddMsg(msg);
}

void TRamLog::AddBold(const std::string& msg) {
  if (Console() || !RichLog) Store("#b#", msg);
  if (RichLog) RichLog->AddBold(msg);
}

void TRamLog::AddMsgInt(const std::string& msg, long long number) {
  AddInfo(msg + std::to_string(number));
}

void TRamLog::AddEmptyRow() {
  // A single blank without a tag, so Append skips it and LinesTagged ignores it.
  if (Console() || !RichLog) RawLines.emplace_back(" ");
  if (RichLog) RichLog->AddEmptyRow();
}

void TRamLog::AddText(const std::string& text) {
  if (Console() || !RichLog)
    for (const auto& line : SplitLines(text)) RawLines.push_back("#7#" + line);
  if (RichLog) RichLog->AddFormated(text);
}

void TRamLog::Append_(const TRamLog& other) {
  // A vector's own range must not be inserted into itself, as growth invalidates the iterators;
  // hence the copy.
  if (&other == this) {
    const auto copy = other.RawLines;
    RawLines.insert(RawLines.end(), copy.begin(), copy.end());
    return;
  }
  RawLines.insert(RawLines.end(), other.RawLines.begin(), other.RawLines.end());
}

void TRamLog::ImportRawData(const std::string& raw) {
  for (const auto& line : SplitLines(raw)) {
    if (line.empty()) continue;
    if (!RichLog)
      RawLines.push_back(line);
    else if (line.size() < 2)
      RichLog->AddMsg("");
    else
      RichLog->AddMsgLvl(RawLineText(line), RawLineLevel(line));
  }
}

// Sends tagged lines, bold ones included, through AddMsgLvl, unlike ReplayInto, which chooses the
// view method by tag.
void TRamLog::ExportTo(ILogView& view) const {
  const size_t n = RawLines.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string& line = RawLines[i];
    if (line.size() >= 2)
      view.AddMsgLvl(RawLineText(line), RawLineLevel(line));
    else
      view.AddMsg(line);
  }
}

void TRamLog::Append(const TRamLog& other, int indent) {
  Indent = indent;
  const size_t n = other.RawLines.size();  // taken once: appending a log to itself ends
  for (size_t i = 0; i < n; ++i) {
    // Copied, not referenced: when other is this log, the Add calls below can reallocate RawLines.
    const std::string line = other.RawLines[i];
    if (line.size() < 2) continue;
    const std::string text = RawLineText(line);
    switch (line[1]) {
      case 'b': AddBold(text); break;
      case '7': AddMsg(text); break;
      case '1': case '2': case '3': case '4': case '5': case '6':
        AddLevel(text, RawLineLevel(line));
        break;
      default: break;
    }
  }
}

// HasWarnings, Indent and the view stay as they were.
void TRamLog::Assign(const TRamLog& other) {
  if (&other != this) RawLines = other.RawLines;
}

void TRamLog::AssignData(const std::string& data) { RawLines = SplitLines(data); }

void TRamLog::AssignString(const std::string& text) {
  RawLines.clear();
  // Goes through the verbosity filter, so a log that keeps only warnings and errors ends up empty.
  AddInfo(text);
}

std::string TRamLog::Data() const {
  std::string out;
  for (const std::string& line : RawLines) out += line + "\r\n";
  return out;
}

void TRamLog::SetData(const std::string& data) {
  if (RichLog) RichLog->Clear();
  RawLines = SplitLines(data);
  // Replays straight into the view, because the Add methods of a console log would store the lines
  // a second time.
  if (RichLog) ReplayInto(*RichLog);
}

void TRamLog::ReplayInto(ILogView& view) const {
  const size_t n = RawLines.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string& line = RawLines[i];
    if (line.size() <= 1) {
      view.AddMsg(line);
      continue;
    }
    const char tag = line[1];
    if (tag == 'b') view.AddBold(RawLineText(line));
    else if (tag == '7') view.AddMsg(RawLineText(line));
    else if (tag >= '1' && tag <= '6') view.AddMsgLvl(RawLineText(line), RawLineLevel(line));
  }
}

std::string TRamLog::LinesTagged(char tag) const {
  std::string out;
  for (const std::string& line : RawLines) {
    if (line.empty())
      out += "\r\n";
    else if (line.size() >= 2 && line[1] == tag)
      out += RawLineText(line) + "\r\n";
  }
  // Drops the break after the last text: "#5#a", "#3#b", "#5#c" with tag '5' give "a" CR LF "c".
  if (out.size() >= 2) out.resize(out.size() - 2);
  return out;
}

std::string TRamLog::Text() const {
  std::string out;
  for (size_t i = 0; i < RawLines.size(); ++i) {
    if (i) out += "\r\n";
    out += RawLineText(RawLines[i]);
  }
  return out;
}

// The console's log keeps the lines already stored.
void TRamLog::SetText(const std::string& value) {
  if (!Console()) RawLines.clear();
  // With a view attached, a viewer's log ends up with nothing stored, as AddMsg then only
  // forwards.
  AddMsg(value);
}

std::string TRamLog::RawText() const {
  std::string out;
  for (size_t i = 0; i < RawLines.size(); ++i) {
    if (i) out += "\r\n";
    out += RawLines[i];
  }
  return out;
}

bool TRamLog::CopyToClipboard() const { return seams::Clipboard().PutText(Text()); }

bool TRamLog::SaveAsTextFile(const std::string& path) const {
  // The error text is not passed on; callers get only success or failure.
  std::string err;
  return WriteFileAtomic(path, Text(), &err);
}
