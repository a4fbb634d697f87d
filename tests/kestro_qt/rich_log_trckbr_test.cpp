/*
 * Moves a verbosity bar and checks its effect on the attached log view and on its own label.
 * Positions 1 to 6 map to verbosities 0 to 5. A position set while no log is attached is held and
 * applied by SetLog; with nothing held, attaching leaves the view as it is.
 */
#include "kestro_qt/rich_log_trckbr.h"

#include <gtest/gtest.h>

#include <memory>

#include "kestro_qt/rich_log.h"

TEST(RichLogTrckbr, StartsAtInfoAndChangesNoViewOnCreation) {
  TRichLog log;
  log.SetVerbosity(lvErrors);
  TRichLogTrckbr bar;
  bar.SetLog(&log);
  EXPECT_EQ(bar.value(), 3);
  EXPECT_EQ(bar.minimum(), 1);
  EXPECT_EQ(bar.maximum(), 6);
  EXPECT_EQ(bar.Label()->text(), "Log verbosity");
  EXPECT_EQ(log.Verbosity(), lvErrors);
}

TEST(RichLogTrckbr, EachPositionSetsTheViewAndTheLabel) {
  TRichLog log;
  TRichLogTrckbr bar;
  bar.SetLog(&log);
  int changes = 0;
  bar.OnVerbChanged = [&](TRichLogTrckbr& sender) { EXPECT_EQ(&sender, &bar); ++changes; };
  const char* names[] = {"Verbose", "Hints", "Info", "Important", "Warnings", "Errors"};
  // The start position 3 comes last, so that each of the six steps is a real move and counts as
  // one change.
  for (int pos : {1, 2, 4, 5, 6, 3}) {
    bar.setValue(pos);
    EXPECT_EQ(log.Verbosity(), pos - 1);
    EXPECT_EQ(bar.Label()->text().toStdString(), std::string("Log verbosity: ") + names[pos - 1]);
  }
  EXPECT_EQ(changes, 6);
  bar.setValue(9);  // kept within 1..6
  EXPECT_EQ(bar.value(), 6);
  EXPECT_EQ(log.Verbosity(), lvErrors);
}

TEST(RichLogTrckbr, DrivesWhatTheLogShows) {
  TRichLog log;
  TRichLogTrckbr bar;
  bar.SetLog(&log);
  bar.setValue(5);
  log.AddImportant("hidden");
  log.AddWarn("warning");
  // Opening the filter does not bring back lines dropped earlier: "hidden" stays out.
  bar.setValue(1);
  log.AddVerb("detail");
  EXPECT_EQ(log.LinesOf(), (QStringList{"warning", "detail"}));
}

TEST(RichLogTrckbr, APositionRestoredBeforeTheLogExistsWaitsForIt) {
  TRichLogTrckbr bar;
  bar.setValue(6);  // settings restored while no log is attached: no failure
  EXPECT_EQ(bar.value(), 6);
  EXPECT_EQ(bar.Label()->text(), "Log verbosity");
  TRichLog log;
  bar.SetLog(&log);
  EXPECT_EQ(log.Verbosity(), lvErrors);
  EXPECT_EQ(bar.Label()->text(), "Log verbosity: Errors");

  // Attaching with nothing waiting leaves the view alone.
  TRichLog other;
  other.SetVerbosity(lvHints);
  bar.SetLog(&other);
  EXPECT_EQ(other.Verbosity(), lvHints);
}

TEST(RichLogTrckbr, PositionToVerbosityRefusesPositionsOutside1To6) {
  EXPECT_EQ(TRichLogTrckbr::PositionToVerbosity(1), lvVerbose);
  EXPECT_EQ(TRichLogTrckbr::PositionToVerbosity(6), lvErrors);
  for (int bad : {0, 7, -1}) {
    try {
      TRichLogTrckbr::PositionToVerbosity(bad);
      // Reached only when nothing was thrown; an exception of another type would escape the catch
      // and fail the test as well.
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Invalid verbosity number!");
    }
  }
}

TEST(RichLogTrckbr, PanelHoldsTheLabelBesideTheBar) {
  auto* bar = new TRichLogTrckbr;
  // The panel becomes the parent of both bar and label, so the bar is made with new and deleting
  // the panel deletes it too.
  std::unique_ptr<QWidget> panel(NewVerbosityPanel(*bar));
  EXPECT_EQ(bar->parent(), panel.get());
  EXPECT_EQ(bar->Label()->parent(), panel.get());
  EXPECT_EQ(bar->Label()->width(), 100);
  EXPECT_EQ(bar->Label()->textFormat(), Qt::PlainText);
}
