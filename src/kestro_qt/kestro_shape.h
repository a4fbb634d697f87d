// A plain filled rectangle whose brush colour the settings file keeps (a colour swatch).
#pragma once
#include <QWidget>

#include "kestro/ini_values.h"

class TKestroShape : public QWidget {
  Q_OBJECT
public:
  explicit TKestroShape(QWidget* parent = nullptr);
  TKestroColor BrushColor() const { return brushColor_; }
  void SetBrushColor(TKestroColor color);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  TKestroColor brushColor_ = 0xFFFFFF;
};
