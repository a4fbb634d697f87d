/*
 * Feeds messages to a log view and reads the result back from its text document: lines, colour and
 * weight, plus scroll bar and clipboard. Levelled messages pass a verbosity filter, and text lands
 * as plain text after an optional indent and prefixes. A TRamLog can feed the same view live, by
 * import or by export. Saving, loading and appending are checked with scratch files.
 */
#include "kestro_qt/rich_log.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <filesystem>

#include "kestro/ram_log.h"
#include "test_data.h"

namespace {
QTextBlock Block(const TRichLog& log, int line) { return log.document()->findBlockByNumber(line); }

// An empty block has no fragment to read, so its block format stands in; otherwise the first
// fragment speaks for the whole line.
QTextCharFormat FormatOf(const TRichLog& log, int line) {
  const QTextBlock b = Block(log, line);
  return b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
}

// Packs the colour with red in the low byte, the reverse of QRgb's order: pure red reads 0x0000FF,
// and 0x0058DF is red 0xDF, green 0x58, blue 0.
std::uint32_t ColourOf(const TRichLog& log, int line) {
  const QColor c = FormatOf(log, line).foreground().color();
  return static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16);
}

bool BoldAt(const TRichLog& log, int line) { return FormatOf(log, line).fontWeight() == QFont::Bold; }

QStringList Lines(const TRichLog& log) { return log.LinesOf(); }
}  // namespace

TEST(RichLog, EachLevelHasItsColourAndPassesTheFilterAtOrAboveTheVerbosity) {
  struct Case {
    TLogVerb level;
    std::uint32_t colour;
  };
  const Case cases[] = {{lvVerbose, 0x808080}, {lvHints, 0x808080},    {lvInfos, 0x000000},
                        {lvImportant, 0xAE0D3E}, {lvWarnings, 0x0058DF}, {lvErrors, 0x0000FF}};
  // Relies on the levels running from 0 to 5 without gaps. At verbosity v the first v cases are
  // dropped, so 6 - v lines remain and line i belongs to cases[v + i]; v = 4 leaves cases 4 and 5.
  for (int v = lvVerbose; v <= lvErrors; ++v) {
    TRichLog log;
    log.SetVerbosity(static_cast<TLogVerb>(v));
    for (const Case& c : cases) log.AddMsgLvl("level " + std::to_string(c.level), c.level);
    const QStringList lines = Lines(log);
    ASSERT_EQ(lines.size(), 6 - v) << "verbosity " << v;
    for (int i = 0; i < lines.size(); ++i) {
      const Case& c = cases[v + i];
      EXPECT_EQ(lines[i].toStdString(), "level " + std::to_string(c.level));
      EXPECT_EQ(ColourOf(log, i), c.colour) << "level " << int(c.level);
      EXPECT_FALSE(BoldAt(log, i));
    }
  }
}

TEST(RichLog, PlainAndBoldLinesAreBlackAndNeverFiltered) {
  TRichLog log;
  log.SetVerbosity(lvErrors);
  log.AddMsg("plain");
  log.AddBold("bold");
  log.AddMsg("after");
  // An empty plain message still makes a line.
  log.AddMsg("");
  EXPECT_EQ(Lines(log), (QStringList{"plain", "bold", "after", ""}));
  EXPECT_FALSE(BoldAt(log, 0));
  EXPECT_TRUE(BoldAt(log, 1));
  EXPECT_FALSE(BoldAt(log, 2));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ColourOf(log, i), 0x000000u);
}

TEST(RichLog, EventsFireForEveryWarningAndErrorEvenWhenNothingIsShown) {
  TRichLog log;
  log.SetVerbosity(lvWarnings);
  int errors = 0, warnings = 0;
  log.OnError = [&](TRichLog& sender) { EXPECT_EQ(&sender, &log); ++errors; };
  log.OnWarn = [&](TRichLog&) { ++warnings; };
  // An empty error adds no line, yet its handler fires.
  log.AddError("");
  log.AddInfo("dropped");
  EXPECT_TRUE(Lines(log).isEmpty());
  EXPECT_EQ(errors, 1);
  log.SetVerbosity(lvErrors);
  // Below the verbosity, so no line appears, but the warning handler is still called.
  log.AddWarn("filtered warning");
  log.AddError("shown");
  EXPECT_EQ(Lines(log), QStringList{"shown"});
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(warnings, 1);
}

TEST(RichLog, TextIsInsertedAsPlainTextWithLineBreaksAndNulsAsBlanks) {
  TRichLog log;
  log.AddInfo("<b>sample.ab1</b> &amp;");
  log.AddInfo("a\r\nb");
  // The explicit length 6 keeps the embedded NUL, which a C string would end at. The NUL becomes a
  // blank, while CR LF splits the line here; in AddInfo above, CR and LF each became a blank.
  log.AddFormated(std::string("x\0y\r\nz", 6));
  EXPECT_EQ(Lines(log), (QStringList{"<b>sample.ab1</b> &amp;", "a  b", "x y", "z"}));
  EXPECT_FALSE(BoldAt(log, 0));
}

TEST(RichLog, PrefixesComeBeforeTheMessageAndIndentBeforeThePrefixes) {
  TRichLog log;
  log.InsertDate = log.InsertTime = true;
  log.Indent = 2;
  log.AddInfo("msg");
  log.AddEmptyRow();
  // The stamp writes its own date, and neither prefix is put before it although both flags are
  // still set.
  log.AddDateStamp();
  log.Indent = 0;
  log.InsertDate = false;
  log.AddInfo("time only");
  const QStringList lines = Lines(log);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(QRegularExpression(R"(^  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d  msg$)").match(lines[0]).hasMatch())
      << lines[0].toStdString();
  EXPECT_EQ(lines[1], "  ");  // the indent stays, the prefixes go
  EXPECT_TRUE(QRegularExpression(R"(^  \d{4}-\d\d-\d\d$)").match(lines[2]).hasMatch()) << lines[2].toStdString();
  EXPECT_TRUE(QRegularExpression(R"(^\d\d:\d\d:\d\d  time only$)").match(lines[3]).hasMatch());
  // Rows written without prefixes must not leave the flag switched off.
  EXPECT_TRUE(log.InsertTime);
}

TEST(RichLog, AttachedRamLogForwardsEverythingAndStoresNothing) {
  TRichLog view;
  view.SetVerbosity(lvHints);
  TRamLog ram;
  ram.RichLog = &view;
  // Dropped by the view's own filter, which starts at hints.
  ram.AddVerb("verbose");
  ram.AddHint("hint");
  ram.AddError("error");
  ram.AddBold("bold");
  ram.AddEmptyRow();
  ram.AddText("one\r\ntwo");
  EXPECT_EQ(ram.Count(), 0);
  EXPECT_TRUE(ram.HasWarnings);
  EXPECT_EQ(Lines(view), (QStringList{"hint", "error", "bold", "", "one", "two"}));
  EXPECT_EQ(ColourOf(view, 1), 0x0000FFu);
  EXPECT_TRUE(BoldAt(view, 2));
  ram.ClearRichLog();
  EXPECT_TRUE(Lines(view).isEmpty());
  // Clearing keeps the view attached, so later messages still arrive.
  ram.AddMsg("after clear");
  EXPECT_EQ(Lines(view), QStringList{"after clear"});
}

TEST(RichLog, StoredLinesReplayThroughTheViewFilter) {
  TRichLog view;
  view.SetVerbosity(lvInfos);
  TRamLog ram;
  ram.RichLog = &view;
  // Five rows go in: bold, empty, a single blank, a hint and an error. The hint falls to the
  // information filter, and the empty and blank rows together leave one empty line.
  ram.ImportRawData("#b#bold\r\n\r\n \n#2#hint\n#6#bad");
  EXPECT_EQ(Lines(view), (QStringList{"bold", "", "bad"}));
  EXPECT_FALSE(BoldAt(view, 0));  // a bold line comes back as an information line
  EXPECT_EQ(ColourOf(view, 2), 0x0000FFu);

  TRamLog stored;
  // The store is opened to all levels, so the view's filter alone decides what the replay shows.
  stored.SetVerbosity(lvVerbose);
  stored.AddVerb("v");
  stored.AddEmptyRow();
  stored.AddWarn("w");
  TRichLog replay;
  replay.SetVerbosity(lvHints);
  stored.ExportTo(replay);
  EXPECT_EQ(Lines(replay), (QStringList{" ", "w"}));  // the stored empty row is one blank
}

TEST(RichLog, VerbosityNames) {
  const char* names[] = {"Verbose", "Hints", "Info", "Important", "Warnings", "Errors"};
  for (int v = 0; v < 6; ++v) EXPECT_EQ(TRichLog::VerbosityName(v), names[v]);
  EXPECT_EQ(TRichLog::VerbosityName(6), "Invalid verbosity");
  EXPECT_EQ(TRichLog::VerbosityName(-1), "Invalid verbosity");
  TRichLog log;
  EXPECT_EQ(log.VerbosityAsString(), "Info");
}

TEST(RichLog, RemoveLastEmptyRowsStopsAtTheFirstLineWithText) {
  TRichLog log;
  log.AddMsg("a");
  log.AddEmptyRow();
  log.AddMsg("b");
  log.AddEmptyRow();
  log.AddEmptyRow();
  // Removes the two rows after "b"; the one between "a" and "b" stays because "b" ends the
  // removal.
  log.RemoveLastEmptyRows();
  EXPECT_EQ(Lines(log), (QStringList{"a", "", "b"}));
  log.AddMsg("c");
  EXPECT_EQ(Lines(log), (QStringList{"a", "", "b", "c"}));

  TRichLog empties;
  empties.AddEmptyRow();
  empties.AddEmptyRow();
  empties.RemoveLastEmptyRows();
  EXPECT_TRUE(Lines(empties).isEmpty());
  // With no text to stop at, the whole log was emptied. The next message must become the first
  // line, with no blank line before it.
  empties.AddMsg("first");
  EXPECT_EQ(Lines(empties), QStringList{"first"});
}

TEST(RichLog, FilesSavedAppendedAndLoaded) {
  const auto dir = testdata::ScratchDir("rich_log_files");
  TRichLog log;
  log.AddError("red <i>line</i>");
  log.AddBold("bold");
  const std::string rich = (dir / "log.html").string();
  // The saved file carries colour and weight through the round trip, and text that looks like
  // markup returns as text.
  ASSERT_TRUE(log.SaveAsRtf(rich));

  TRichLog back;
  EXPECT_TRUE(back.LoadFromFile(rich));
  EXPECT_EQ(Lines(back), (QStringList{"red <i>line</i>", "bold"}));
  EXPECT_EQ(ColourOf(back, 0), 0x0000FFu);
  EXPECT_TRUE(BoldAt(back, 1));
  back.AddMsg("more");
  EXPECT_EQ(Lines(back).size(), 3);

  // Any other file is shown as it is, markup included.
  const std::string plain = (dir / "plain.txt").string();
  testdata::RunCommand("printf '<b>x</b>\\nsecond\\n' > '" + plain + "'");
  // Loading replaces the three lines already shown. The line break at the end of the file gives a
  // third, empty line.
  EXPECT_TRUE(back.LoadFromFile(plain));
  EXPECT_EQ(Lines(back), (QStringList{"<b>x</b>", "second", ""}));
  EXPECT_FALSE(BoldAt(back, 0));
  // A failed load returns false and keeps what was shown.
  EXPECT_FALSE(back.LoadFromFile((dir / "missing.txt").string()));
  EXPECT_EQ(Lines(back).size(), 3);

  const std::string appended = (dir / "appended.txt").string();
  ASSERT_TRUE(log.AppendToFile(appended));
  // The second call adds to the file instead of replacing it.
  ASSERT_TRUE(log.AppendToFile(appended));
  EXPECT_EQ(testdata::ReadAll(appended), "red <i>line</i>\r\nbold\r\nred <i>line</i>\r\nbold\r\n");

  TRichLog fromFile;
  fromFile.SetVerbosity(lvWarnings);
  fromFile.AddFromFile(plain, lvWarnings);
  // Reads the same file at a level below the verbosity, so nothing is added to the two lines from
  // the first call.
  fromFile.AddFromFile(plain, lvInfos);
  EXPECT_EQ(Lines(fromFile), (QStringList{"<b>x</b>", "second"}));
  // Unlike LoadFromFile, this call throws when the file is missing.
  EXPECT_THROW(fromFile.AddFromFile((dir / "missing.txt").string(), lvErrors), std::exception);
}

TEST(RichLog, FollowsTheLastLineAndCopiesAllAsText) {
  TRichLog log;
  log.resize(200, 100);
  log.show();
  // Far more lines than a view 100 pixels high can show, so the bar has a range to follow.
  for (int i = 0; i < 200; ++i) log.AddInfo("line " + std::to_string(i));
  QScrollBar* bar = log.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  // With following off, the reader's position must survive new lines.
  log.AutoScroll = false;
  bar->setValue(0);
  log.AddInfo("more");
  EXPECT_EQ(bar->value(), 0);

  TRichLog small;
  small.AddError("red");
  small.AddMsg("<b>plain</b>");
  small.CopyAll();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "red\n<b>plain</b>");
}
