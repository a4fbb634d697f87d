#include "kestro_qt/spin_edit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
// A box already past its start-up check, with a short delay so the tests stay quick.
struct SpinFixture : ::testing::Test {
  TKestroSpinEdit box;
  void SetUp() override {
    box.SetDelay(80);
    box.SetMinValue(1);
    box.SetMaxValue(365);
    box.show();
    QTest::qWait(150);  // the check that runs once after creation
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.value() == 365; }, 1000));
  EXPECT_EQ(changes.count(), 4);  // and once more for the correction
  // The correction is a change too: a second settled report follows, now in range.
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled.count() == 2; }, 1000));
  EXPECT_EQ(box.value(), 365);

  Type("0");
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.value() == 1; }, 1000));
}

TEST_F(SpinFixture, ChangesInsideTheDelayGiveOneReport) {
  box.SetDelay(200);
  QSignalSpy settled(&box, &TKestroSpinEdit::Changed);
  for (const char* v : {"5", "6", "7"}) {
    Type(v);
    QTest::qWait(60);
  }
  EXPECT_EQ(settled.count(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled.count() == 1; }, 1000));
  QTest::qWait(300);
  EXPECT_EQ(settled.count(), 1);
  EXPECT_EQ(box.value(), 7);
}

TEST_F(SpinFixture, DelayZeroNeverReportsNorCorrects) {
  box.SetDelay(0);
  QSignalSpy settled(&box, &TKestroSpinEdit::Changed);
  Type("999");
  QTest::qWait(200);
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
  QTest::qWait(150);
  EXPECT_EQ(box.value(), -5);
}
