/*
 * Draws a black-framed box in the brush colour; setting a different colour schedules a repaint.
 */
#include "kestro_qt/kestro_shape.h"

#include <QPainter>

#include "kestro_qt/qt_values.h"

TKestroShape::TKestroShape(QWidget* parent) : QWidget(parent) {}

void TKestroShape::SetBrushColor(TKestroColor color) {
  if (color == brushColor_) return;
  brushColor_ = color;
  update();
}

void TKestroShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(ToQColor(brushColor_));
  // The one-pixel pen would otherwise put the right and bottom edges outside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
