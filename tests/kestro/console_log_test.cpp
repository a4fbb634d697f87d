// The console's form of the levelled log: levels 1 to 6 with a path line, hints kept
// after creation, every message stored and forwarded, Append through the own filter.
#include <gtest/gtest.h>

#include "kestro/ram_log.h"
#include "recording_log_view.h"

namespace {

// Adds one message per operation, its letter naming the operation, so a missing line shows at once
// what was filtered.
void AddAll(TRamLog& log) {
  log.AddVerb("v");
  log.AddHint("h");
  log.AddInfo("i");
  log.AddPath("p");
  log.AddWarn("w");
  log.AddError("e");
  log.AddMsg("m");
  log.AddBold("b");
}

const std::string kCrLf = "\r\n";

}  // namespace

TEST(ConsoleLog, LevelFilter) {
  // A level is kept when its number is at least the verbosity: 4 keeps the path line (#4#) and
  // drops the info (#3#). Plain and bold messages have no level and pass in every case. Case 0
  // lacks only #1#v compared with case 1, so a new log starts at hints.
  struct Case {
    int verbosity;  // 0: as created
    std::vector<std::string> kept;
  } cases[] = {
      {0, {"#2#h", "#3#i", "#4#p", "#5#w", "#6#e", "#7#m", "#b#b"}},
      {1, {"#1#v", "#2#h", "#3#i", "#4#p", "#5#w", "#6#e", "#7#m", "#b#b"}},
      {4, {"#4#p", "#5#w", "#6#e", "#7#m", "#b#b"}},
      {6, {"#6#e", "#7#m", "#b#b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verbosity);
    TRamLog log(TLogVariant::Console);
    TLogVerb v;
    // v has no value until LevelOfNumber succeeds, so SetVerbosity may only run after both
    // conditions hold.
    if (c.verbosity && LevelOfNumber(c.verbosity, v)) log.SetVerbosity(v);
    AddAll(log);
    EXPECT_EQ(log.Lines(), c.kept);
  }
}

TEST(ConsoleLog, ProgramChoiceIsCopiedAtCreation) {
  ProgramLogVariant = TLogVariant::Console;
  TRamLog console;
  // Changed after the first log exists; that log must keep the form it was created with.
  ProgramLogVariant = TLogVariant::Viewer;
  TRamLog viewer;
  EXPECT_TRUE(console.Console());
  EXPECT_EQ(console.Verbosity(), lvHints);
  EXPECT_FALSE(viewer.Console());
  EXPECT_EQ(viewer.Verbosity(), lvInfos);
}

TEST(ConsoleLog, TextAndDataForms) {
  TRamLog log(TLogVariant::Console);
  log.AddInfo("x");
  log.AddError("y\r\nz");
  EXPECT_EQ(log.Text(), "x\r\ny  z");  // CR and LF each become a blank
  // Text puts CR LF between the lines only, while Data also ends the last line with it and keeps
  // the tags.
  EXPECT_EQ(log.Data(), "#3#x\r\n#6#y  z\r\n");
  log.SetText("t");  // the console's log keeps what it holds
  EXPECT_EQ(log.Text(), "x\r\ny  z\r\nt");

  TRamLog empty(TLogVariant::Console);
  EXPECT_EQ(empty.Text(), "");
  EXPECT_EQ(empty.Data(), "");
  empty.AddWarn("");  // an empty message stores the bare tag
  EXPECT_EQ(empty.Lines(), std::vector<std::string>{"#5#"});
}

TEST(ConsoleLog, DataRoundTrip) {
  TRamLog log(TLogVariant::Console);
  log.SetVerbosity(lvVerbose);
  AddAll(log);
  log.Indent = 2;
  log.AddEmptyRow();
  log.AddInfo("indented");
  TRamLog copy(TLogVariant::Console);
  // The copy is still at its initial verbosity, which would drop #1#v from AddVerb; equal lines
  // therefore prove that SetData stores without filtering.
  copy.SetData(log.Data());
  EXPECT_EQ(copy.Lines(), log.Lines());
  EXPECT_EQ(copy.Data(), log.Data());
  // Line breaks of other systems are accepted; the final break adds no line.
  copy.SetData("#3#a\n#6#b\r#5#c\r\n");
  EXPECT_EQ(copy.Lines(), (std::vector<std::string>{"#3#a", "#6#b", "#5#c"}));
}

TEST(ConsoleLog, DataReplaysIntoViewAndAssignDataDoesNot) {
  TRamLog log(TLogVariant::Console);
  fakes::RecordingLogView view;
  view.lines = {"old"};
  log.RichLog = &view;
  log.SetData("#1#v\r\n#4#p\r\n#b#b\r\n#7#m\r\nx\r\n#9#skip\r\n");
  // The old view content is cleared before the replay. A line without a tag is shown as a plain
  // message, and one with an unknown tag is stored but not shown, hence six lines in the log
  // against five in the view.
  EXPECT_EQ(view.lines, (std::vector<std::string>{"1:v", "4:p", "bold:b", "msg:m", "msg:x"}));
  EXPECT_EQ(log.Count(), 6);
  view.lines.clear();
  log.AssignData("#3#i\r\n");
  EXPECT_TRUE(view.lines.empty());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"#3#i"});
}

TEST(ConsoleLog, StoresAndForwardsWithView) {
  TRamLog log(TLogVariant::Console);
  fakes::RecordingLogView view;
  log.RichLog = &view;
  log.SetVerbosity(lvWarnings);
  // The view is told the new level as a number, here 5 for warnings.
  EXPECT_EQ(view.verbosity, 5);
  log.AddInfo("i");  // filtered from the store, handed to the view all the same
  log.AddError("e");
  log.AddBold("b");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#6#e", "#b#b"}));
  EXPECT_EQ(view.lines, (std::vector<std::string>{"3:i", "6:e", "bold:b"}));
  log.Clear();
  EXPECT_TRUE(view.lines.empty());
  EXPECT_EQ(log.Count(), 0);
}

TEST(ConsoleLog, AppendRefiltersAndKeepsIndent) {
  TRamLog reader(TLogVariant::Console);
  reader.AddInfo("x");
  TRamLog strict(TLogVariant::Console);
  strict.SetVerbosity(lvErrors);
  strict.Append(reader, 1);
  EXPECT_EQ(strict.Count(), 0);
  // The indent given to Append stays in force afterwards, even though the only line was filtered
  // out, so the next error is stored with one blank.
  EXPECT_EQ(strict.Indent, 1);
  strict.AddError("e");
  EXPECT_EQ(strict.Lines(), std::vector<std::string>{"#6# e"});

  // Every tag goes through its own operation; indents add up; short and unknown lines go.
  TRamLog from(TLogVariant::Console);
  // AssignData bypasses the filter, so #1#v gets in at the initial verbosity. The path line brings
  // two blanks of its own and gains two from Append, which makes four.
  from.AssignData("#1#v\r\n#4#  p\r\n#b#b\r\n#7#m\r\n \r\n#x#y\r\n");
  TRamLog job(TLogVariant::Console);
  job.SetVerbosity(lvVerbose);
  job.Append(from, 2);
  EXPECT_EQ(job.Lines(), (std::vector<std::string>{"#1#  v", "#4#    p", "#b#  b", "#7#  m"}));
  // Only the four lines present at the start are appended; following the growing list would never
  // end.
  job.Append(job, 0);  // into itself: each line once more
  EXPECT_EQ(job.Count(), 8);
}

TEST(ConsoleLog, Getters) {
  TRamLog log(TLogVariant::Console);
  log.AddError("a");
  log.AddInfo("b");
  log.AddError("c");
  log.AddPath("/out/Contig.FASTA");
  EXPECT_EQ(log.GetErrors(), "a\r\nc");
  EXPECT_EQ(log.GetInfo(), "b");
  EXPECT_EQ(log.GetPath(), "/out/Contig.FASTA");
  EXPECT_EQ(log.GetWarnings(), "");
  EXPECT_EQ(log.GetLineContent(1), "b");
  EXPECT_THROW(log.GetLineContent(4), std::out_of_range);
  log.AssignData("#6#a\r\n\r\n#6#c");
  // The empty stored line has no tag, yet it comes back as an empty entry between the two errors.
  EXPECT_EQ(log.GetErrors(), "a\r\n\r\nc");
}

TEST(ConsoleLog, AssignAndAssignString) {
  TRamLog a(TLogVariant::Console), b(TLogVariant::Console);
  a.AddInfo("x");
  b.AddWarn("w");
  b.Indent = 3;
  b.Assign(a);
  EXPECT_EQ(b.Lines(), a.Lines());
  // Assign copied the lines but left the indent of b at 3, which shows here as three blanks.
  // AssignString replaces the content with a single info line.
  b.AssignString("s");
  EXPECT_EQ(b.Lines(), std::vector<std::string>{"#3#   s"});
}

TEST(ConsoleLog, LevelNumbers) {
  TLogVerb v = lvInfos;
  EXPECT_FALSE(LevelOfNumber(0, v));
  // 7 appears as the tag of plain messages but is not a level.
  EXPECT_FALSE(LevelOfNumber(7, v));
  ASSERT_TRUE(LevelOfNumber(4, v));
  EXPECT_EQ(v, lvPath);
  EXPECT_STREQ(LevelTag(lvPath), "#4#");
}
