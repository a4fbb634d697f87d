// The levelled in-memory log: every message is stored as one tagged raw line
// ("#3#text"). The viewer's log either stores a message or hands it to an attached view;
// the console's log stores it and hands it on as well, keeps hints after creation, and
// takes the fourth level as a path line (a file or folder just written).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kestro/log_levels.h"
#include "kestro/log_view.h"

enum class TLogVariant : std::uint8_t { Viewer, Console };

// Set once at start-up by each program; every log copies it when it is made.
extern TLogVariant ProgramLogVariant;

class TRamLog {
public:
  TRamLog() : TRamLog(ProgramLogVariant) {}
  explicit TRamLog(TLogVariant variant);
  virtual ~TRamLog() = default;

  int Indent = 0;
  bool HasWarnings = false;
  ILogView* RichLog = nullptr;  // borrowed; while set, messages go there

  TLogVariant Variant() const { return FVariant; }
  bool Console() const { return FVariant == TLogVariant::Console; }

  TLogVerb Verbosity() const { return FVerbosity; }
  // The console's log passes the verbosity on to an attached view.
  void SetVerbosity(TLogVerb v);

  void Clear();
  void ClearRichLog();
  void Update();
  int Count() const { return static_cast<int>(RawLines.size()); }
  const std::vector<std::string>& Lines() const { return RawLines; }

  void AddVerb(const std::string& msg) { AddLevel(msg, lvVerbose); }
  void AddHint(const std::string& msg) { AddLevel(msg, lvHints); }
  void AddInfo(const std::string& msg) { AddLevel(msg, lvInfos); }
  void AddImportant(const std::string& msg) { AddLevel(msg, lvImportant); }
  // The console's name of the fourth level: a file or folder just written.
  void AddPath(const std::string& msg) { AddLevel(msg, lvPath); }
  void AddWarn(const std::string& msg) { AddLevel(msg, lvWarnings); }
  void AddError(const std::string& msg) { AddLevel(msg, lvErrors); }
  void AddMsg(const std::string& msg);
  void AddBold(const std::string& msg);
  void AddMsgLvl(const std::string& msg, TLogVerb level) { AddLevel(msg, level); }
  void AddMsgInt(const std::string& msg, long long number);
  void AddEmptyRow();
  void AddText(const std::string& text);

  // Appends the other log's raw lines unchanged, even while a view is attached.
  void Append_(const TRamLog& other);
  void ImportRawData(const std::string& raw);
  void ExportTo(ILogView& view) const;

  // Re-adds the other log's tagged lines through this log's own Add operations (filter,
  // indent, view). Indent becomes `indent` and stays so; lines shorter than two
  // characters or with an unknown tag are skipped.
  void Append(const TRamLog& other, int indent);
  // Replaces the stored lines by another log's.
  void Assign(const TRamLog& other);
  // Replaces the stored lines by the lines of the text; the view is left alone.
  void AssignData(const std::string& data);
  // Empties the stored lines, then AddInfo of the text.
  void AssignString(const std::string& text);

  // The text of the stored line at the index (0-based), without its tag; an index
  // outside the log raises std::out_of_range.
  std::string GetLineContent(int index) const { return RawLineText(RawLines.at(static_cast<size_t>(index))); }

  // Message texts without tags joined by CR LF; no break after the last.
  std::string Text() const;
  void SetText(const std::string& value);
  // The stored raw lines joined by CR LF, as sample files keep them.
  std::string RawText() const;
  // The stored raw lines, each followed by CR LF: what sample and project files store.
  std::string Data() const;
  // Empties the view, replaces the stored lines by the lines of the text and replays
  // them into the view.
  void SetData(const std::string& data);

  // Texts of the stored lines whose tag names the level (or "#7#"), joined by CR LF;
  // an empty stored line gives an empty one.
  std::string GetVerbose() const { return LinesTagged('1'); }
  std::string GetHints() const { return LinesTagged('2'); }
  std::string GetInfo() const { return LinesTagged('3'); }
  std::string GetPath() const { return LinesTagged('4'); }
  std::string GetWarnings() const { return LinesTagged('5'); }
  std::string GetErrors() const { return LinesTagged('6'); }
  std::string GetMsg() const { return LinesTagged('7'); }

  bool CopyToClipboard() const;
  bool SaveAsTextFile(const std::string& path) const;
  // Text written as UTF-8 without byte-order mark, replacing the file.
  bool SaveToFile(const std::string& path) const { return SaveAsTextFile(path); }

protected:
  virtual bool Keeps(TLogVerb level) const { return FVerbosity <= level; }
  std::string PrepareLine(const std::string& msg) const;

private:
  void AddLevel(const std::string& msg, TLogVerb level);
  void Store(const char* tag, const std::string& msg);
  void ReplayInto(ILogView& view) const;
  std::string LinesTagged(char tag) const;

  TLogVariant FVariant;
  TLogVerb FVerbosity = lvInfos;
  std::vector<std::string> RawLines;
};
