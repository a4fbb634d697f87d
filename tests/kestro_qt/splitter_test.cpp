/*
 * Sends made-up mouse events to a splitter bar and checks how the neighbour and the bar respond. A
 * drag is a press, a move and a release; depending on the style the move resizes at once or only
 * shows a line. The bar's alignment decides which neighbour is resized. Widgets are placed by
 * hand, so expected sizes follow from the starting geometry.
 */
#include "kestro_qt/splitter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Qt reports no button for a move and passes the held ones separately, so a drag needs the left
// button in held. The point is relative to where the widget lies now.
void Mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A bar aligned to the bottom lies on top of its neighbour (a 100 high panel below it).
struct SplitterFixture : ::testing::Test {
  QWidget parent;
  QWidget* other = new QWidget(&parent);  // first in the parent's order, elsewhere
  QWidget* below = new QWidget(&parent);
  TKestroSplitter* bar = new TKestroSplitter(&parent);
  void SetUp() override {
    parent.resize(200, 400);
    other->setGeometry(0, 0, 200, 50);
    bar->SetAlign(TAlign::alBottom);
    bar->setGeometry(0, 197, 200, 3);
    below->setGeometry(0, 200, 200, 100);
  }
  // Press at the bar's middle, move by dy (the bar follows live in rsUpdate), release.
  void Drag(int dy) {
    Mouse(bar, QEvent::MouseButtonPress, {10, 1}, Qt::LeftButton);
    Mouse(bar, QEvent::MouseMove, {10, 1 + dy}, Qt::LeftButton);
    // Where the bar has followed the pointer, the release is again at (10, 1) in its own
    // coordinates and asks for no further shift.
    Mouse(bar, QEvent::MouseButtonRelease, bar->mapFromGlobal(bar->mapToGlobal(QPoint(10, 1))), Qt::NoButton);
  }
};
}  // namespace

TEST_F(SplitterFixture, DragGrowsTheNeighbourAndTheBarFollows) {
  QSignalSpy moved(bar, &TKestroSplitter::Moved);
  // Up by 30 turns the height 100 into 130 and moves the panel's top from 200 to 170.
  Drag(-30);
  EXPECT_EQ(below->geometry(), QRect(0, 170, 200, 130));
  EXPECT_EQ(bar->y(), 167);
  EXPECT_EQ(moved.count(), 2);  // the applied change and the end of the drag
}

TEST_F(SplitterFixture, MinimumSizeAndAutoSnap) {
  bar->SetMinSize(20);
  bar->AutoSnap = false;
  // Asks for 100 - 150 = -50, below the minimum, so without snapping the height is held at 20.
  Drag(150);
  EXPECT_EQ(below->height(), 20);
  bar->AutoSnap = true;
  // The first drag moved both widgets, so they return to their starting places. The same request
  // now closes the panel completely.
  bar->setGeometry(0, 197, 200, 3);
  below->setGeometry(0, 200, 200, 100);
  Drag(150);
  EXPECT_EQ(below->height(), 0);
}

TEST_F(SplitterFixture, NoLimitAbove) {
  Drag(-190);  // past the parent's top edge
  // 100 + 190 = 290: the growth is not cut.
  EXPECT_EQ(below->height(), 290);
}

TEST_F(SplitterFixture, RefusedResizeLeavesEverythingInPlace) {
  // Clearing the flag through its reference vetoes the new size.
  QObject::connect(bar, &TKestroSplitter::CanResize, [](TKestroSplitter*, int&, bool& accept) { accept = false; });
  Drag(-30);
  EXPECT_EQ(below->geometry(), QRect(0, 200, 200, 100));
  EXPECT_EQ(bar->y(), 197);
}

TEST_F(SplitterFixture, EscapeCancelsALineDrag) {
  bar->ResizeStyle = TResizeStyle::rsLine;
  Mouse(bar, QEvent::MouseButtonPress, {10, 1}, Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, {10, -29}, Qt::LeftButton);
  EXPECT_TRUE(bar->LineVisible());
  EXPECT_EQ(below->height(), 100);  // rsLine only shows where the bar would go
  // The key goes to the parent, so the bar has to notice keys sent to another widget during a
  // drag.
  QTest::keyClick(&parent, Qt::Key_Escape);
  EXPECT_FALSE(bar->Dragging());
  EXPECT_FALSE(bar->LineVisible());
  // The release still arrives after the cancel and must not apply the abandoned move.
  Mouse(bar, QEvent::MouseButtonRelease, {10, -29}, Qt::NoButton);
  EXPECT_EQ(below->geometry(), QRect(0, 200, 200, 100));
}

TEST_F(SplitterFixture, UnalignedBarsHaveNoNeighbour) {
  for (TAlign a : {TAlign::alClient, TAlign::alNone}) {
    bar->SetAlign(a);
    Drag(-30);
    EXPECT_EQ(below->height(), 100);
  }
}

// The alignment is not set here, so this also shows that a new bar resizes the widget on its left.
TEST(Splitter, LeftAlignedBarSetsAFixedWidthInALayout) {
  QWidget parent;
  parent.resize(400, 100);
  QWidget* left = new QWidget(&parent);
  TKestroSplitter* bar = new TKestroSplitter(&parent);
  left->setGeometry(0, 0, 100, 100);
  bar->setGeometry(100, 0, 3, 100);
  auto* layout = new QVBoxLayout(&parent);  // neighbours managed by a layout
  layout->addWidget(left);
  // Set again after the layout took the widget over, so that the drag starts from a width of 100.
  left->setGeometry(0, 0, 100, 100);
  Mouse(bar, QEvent::MouseButtonPress, {1, 10}, Qt::LeftButton);
  Mouse(bar, QEvent::MouseMove, {41, 10}, Qt::LeftButton);
  Mouse(bar, QEvent::MouseButtonRelease, {41, 10}, Qt::NoButton);
  // The pointer goes from 1 to 41, adding 40 to 100. Equal minimum and maximum fix the width, so
  // the layout keeps it.
  EXPECT_EQ(left->minimumWidth(), 140);
  EXPECT_EQ(left->maximumWidth(), 140);
}
