/*
 * Implements the platform services on top of Qt. The notifier calls build their modal boxes
 * through RunBox, and Q converts the UTF-8 strings of the interfaces to Qt's. InstallQtSeams hands
 * one object of each kind to the seams, after which calls made through them end up here.
 */
#include "kestro_qt/seams_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "kestro/trash.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon IconOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Error: return QMessageBox::Critical;
    case TMsgKind::Warning: return QMessageBox::Warning;
    default: return QMessageBox::Information;
  }
}

// The main label takes the whole text: the informative label of a QMessageBox would
// render markup.
int RunBox(QMessageBox::Icon icon, const std::string& caption, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
  // The constructor gets an empty text so that the real one is set only after the format is plain;
  // in Qt's automatic mode a file name holding tags could be rendered as markup.
  QMessageBox box(icon, Q(caption), QString(), buttons, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setDefaultButton(byDefault);
  return box.exec();
}
}  // namespace

void TQtNotifier::Show(TMsgKind kind, const std::string& caption, const std::string& title,
                       const std::string& text) {
  const QString body = title.empty() ? Q(text) : Q(title) + QStringLiteral("\n\n") + Q(text);
  RunBox(IconOf(kind), caption, body, QMessageBox::Ok, QMessageBox::Ok);
}

bool TQtNotifier::Ask(const std::string& caption, const std::string& text) {
  // Only an explicit Yes counts, and Enter falls on No.
  return RunBox(QMessageBox::Question, caption, Q(text), QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No) == QMessageBox::Yes;
}

TSaveAnswer TQtNotifier::AskSave(const std::string& caption, const std::string& text) {
  switch (RunBox(QMessageBox::Question, caption, Q(text), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                 QMessageBox::Save)) {
    case QMessageBox::Save: return TSaveAnswer::Save;
    case QMessageBox::Discard: return TSaveAnswer::Discard;
    default: return TSaveAnswer::Cancel;
  }
}

bool TQtClipboard::PutText(const std::string& text) {
  // The clipboard exists only with a GUI application; without one, or under a plain
  // QCoreApplication, the call fails instead of touching it.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QGuiApplication::clipboard()->setText(Q(text));
  return true;
}

bool TQtClipboard::GetText(std::string& text) {
  text.clear();
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  text = QGuiApplication::clipboard()->text().toStdString();
  return true;
}

// Pending handlers run inside this call, so a caller must expect its state to have changed on
// return.
void TQtEventPump::ProcessEvents() { QCoreApplication::processEvents(); }

bool TQtShell::OpenDocument(const std::string& target) {
  if (target.empty()) return false;
  const QString t = Q(target);
  // Files are tried first: notes.txt opens as a file if it exists, otherwise it has no scheme and
  // is refused below. A leading slash is taken as a path even when nothing is there.
  if (t.startsWith(QChar('/')) || QFileInfo::exists(t))
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath()));
  const QUrl url(t, QUrl::StrictMode);
  static const QStringList kSchemes = {"http", "https", "mailto", "file"};
  if (!url.isValid() || !kSchemes.contains(url.scheme())) return false;
  return QDesktopServices::openUrl(url);
}

bool TQtShell::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return false;
  QStringList list;
  // Arguments go over as a list with no shell between, so one holding spaces stays one argument.
  for (const auto& a : args) list << Q(a);
  return QProcess::startDetached(Q(program), list);
}

// Qt 6.4's QFile::moveToTrash moves the file into the current folder when the user's
// data folder does not exist yet; our own trash code creates the trash or refuses.
bool TQtShell::MoveToTrash(const std::string& path) { return !path.empty() && MoveToFreedesktopTrash(path); }

void TQtBeeper::Beep(int, int) { QApplication::beep(); }

void InstallQtSeams() {
  seams::SetNotifier(std::make_unique<TQtNotifier>());
  seams::SetClipboard(std::make_unique<TQtClipboard>());
  seams::SetEventPump(std::make_unique<TQtEventPump>());
  seams::SetShell(std::make_unique<TQtShell>());
  seams::SetBeeper(std::make_unique<TQtBeeper>());
}
