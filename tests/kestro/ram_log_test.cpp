/*
 * Checks how TRamLog filters, stores and replays messages. A stored line carries its level as a
 * tag in front, such as "#3#" for info, and the raw-line readers take that tag apart again. With
 * RichLog set, new messages go to the view and not to the store, so those tests compare the
 * recording view's lines.
 */
#include "kestro/ram_log.h"

#include <gtest/gtest.h>

#include "recording_log_view.h"

TEST(RamLog, DefaultFilterKeepsInfoAndAboveAndAlwaysPlainAndBold) {
  TRamLog log;
  log.AddVerb("v");
  log.AddHint("h");
  log.AddInfo("i");
  log.AddImportant("p");
  log.AddWarn("w");
  log.AddError("e");
  log.AddMsg("m");
  log.AddBold("b");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#3#i", "#4#p", "#5#w", "#6#e", "#7#m", "#b#b"}));
}

// The warning flag is set before filtering matters: the line is dropped, yet HasWarnings must
// still be true.
TEST(RamLog, ErrorsOnlyStillFlagsDroppedWarning) {
  TRamLog log;
  log.SetVerbosity(lvErrors);
  log.AddWarn("w");
  EXPECT_EQ(log.Count(), 0);
  EXPECT_TRUE(log.HasWarnings);
  log.SetVerbosity(lvVerbose);
  log.AddVerb("v");
  log.AddHint("h");
  EXPECT_EQ(log.Count(), 2);
}

TEST(RamLog, LineBreaksAndIndent) {
  TRamLog log;
  log.AddInfo("a\r\nb");
  log.AddText("a\r\nb");
  log.Indent = 2;
  log.AddError("x");
  // AddInfo keeps one line and turns CR and LF into a space each, whereas AddText stores a line
  // per row. Indent affects only lines added after it is set.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#3#a  b", "#7#a", "#7#b", "#6#  x"}));
}

TEST(RamLog, TextDropsTagsAndKeepsEmptyRow) {
  TRamLog log;
  log.AddInfo("x");
  log.AddEmptyRow();
  log.AddError("y");
  EXPECT_EQ(log.Text(), "x\r\n\r\ny");
  EXPECT_EQ(TRamLog().Text(), "");
}

TEST(RamLog, ViewAttachedStoresNothingButAppend) {
  TRamLog other;
  other.AddInfo("kept");
  fakes::RecordingLogView view;
  TRamLog log;
  log.RichLog = &view;
  log.AddInfo("i");
  log.AddText("t");
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.Text(), "");
  // Append_ writes to the store even with a view attached, and the view gets nothing from it.
  log.Append_(other);
  EXPECT_EQ(log.Count(), 1);
  EXPECT_EQ(view.lines, (std::vector<std::string>{"3:i", "fmt:t"}));
}

TEST(RamLog, ImportRawDataSkipsEmptyLinesAndReplaysLevels) {
  TRamLog log;
  log.ImportRawData("#3#a\r\n\r\n#b#bold\n \n#6#err");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#3#a", "#b#bold", " ", "#6#err"}));

  fakes::RecordingLogView view;
  TRamLog viewLog;
  viewLog.RichLog = &view;
  viewLog.ImportRawData("#b#bold\r\n \r\n#5#w");
  EXPECT_EQ(view.lines, (std::vector<std::string>{"3:bold", "msg:", "5:w"}));

  fakes::RecordingLogView replay;
  log.ExportTo(replay);
  // The untagged " " line keeps its space here, but importing straight into a view shows it as an
  // empty message.
  EXPECT_EQ(replay.lines, (std::vector<std::string>{"3:a", "3:bold", "msg: ", "6:err"}));
}

TEST(RamLog, RawLineReaders) {
  EXPECT_EQ(RawLineText("#3#"), "");
  EXPECT_EQ(RawLineText("#3#abc"), "abc");
  EXPECT_EQ(RawLineLevel("#1#x"), lvVerbose);
  EXPECT_EQ(RawLineLevel("#7#x"), lvInfos);
  EXPECT_EQ(RawLineLevel("#b#x"), lvInfos);
  // A missing closing mark still yields the level; a lone "#" falls back to lvInfos.
  EXPECT_EQ(RawLineLevel("#6"), lvErrors);
  EXPECT_EQ(RawLineLevel("#"), lvInfos);
}
