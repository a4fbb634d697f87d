#include "kestro/ram_log.h"

#include "kestro/seams.h"
#include "kestro/text_lines.h"
#include "kestro/whole_file.h"

TRamLog::TRamLog() { Clear(); }

void TRamLog::Clear() {
  Indent = 0;
  HasWarnings = false;
  RawLines.clear();
}

void TRamLog::ClearRichLog() {
  if (RichLog) RichLog->Clear();
}

void TRamLog::Update() {
  if (RichLog) RichLog->Update();
}

std::string TRamLog::PrepareLine(const std::string& msg) const {
  std::string out(Indent > 0 ? static_cast<size_t>(Indent) : 0, ' ');
  out += SubstituteLineBreaks(msg);
  return out;
}

void TRamLog::Store(const char* tag, const std::string& msg) {
  RawLines.push_back(tag + PrepareLine(msg));
}

void TRamLog::AddLevel(const std::string& msg, TLogVerb level) {
  if (level > lvErrors) level = lvInfos;
  if (RichLog)
    RichLog->AddMsgLvl(msg, level);
  else if (Keeps(level))
    Store(LevelTag(level), msg);
  if (level >= lvWarnings) HasWarnings = true;
}

void TRamLog::AddMsg(const std::string& msg) {
  if (RichLog)
    RichLog->AddMsg(msg);
  else
    Store("#7#", msg);
}

void TRamLog::AddBold(const std::string& msg) {
  if (RichLog)
    RichLog->AddBold(msg);
  else
    Store("#b#", msg);
}

void TRamLog::AddMsgInt(const std::string& msg, long long number) {
  AddInfo(msg + std::to_string(number));
}

void TRamLog::AddEmptyRow() {
  if (RichLog)
    RichLog->AddEmptyRow();
  else
    RawLines.emplace_back(" ");
}

void TRamLog::AddText(const std::string& text) {
  if (RichLog) {
    RichLog->AddFormated(text);
    return;
  }
  for (const auto& line : SplitLines(text)) RawLines.push_back("#7#" + line);
}

void TRamLog::Append_(const TRamLog& other) {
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

std::string TRamLog::Text() const {
  std::string out;
  for (size_t i = 0; i < RawLines.size(); ++i) {
    if (i) out += "\r\n";
    out += RawLineText(RawLines[i]);
  }
  return out;
}

void TRamLog::SetText(const std::string& value) {
  RawLines.clear();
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
  std::string err;
  return WriteFileAtomic(path, Text(), &err);
}
