// A thin bar the user drags to resize the sibling it is aligned against. Only a
// minimum size applies, never a maximum. Neighbours placed in a layout get a fixed
// extent along the drag axis; free-placed ones are resized and the bar follows them.
#pragma once
#include <QPoint>
#include <QPointer>
#include <QWidget>

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

class TKestroSplitter : public QWidget {
  Q_OBJECT
public:
  explicit TKestroSplitter(QWidget* parent = nullptr);
  ~TKestroSplitter() override;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);
  bool AutoSnap = true;
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool on);
  int MinSize() const { return minSize_; }
  void SetMinSize(int v) { minSize_ = v < 1 ? 1 : v; }
  TResizeStyle ResizeStyle = TResizeStyle::rsUpdate;
  QColor Color;

  bool Dragging() const { return control_ != nullptr; }
  bool LineVisible() const { return lineVisible_; }

  // Accept starts true; a receiver may change the size and refuse it.
  virtual bool FireCanResize(int& newSize);
  virtual bool AcceptNewSize(int& newSize);

signals:
  void CanResize(TKestroSplitter* sender, int& newSize, bool& accept);
  void Moved(TKestroSplitter* sender);
  void Painted(TKestroSplitter* sender);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QWidget* FindControl() const;
  void CalcSplitSize(QPoint pos, int& newSize, int& split) const;
  void UpdateSize();
  void StopSizing();
  void ToggleLine();
  void Follow(QWidget* neighbour);

  TAlign align_ = TAlign::alLeft;
  bool beveled_ = false;
  int minSize_ = 1;
  QPointer<QWidget> control_;
  QPoint downPos_;
  int newSize_ = 0;
  int oldSize_ = -1;
  int split_ = 0;
  bool lineVisible_ = false;
  QPointer<QWidget> line_;  // the feedback bar, a child of the parent while dragging
};
