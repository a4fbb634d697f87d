#include "kestro_qt/spin_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
// A box already past its start-up check, with a delay short enough for quick tests and
// long enough that a busy machine still types a whole number inside it.
struct SpinFixture : ::testing::Test {
  TKestroSpinEdit box;
  void SetUp() override {
    QSignalSpy first(&box, &TKestroSpinEdit::Changed);
    box.SetDelay(300);
    box.SetMinValue(1);
    box.SetMaxValue(365);
    box.show();
    // The check that runs once after creation, without any change: 0 becomes 1.
    ASSERT_TRUE(first.wait(2000));
    EXPECT_EQ(box.value(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.count() == 2; }, 2000));
  }
  void Type(const QString& text) {
    box.selectAll();
    QTest::keyClicks(&box, text);
  }
};
}  // namespace

TEST_F(SpinFixture, OutOfRangeTextShowsUntilTheDelayThenIsPulledIntoRange) {
  QSignalSpy changes(&box, &QSpinBox::valueChanged);
  QSignalSpy settled(&box, &TKestroSpinEdit::Changed);
  Type("400");
  EXPECT_EQ(box.value(), 400);
  EXPECT_EQ(changes.count(), 3);  // 4, 40, 400
  EXPECT_EQ(settled.count(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.value() == 365; }, 2000));
  EXPECT_EQ(changes.count(), 4);  // and once more for the correction
  // The correction is a change too: a second settled report follows, now in range.
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled.count() == 2; }, 2000));
  EXPECT_EQ(box.value(), 365);

  Type("0");
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.value() == 1; }, 2000));
}

TEST_F(SpinFixture, ChangesInsideTheDelayGiveOneReport) {
  QSignalSpy settled(&box, &TKestroSpinEdit::Changed);
  for (const char* v : {"5", "6", "7"}) {
    Type(v);
    QTest::qWait(100);
  }
  EXPECT_EQ(settled.count(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled.count() == 1; }, 2000));
  QTest::qWait(500);
  EXPECT_EQ(settled.count(), 1);
  EXPECT_EQ(box.value(), 7);
}

TEST_F(SpinFixture, DelayZeroNeverReportsNorCorrects) {
  box.SetDelay(0);
  QSignalSpy settled(&box, &TKestroSpinEdit::Changed);
  Type("999");
  QTest::qWait(500);
  EXPECT_EQ(settled.count(), 0);
  EXPECT_EQ(box.value(), 999);
  EXPECT_THROW(box.SetDelay(-1), std::out_of_range);
}

TEST_F(SpinFixture, ArrowStepsStayInRangeAndZeroBoundsMeanNoBound) {
  box.SetValue(365);
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.value(), 365);
  box.SetMinValue(0);
  box.SetMaxValue(0);
  box.SetValue(-5);
  QTest::qWait(500);
  EXPECT_EQ(box.value(), -5);
}
