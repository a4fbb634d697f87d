/*
 * Turns slider positions into the verbosity filter of an attached log view. Every later change of
 * position reaches TrackBarChange, which sets the log's level, rewrites the label from it and then
 * calls OnVerbChanged. With no log attached the change is only remembered, and SetLog applies the
 * position later.
 */
#include "kestro_qt/rich_log_trckbr.h"

#include <QHBoxLayout>
#include <stdexcept>

#include "kestro_qt/rich_log.h"

TRichLogTrckbr::TRichLogTrckbr(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  lblVerb = new QLabel;
  lblVerb->setTextFormat(Qt::PlainText);
  lblVerb->setFixedWidth(100);
  lblVerb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblVerb->setText(QStringLiteral("Log verbosity"));
  lblVerb->setToolTip(QStringLiteral("Hide all messages below this level. (Default level= Info)"));
  setRange(1, 6);
  setPageStep(1);
  setTickPosition(QSlider::TicksBelow);
  setValue(3);
  // Connected after the first position, so creating the bar changes no view.
  connect(this, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
  setToolTip(QStringLiteral("Hide all messages below this level"));
  setObjectName(QStringLiteral("VerbosityTrackbar"));
}

TRichLogTrckbr::~TRichLogTrckbr() {
  // A layout that took the label in gives it a parent, which deletes it; QPointer is null if that
  // has already happened.
  if (lblVerb && !lblVerb->parent()) delete lblVerb;
}

TLogVerb TRichLogTrckbr::PositionToVerbosity(int position) {
  if (position < 1 || position > 6) throw std::invalid_argument("Invalid verbosity number!");
  // Positions count from 1 and levels from 0: the starting position 3 becomes level 2.
  return static_cast<TLogVerb>(position - 1);
}

void TRichLogTrckbr::SetLog(TRichLog* log) {
  FRichLog = log;
  if (FRichLog && FPending) TrackBarChange();
}

void TRichLogTrckbr::TrackBarChange() {
  if (!FRichLog) {
    FPending = true;
    return;
  }
  FPending = false;
  FRichLog->SetVerbosity(PositionToVerbosity(value()));
  lblVerb->setText(QStringLiteral("Log verbosity: ") + QString::fromStdString(FRichLog->VerbosityAsString()));
  if (OnVerbChanged) OnVerbChanged(*this);
}

QWidget* NewVerbosityPanel(TRichLogTrckbr& bar, QWidget* parent) {
  auto* panel = new QWidget(parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(bar.Label());
  row->addWidget(&bar, 1);
  panel->resize(260, 27);
  return panel;
}
