/*
 * Gives a trace display its drawing surface and a two-button stepper. The surface holds no picture
 * of its own: it paints the one its display supplies and hands presses and double clicks back to
 * it. The stepper moves a position by one within its limits and reports each step through
 * OnChanging.
 */
#include "viewer/chroma_surface.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "viewer/chroma_display.h"

TChromaSurface::TChromaSurface(TChromaDisplay* display) : QWidget(display), FDisplay(display) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChromaSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Opaque painting means Qt clears nothing beforehand, so the fill must cover whatever the image
  // leaves free.
  p.fillRect(rect(), QColor::fromRgb(FDisplay->ColorBckgrnd()));
  p.drawImage(0, 0, FDisplay->Surface());
}

void TChromaSurface::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  FDisplay->DisplayMouseDown(pos.x(), pos.y());
}

void TChromaSurface::mouseDoubleClickEvent(QMouseEvent*) { FDisplay->DisplayDblClick(); }

void TChromaSurface::contextMenuEvent(QContextMenuEvent* event) {
  if (PopupMenu) PopupMenu->popup(event->globalPos());
}

TChromaUpDown::TChromaUpDown(QWidget* parent, int Min, int Max)
    : QWidget(parent), FUp(new QToolButton(this)), FDown(new QToolButton(this)), FMin(Min), FMax(Max) {
  FUp->setArrowType(Qt::UpArrow);
  FDown->setArrowType(Qt::DownArrow);
  FUp->setAutoRepeat(true);
  FDown->setAutoRepeat(true);
  connect(FUp, &QToolButton::clicked, this, [this] { Step(true); });
  connect(FDown, &QToolButton::clicked, this, [this] { Step(false); });
}

void TChromaUpDown::Step(bool Up) {
  const int next = FPosition + (Up ? 1 : -1);
  // At a limit the position stays and OnChanging is not called.
  if (next < FMin || next > FMax) return;
  FPosition = next;
  if (OnChanging) OnChanging(Up);
}

void TChromaUpDown::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  FUp->setGeometry(0, 0, width(), half);
  FDown->setGeometry(0, half, width(), height() - half);
}
