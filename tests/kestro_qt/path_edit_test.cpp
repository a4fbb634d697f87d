/*
 * Sets a path box through its setters and through simulated typing, then checks the text it
 * returns, the colour it gives the edit and the folder that applying creates. The input type
 * decides both how text is normalised and what counts as existing. The tests that need real paths
 * build them in scratch folders.
 */
#include "kestro_qt/path_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "test_data.h"

namespace fs = std::filesystem;

TEST(PathEdit, FolderPathsAreTrimmedAndEndWithOneDelimiter) {
  TKestroPathEdit e;
  QTest::keyClicks(e.Edit(), "  /data/run ");
  EXPECT_EQ(e.Path(), "/data/run/");
  e.SetPath("/data/x//");
  // Two delimiters already at the end are kept: one is added where none is there, and nothing is
  // collapsed.
  EXPECT_EQ(e.Path(), "/data/x//");
  e.SetPath("");
  EXPECT_EQ(e.Path(), "");
  e.SetInputType(TInputType::itFile);
  // In file mode the text comes back unchanged, leading blank included, and gets no delimiter.
  e.SetPath(" /data/a.ab1");
  EXPECT_EQ(e.Path(), " /data/a.ab1");
}

TEST(PathEdit, ColourTellsWhetherThePathExists) {
  const fs::path dir = testdata::ScratchDir("path_edit");
  std::ofstream(dir / "a.ab1") << "x";
  TKestroPathEdit e;
  e.SetPath(QString::fromStdString(dir.string()));
  EXPECT_EQ(e.EditColor(), QColor(0xCC, 0xFF, 0xCC));
  e.Edit()->setText(QString::fromStdString((dir / "a.ab1").string()));
  EXPECT_EQ(e.EditColor(), QColor(0xFF, 0xD0, 0xD0));  // a file is no folder
  e.SetInputType(TInputType::itFile);  // recoloured at once
  EXPECT_EQ(e.EditColor(), QColor(0xCC, 0xFF, 0xCC));
}

TEST(PathEdit, ApplyCreatesTheFolderAndReports) {
  const fs::path dir = testdata::ScratchDir("path_apply");
  TKestroPathEdit e;
  QSignalSpy changed(&e, &TKestroPathEdit::PathChanged);
  QSignalSpy enter(&e, &TKestroPathEdit::PressEnter);
  e.Apply();  // empty: creates nothing, still reports
  EXPECT_EQ(changed.count(), 1);
  e.SetPath(QString::fromStdString((dir / "new/deeper").string()));
  // Drops the reports so far, so that the count below covers only what Return causes.
  changed.clear();
  QTest::keyClick(e.Edit(), Qt::Key_Return);
  EXPECT_TRUE(fs::is_directory(dir / "new/deeper"));
  EXPECT_EQ(enter.count(), 1);
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(e.EditColor(), QColor(0xCC, 0xFF, 0xCC));
  e.SetShowApplyBtn(false);
  EXPECT_TRUE(e.ApplyButton()->isHidden());
}
