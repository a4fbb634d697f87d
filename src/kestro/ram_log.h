// The levelled in-memory log: every message is stored as one tagged raw line
// ("#3#text"), or handed to an attached view and not stored.
#pragma once
#include <string>
#include <vector>

#include "kestro/log_levels.h"
#include "kestro/log_view.h"

class TRamLog {
public:
  TRamLog();
  virtual ~TRamLog() = default;

  int Indent = 0;
  bool HasWarnings = false;
  ILogView* RichLog = nullptr;  // borrowed; while set, messages go there

  TLogVerb Verbosity() const { return FVerbosity; }
  void SetVerbosity(TLogVerb v) { FVerbosity = v; }

  void Clear();
  void ClearRichLog();
  void Update();
  int Count() const { return static_cast<int>(RawLines.size()); }
  const std::vector<std::string>& Lines() const { return RawLines; }

  void AddVerb(const std::string& msg) { AddLevel(msg, lvVerbose); }
  void AddHint(const std::string& msg) { AddLevel(msg, lvHints); }
  void AddInfo(const std::string& msg) { AddLevel(msg, lvInfos); }
  void AddImportant(const std::string& msg) { AddLevel(msg, lvImportant); }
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

  // Message texts without tags joined by CR LF; no break after the last.
  std::string Text() const;
  void SetText(const std::string& value);
  // The stored raw lines joined by CR LF, as sample files keep them.
  std::string RawText() const;

  bool CopyToClipboard() const;
  bool SaveAsTextFile(const std::string& path) const;

protected:
  virtual bool Keeps(TLogVerb level) const { return FVerbosity <= level; }
  std::string PrepareLine(const std::string& msg) const;

private:
  void AddLevel(const std::string& msg, TLogVerb level);
  void Store(const char* tag, const std::string& msg);

  TLogVerb FVerbosity = lvInfos;
  std::vector<std::string> RawLines;
};
