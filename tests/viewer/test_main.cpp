// The viewer's tests need one application object; they run on the offscreen platform,
// with one screen of 1920 x 1200 so that windows keep the sizes a desktop gives them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    const QString config = QDir::temp().filePath(QString("viewer_tests_screen_%1.json").arg(getpid()));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
      f.write(R"({"screens": [{"name": "Offscreen", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  QFile::remove(QDir::temp().filePath(QString("viewer_tests_screen_%1.json").arg(getpid())));
  return result;
}
