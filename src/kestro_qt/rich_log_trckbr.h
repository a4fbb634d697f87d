// The verbosity track bar of a TRichLog: positions 1..6 are the levels verbose..errors.
// It is a slider, so form persistence stores its position like any track bar. A position
// set before a log is attached (restored settings) is kept and applied on attachment.
#pragma once
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <functional>

#include "kestro/log_levels.h"

class TRichLog;
class TRichLogTrckbr;
using TTrckbrEvent = std::function<void(TRichLogTrckbr& Sender)>;

class TRichLogTrckbr : public QSlider {
  Q_OBJECT
public:
  explicit TRichLogTrckbr(QWidget* parent = nullptr);
  ~TRichLogTrckbr() override;

  TRichLog* Log() const { return FRichLog; }
  // Changes neither the view nor the position, unless a position set while no log was
  // attached is still waiting: the view then takes it.
  void SetLog(TRichLog* log);
  TTrckbrEvent OnVerbChanged;

  // "Log verbosity" until the first change, then "Log verbosity: " and the level's name.
  // It has no parent of its own: the form places it (see NewVerbosityPanel).
  QLabel* Label() const { return lblVerb; }

  // Position 1..6 to lvVerbose..lvErrors; throws std::invalid_argument otherwise.
  static TLogVerb PositionToVerbosity(int position);

private:
  void TrackBarChange();
  TRichLog* FRichLog = nullptr;
  bool FPending = false;
  QPointer<QLabel> lblVerb;
};

// A 260 x 27 panel: the track bar's label (100 wide) on the left, the track bar filling the rest.
QWidget* NewVerbosityPanel(TRichLogTrckbr& bar, QWidget* parent = nullptr);
