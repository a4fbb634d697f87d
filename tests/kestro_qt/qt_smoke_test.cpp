/*
 * Checks that a filled 4 by 3 QImage reads back red at its last pixel.
 */
#include <QImage>
#include <gtest/gtest.h>

TEST(QtLayer, OffscreenPlatformDrawsIntoImages) {
  QImage image(4, 3, QImage::Format_ARGB32);
  image.fill(Qt::red);
  EXPECT_EQ(image.pixel(3, 2), qRgb(255, 0, 0));
}
