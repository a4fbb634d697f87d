// The coloured view of the levelled log: one line per message, coloured by level, with
// its own verbosity filter, optional date and time prefixes, and error and warning
// events. A TRamLog hands its messages here while the view is attached to it.
#pragma once
#include <functional>
#include <string>

#include "kestro/log_levels.h"
#include "kestro/log_view.h"
#include "kestro_qt/kestro_rich_edit.h"

class TRichLog;
using TRichLogEvent = std::function<void(TRichLog& Sender)>;

class TRichLog : public TKestroRichEdit, public ILogView {
  Q_OBJECT
public:
  explicit TRichLog(QWidget* parent = nullptr);

  TLogVerb Verbosity() const { return FVerbosity; }
  void SetVerbosity(TLogVerb v) override { FVerbosity = v; }
  bool AutoScroll = true;
  bool InsertDate = false;
  bool InsertTime = false;
  int Indent = 0;
  TRichLogEvent OnError;  // after every error message, shown or not
  TRichLogEvent OnWarn;   // after every warning message, shown or not

  // The one writer of coloured lines; colour is 0x00BBGGRR. No filter.
  void AddColorMsg(const std::string& msg, std::uint32_t colour);
  void AddVerb(const std::string& msg) { AddLevel(msg, lvVerbose); }
  void AddHint(const std::string& msg) { AddLevel(msg, lvHints); }
  void AddInfo(const std::string& msg) { AddLevel(msg, lvInfos); }
  void AddImportant(const std::string& msg) { AddLevel(msg, lvImportant); }
  void AddWarn(const std::string& msg) { AddLevel(msg, lvWarnings); }
  void AddError(const std::string& msg) { AddLevel(msg, lvErrors); }
  void AddInteger(long long number) { AddInfo(std::to_string(number)); }
  void AddMsgInt(const std::string& msg, long long number) { AddInfo(msg + std::to_string(number)); }
  void AddDateStamp();
  // Adds every line of the text file at the given level; file errors pass to the caller.
  void AddFromFile(const std::string& fileName, TLogVerb level);

  // ILogView
  void AddMsgLvl(const std::string& msg, TLogVerb level) override { AddLevel(msg, level); }
  void AddMsg(const std::string& msg) override;
  void AddBold(const std::string& msg) override;
  void AddEmptyRow() override;
  void AddFormated(const std::string& text) override { TKestroRichEdit::AddFormated(text); }
  void Clear() override { ClearContent(); }
  void Update() override { update(); }

  // Rich text here is HTML, the form the edit control reads back; false when refused.
  bool SaveAsRtf(const std::string& path);
  // Appends the plain text, one CR LF after each line; false when refused.
  bool AppendToFile(const std::string& path);
  // Loads a file written by SaveAsRtf, or any other file as plain text; false when the
  // file does not exist (the content is then unchanged).
  bool LoadFromFile(const std::string& path);
  std::string VerbosityAsString() const { return VerbosityName(FVerbosity); }
  static std::string VerbosityName(int verbosity);
  void RemoveLastEmptyRows();

private:
  void AddLevel(const std::string& msg, TLogVerb level);
  TLogVerb FVerbosity = lvInfos;
};

// The view colour of a level (0x00BBGGRR).
std::uint32_t LevelColour(TLogVerb level);
