// The window-level settings: banner, opacity, start with the session, tray icon, desktop
// shortcut and the help system's hints.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QToolTip>

#include "kestro/app_name.h"
#include "kestro/auto_start.h"
#include "kestro/message_boxes.h"
#include "kestro/shell_utils.h"
#include "kestro_qt/gradient.h"
#include "kestro_qt/kestro_shape.h"
#include "viewer/main_form.h"

// Handles the window-level switches and filters events for hints and colour swatches. Minimising
// can trade the window for the tray icon, and TrayIconClick is the one way back, shared by the
// tray check box and the exit command. Handlers read the controls when they run, and FSaved turns
// off both the hints and the colour changes.
void TMainForm::btnXClick() { Ads->setVisible(!BannerVisible()); }

void TMainForm::btnDesktopShCutClick() {
  // The call stands first so that the shortcut is made even without a log; only the warning needs
  // FRamLog.
  if (!MakeExeShortcut(AppName, true) && FRamLog)
    FRamLog->AddWarn("The desktop shortcut could not be created.");
}

void TMainForm::chkAutoStartClick() {
  if (!RegisterExeAutoStart(chkAutoStart->isChecked()) && FRamLog)
    FRamLog->AddWarn("The start with the desktop session could not be changed.");
}

void TMainForm::chkTrayIconClick() {
  // Unticking the box while the window is in the tray brings it back.
  if (!chkTrayIcon->isChecked() && TrayIcon->isVisible()) TrayIconClick();
}

void TMainForm::spnOpacityChange() {
  setWindowOpacity(spnOpacity->value() >= 255 ? 1.0 : spnOpacity->value() / 255.0);
}

void TMainForm::spnHideHintChange() {
  // Read when each hint is shown (CanShowHint); nothing is kept elsewhere.
}

// Minimising with "Minimize to tray" hides the window behind the tray icon.
void TMainForm::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Without a system tray the window is left minimised, as hiding it would leave no icon to
  // restore it from.
  if (!chkTrayIcon || !chkTrayIcon->isChecked() || !QSystemTrayIcon::isSystemTrayAvailable()) return;
  TrayIcon->show();
  // Queued, so the window hides only after this state change has been fully handled.
  QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
}

void TMainForm::TrayIconClick() {
  TrayIcon->hide();
  showNormal();
  activateWindow();
}

void TMainForm::mnuExitClick() {
  if (TrayIcon->isVisible()) TrayIconClick();
  close();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::ToolTip) return CanShowHint(watched, e);
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* shape = qobject_cast<TKestroShape*>(watched);
    if (shape && shape->window() == this && !FSaved) colorChanged(shape);
  }
  return QMainWindow::eventFilter(watched, e);
}

bool TMainForm::CanShowHint(QObject* watched, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this || FSaved) return false;
  if (radHintsOff->isChecked()) return true;  // swallowed: no pop-up hints
  const QString hint = w->toolTip();
  if (hint.isEmpty()) return false;
  // A hint may hold two texts, "short|long": the status bar shows the last part and the pop-up the
  // first. Without a bar character both show the whole text.
  if (radHintsStatBar->isChecked()) statusBar()->showMessage(hint.section('|', -1));
  auto* help = static_cast<QHelpEvent*>(e);
  QToolTip::showText(help->globalPos(), hint.section('|', 0, 0), w, QRect(), spnHideHint->value());
  return true;
}
