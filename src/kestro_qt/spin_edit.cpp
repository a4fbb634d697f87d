/*
 * Waits for typing to stop before acting on a value. Each text change restarts the single-shot
 * timer through Change, and its timeout runs Settle, which corrects the value and emits Changed.
 * SetValue and stepBy clamp at once.
 */
#include "kestro_qt/spin_edit.h"

#include <climits>
#include <stdexcept>

TKestroSpinEdit::TKestroSpinEdit(QWidget* parent) : QSpinBox(parent) {
  setRange(INT_MIN, INT_MAX);
  timer_.setSingleShot(true);
  timer_.setInterval(delay_);
  connect(&timer_, &QTimer::timeout, this, &TKestroSpinEdit::Settle);
  connect(this, &QSpinBox::textChanged, this, &TKestroSpinEdit::Change);
  // Runs once without user action too, so a value set by a form is checked.
  timer_.start();
}

void TKestroSpinEdit::SetDelay(int ms) {
  if (ms < 0) throw std::out_of_range("TKestroSpinEdit: negative delay");
  delay_ = ms;
  timer_.setInterval(ms);
  if (ms == 0) timer_.stop();
}

int TKestroSpinEdit::Bounded(int v) const {
  // Equal bounds, as in a new box, switch clamping off.
  if (max_ == min_) return v;
  return v < min_ ? min_ : (v > max_ ? max_ : v);
}

void TKestroSpinEdit::SetValue(int v) { setValue(Bounded(v)); }

void TKestroSpinEdit::stepBy(int steps) {
  // In 64 bits a step up from INT_MAX stays there instead of wrapping round.
  const long long v = static_cast<long long>(value()) + static_cast<long long>(steps) * singleStep();
  SetValue(int(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v)));
}

void TKestroSpinEdit::Change() {
  if (delay_ > 0) timer_.start();
}

void TKestroSpinEdit::Settle() {
  timer_.stop();
  if (max_ != 0 && value() > max_) setValue(max_);
  if (min_ != 0 && value() < min_) setValue(min_);
  emit Changed(this);
}
