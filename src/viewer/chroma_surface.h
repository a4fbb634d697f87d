// The two small widgets of a trace display: the surface that shows its picture and
// takes the mouse, and the peak-height up-down control of its tool panel.
#pragma once
#include <QWidget>
#include <functional>

class QMenu;
class QToolButton;
class TChromaDisplay;

class TChromaSurface : public QWidget {
  Q_OBJECT
public:
  explicit TChromaSurface(TChromaDisplay* display);
  QMenu* PopupMenu = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TChromaDisplay* FDisplay;
};

// Two arrow buttons over a position in Min..Max; every step that moves the position
// reports its direction.
class TChromaUpDown : public QWidget {
  Q_OBJECT
public:
  explicit TChromaUpDown(QWidget* parent, int Min, int Max);
  int Position() const { return FPosition; }
  QToolButton* UpButton() const { return FUp; }
  QToolButton* DownButton() const { return FDown; }
  std::function<void(bool Up)> OnChanging;
  void Step(bool Up);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QToolButton *FUp, *FDown;
  int FMin, FMax, FPosition = 0;
};
