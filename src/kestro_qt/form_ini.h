// Saving and restoring windows and their controls in the settings file. A window keeps
// its state and normal bounds under "<name>-WindowState", "-Top", "-Left", "-ClWidth"
// and "-ClHeight"; each supported control keeps one value under its object name:
//   QAction checked (Boolean), QCheckBox state (0 unchecked, 1 checked, 2 greyed),
//   TKestroPathEdit path, QComboBox index, QLineEdit text, QTabWidget index,
//   QRadioButton checked, QButtonGroup index of the checked button, QSlider position
//   (track bars of every kind), TKestroShape brush colour (a value that is no colour
//   keeps the current one), QSpinBox value, QSplitter position of its first handle
//   (applied again once the splitter is laid out; a pane that cannot collapse keeps its
//   minimum), TKestroDirListBox folder (restored only while it exists).
// Objects without a name, Qt's own parts ("qt_" names) and the inner parts of supported
// controls are not the window's controls and are skipped.
#pragma once
#include <QObject>
#include <QWidget>

#include "kestro/ini_file.h"

bool IsSupported(const QObject* component);
// A window: its keys; a supported control: its key. An unsupported class throws
// EKestroIni "Unsupported control: <class>, <name>"; an object without a name fails an
// assertion.
void Write(TKestroIniFile& ini, QObject* component);
// As Write, reading back; a missing key leaves the control as it is.
void Read(TKestroIniFile& ini, QObject* component);
// The window's keys, then every supported named control inside it, in creation order.
void SaveForm(TKestroIniFile& ini, QWidget* form);
void LoadForm(TKestroIniFile& ini, QWidget* form);
// Every supported named control directly inside the container.
void WriteGroup(TKestroIniFile& ini, QWidget* container);
void ReadGroup(TKestroIniFile& ini, QWidget* container);
// SaveForm / LoadForm in the default settings file, section = the window's name.
void SaveFormToIni(QWidget* form);
void LoadFormFromIni(QWidget* form);

// The bounds moved and shrunk as needed to lie on one of the screens present.
QRect ClampToScreens(const QRect& bounds);
