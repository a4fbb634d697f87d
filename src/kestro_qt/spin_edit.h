// A spin box that reports a settled value: valueChanged/textChanged fire on every
// keystroke, Changed() once the text has been quiet for Delay() ms, after the value has
// been pulled back into MinValue..MaxValue. The box accepts any integer while typing,
// so an out-of-range entry stays visible until the delay has passed.
#pragma once
#include <QSpinBox>
#include <QTimer>

class TKestroSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TKestroSpinEdit(QWidget* parent = nullptr);

  int Delay() const { return delay_; }
  // Negative: std::out_of_range. 0 turns the delayed event off.
  void SetDelay(int ms);

  // A bound of 0 means no bound for the delayed correction. Arrow steps and SetValue
  // keep the value inside the range whenever the two bounds differ.
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetMinValue(int v) { min_ = v; }
  void SetMaxValue(int v) { max_ = v; }

  int Value() const { return value(); }
  void SetValue(int v);

  void stepBy(int steps) override;

signals:
  void Changed(TKestroSpinEdit* sender);

private:
  void Change();
  void Settle();
  int Bounded(int v) const;

  QTimer timer_;
  int delay_ = 1500;
  int min_ = 0;
  int max_ = 0;
};
