// A shown grid control over a small table: header row "H1".."Hn" over the columns,
// column 0 holding the row number, cells "c<col>r<row>".
#pragma once
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <string>

#include "grid_qt/str_grid_control.h"

namespace gridtest {

inline void Fill(TStrGridControl& g, int cols, int rows) {
  TBaseStrGrid& m = g.Grid();
  m.SetColCount(cols);
  m.SetRowCount(rows);
  for (int c = 1; c < cols; ++c) m.SetCell(c, 0, "H" + std::to_string(c));
  for (int r = 1; r < rows; ++r) {
    m.SetCell(0, r, std::to_string(r));
    for (int c = 1; c < cols; ++c) m.SetCell(c, r, "c" + std::to_string(c) + "r" + std::to_string(r));
  }
  m.SetCurrent(1, 1);
  g.UpdateFromGrid();
}

inline void Show(QWidget& w) {
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  QApplication::processEvents();
}

// The control as painted, with the viewport's point p mapped into it.
struct Shot {
  QImage image;
  const TStrGridControl* grid;
  explicit Shot(TStrGridControl& g) : image(g.grab().toImage()), grid(&g) {}
  QColor At(QPoint p) const { return image.pixelColor(grid->viewport()->mapTo(grid, p)); }
  // Pixels of a viewport rectangle that satisfy the test.
  template <class F>
  int Count(QRect r, F test) const {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += test(At({x, y})) ? 1 : 0;
    return n;
  }
};

// The mouse moved over a viewport point with no button held.
inline void Hover(TStrGridControl& g, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, p, g.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(g.viewport(), &e);
}

}  // namespace gridtest
