/*
 * Resizes a sibling widget while the user drags the bar. A press finds the neighbour and stores it
 * in control_, which marks the drag as running; moves compute a size, offer it to CanResize and
 * keep it in newSize_; release applies it through UpdateSize and ends in StopSizing. Escape goes
 * straight to StopSizing. With rsUpdate each accepted move is applied at once, while the line
 * styles only shift a feedback bar until release.
 */
#include "kestro_qt/splitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {
bool Vertical(TAlign a) { return a == TAlign::alTop || a == TAlign::alBottom; }

// Paints the drag feedback: an inverted bar, or a dither pattern for rsPattern.
class TSplitLine : public QWidget {
public:
  TSplitLine(QWidget* parent, bool pattern) : QWidget(parent), pattern_(pattern) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (pattern_) {
      p.fillRect(rect(), Qt::white);
      p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    } else {
      p.fillRect(rect(), palette().color(QPalette::WindowText));
    }
  }

private:
  bool pattern_;
};
}  // namespace

TKestroSplitter::TKestroSplitter(QWidget* parent) : QWidget(parent) {
  resize(3, 100);
  SetAlign(TAlign::alLeft);
  Color = palette().color(QPalette::Button);
}

// The feedback bar is a child of the parent, so it would outlive a splitter destroyed in mid-drag.
TKestroSplitter::~TKestroSplitter() { delete line_.data(); }

void TKestroSplitter::SetAlign(TAlign a) {
  align_ = a;
  setCursor(Vertical(a) ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TKestroSplitter::SetBeveled(bool on) {
  beveled_ = on;
  update();
}

bool TKestroSplitter::FireCanResize(int& newSize) {
  bool accept = true;
  // Receivers answer through the references, so they must be connected directly, not queued.
  emit CanResize(this, newSize, accept);
  return accept;
}

bool TKestroSplitter::AcceptNewSize(int& newSize) {
  const bool ok = FireCanResize(newSize);
  // CalcSplitSize never gives less than minSize_, so reaching the minimum collapses the neighbour:
  // with minSize_ 30 a drag to 12 gives 30, which becomes 0.
  if (ok && AutoSnap && newSize <= minSize_) newSize = 0;
  return ok;
}

// The first visible, enabled sibling that holds the point just outside the aligned
// side; a sibling of zero extent counts one pixel towards that side.
QWidget* TKestroSplitter::FindControl() const {
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  QPoint p = pos();
  switch (align_) {
    case TAlign::alTop: p.ry() -= 1; break;
    case TAlign::alBottom: p.ry() += height(); break;
    case TAlign::alLeft: p.rx() -= 1; break;
    case TAlign::alRight: p.rx() += width(); break;
    default: return nullptr;
  }
  const bool towardsStart = align_ == TAlign::alTop || align_ == TAlign::alLeft;
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == this || w == line_.data() || w->isWindow() || w->isHidden() || !w->isEnabled()) continue;
    QRect r = w->geometry();
    // An empty rectangle contains no point, so a collapsed neighbour could not be found and pulled
    // open again. For a left bar at x 50 the probe is at 49; the neighbour at 50 is widened to one
    // pixel and moved to 49.
    if (r.width() == 0) {
      r.setWidth(1);
      if (towardsStart) r.translate(-1, 0);
    }
    if (r.height() == 0) {
      r.setHeight(1);
      if (towardsStart) r.translate(0, -1);
    }
    if (r.contains(p)) return w;
  }
  return nullptr;
}

void TKestroSplitter::CalcSplitSize(QPoint pos, int& newSize, int& split) const {
  // Positions are relative to the bar. With rsUpdate the bar follows the neighbour, so split is
  // the step since the last resize, added to the current extent; with a line it is the whole
  // distance from the press.
  split = Vertical(align_) ? pos.y() - downPos_.y() : pos.x() - downPos_.x();
  int raw = 0;
  switch (align_) {
    case TAlign::alLeft: raw = control_->width() + split; break;
    case TAlign::alRight: raw = control_->width() - split; break;
    case TAlign::alTop: raw = control_->height() + split; break;
    case TAlign::alBottom: raw = control_->height() - split; break;
    default: break;
  }
  newSize = raw < minSize_ ? minSize_ : raw;
  if (newSize != raw) {
    // Moves the line back by what the minimum added: a left neighbour 100 wide, dragged by -90
    // with minSize_ 30, gives raw 10, newSize 30 and split -70.
    if (align_ == TAlign::alLeft || align_ == TAlign::alTop) split += newSize - raw;
    else split += raw - newSize;
  }
}

void TKestroSplitter::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  control_ = FindControl();
  downPos_ = e->position().toPoint();
  if (!control_) return;
  CalcSplitSize(downPos_, newSize_, split_);
  // Watches the whole application, since the key press for Escape goes to whichever widget has the
  // focus.
  qApp->installEventFilter(this);
  if (ResizeStyle == TResizeStyle::rsLine || ResizeStyle == TResizeStyle::rsPattern) {
    line_ = new TSplitLine(parentWidget(), ResizeStyle == TResizeStyle::rsPattern);
    ToggleLine();
  }
}

void TKestroSplitter::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  if (!(e->buttons() & Qt::LeftButton) || !control_) return;
  int size = 0, split = 0;
  CalcSplitSize(e->position().toPoint(), size, split);
  // A refused size leaves the last accepted one in newSize_, and release applies that.
  if (!AcceptNewSize(size)) return;
  if (lineVisible_) ToggleLine();
  newSize_ = size;
  split_ = split;
  if (ResizeStyle == TResizeStyle::rsUpdate) UpdateSize();
  else if (line_) ToggleLine();
}

void TKestroSplitter::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (!control_) return;
  if (lineVisible_) ToggleLine();
  // Must come before StopSizing, which clears control_ and would make this do nothing.
  UpdateSize();
  StopSizing();
}

bool TKestroSplitter::eventFilter(QObject* watched, QEvent* e) {
  if (control_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // Sizes already applied under rsUpdate stay; with a line the neighbour keeps its old size.
    StopSizing();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void TKestroSplitter::StopSizing() {
  if (control_) {
    if (lineVisible_) ToggleLine();
    control_ = nullptr;
    qApp->removeEventFilter(this);
    delete line_.data();
  }
  emit Moved(this);
}

void TKestroSplitter::ToggleLine() {
  lineVisible_ = !lineVisible_;
  if (!line_) return;
  QRect r = geometry();
  if (Vertical(align_)) r.translate(0, split_);
  else r.translate(split_, 0);
  line_->setGeometry(r);
  line_->setVisible(lineVisible_);
  if (lineVisible_) line_->raise();
}

void TKestroSplitter::UpdateSize() {
  if (newSize_ == oldSize_ || !control_) return;
  QWidget* c = control_;
  const bool inLayout = c->parentWidget() && c->parentWidget()->layout() &&
                        c->parentWidget()->layout()->indexOf(c) >= 0;
  // A layout would overrule plain geometry, so the extent is fixed instead.
  if (inLayout) {
    if (Vertical(align_)) c->setFixedHeight(newSize_);
    else c->setFixedWidth(newSize_);
  } else {
    QRect g = c->geometry();
    switch (align_) {
      case TAlign::alTop: g.setHeight(newSize_); break;
      case TAlign::alLeft: g.setWidth(newSize_); break;
      // The far edge stays put: top 100, height 50 and new size 30 give top 120.
      case TAlign::alBottom: g.setTop(g.top() + g.height() - newSize_); g.setHeight(newSize_); break;
      case TAlign::alRight: g.setLeft(g.left() + g.width() - newSize_); g.setWidth(newSize_); break;
      default: break;
    }
    c->setGeometry(g);
    Follow(c);
  }
  update();
  emit Moved(this);
  oldSize_ = newSize_;
}

// Without a layout nothing re-aligns the bar, so it moves to the neighbour's edge.
void TKestroSplitter::Follow(QWidget* n) {
  const QRect g = n->geometry();
  switch (align_) {
    case TAlign::alTop: move(x(), g.top() + g.height()); break;
    case TAlign::alBottom: move(x(), g.top() - height()); break;
    case TAlign::alLeft: move(g.left() + g.width(), y()); break;
    case TAlign::alRight: move(g.left() - width(), y()); break;
    default: break;
  }
}

void TKestroSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Color);
  if (beveled_) {
    // Lengthened past both ends so that only the long sides of the frame show, light on one and
    // dark on the other.
    QRect r = rect();
    if (Vertical(align_)) r.adjust(-2, 1, 2, -1);
    else r.adjust(1, -2, -1, 2);
    r.translate(1, 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.translate(-2, -2);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  emit Painted(this);
}
