/*
 * Runs one HTTP or HTTPS GET on a worker thread and collects the body in memory. DownloadBytes
 * sets up and starts the worker, then polls DownloadEnded while it processes the caller's events;
 * DownloadString decodes the result. On the worker, run clears the old results, calls Fetch and
 * stores DownloadEnded last, so that flag guards FData and FError. Address, headers and limits
 * must be set before the start, since the worker reads them without a lock.
 */
#include "kestro_qt/download_thread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "kestro/code_page.h"
#include "kestro/text_lines.h"

namespace {
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool IsWebAddress(const std::string& address) {
  const QUrl url(Q(address), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // The scheme alone is not enough: an address without a host is refused too.
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

void AddHeaders(QNetworkRequest& request, const std::string& header) {
  for (const std::string& line : SplitLines(header)) {
    // Only the first colon separates, so "X-Time: 10:30" keeps "10:30" as its value. Lines without
    // a name are skipped.
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    request.setRawHeader(QByteArray::fromStdString(line.substr(0, colon)).trimmed(),
                         QByteArray::fromStdString(line.substr(colon + 1)).trimmed());
  }
}
}  // namespace

// The thread must have ended before the members that Fetch uses are destroyed.
TWinInetObj::~TWinInetObj() { wait(); }

void TWinInetObj::SetURL(const std::string& address) {
  if (!IsWebAddress(address))
    throw std::invalid_argument("Invalid URL address. The URL does not start with 'http'.");
  FUrl = address;
}

void TWinInetObj::run() {
  DownloadEnded.store(false);
  FData.clear();
  FError.clear();
  // An exception leaving run would end the program, so it becomes an error text. This covers
  // OnDownload as well: if it throws, the download counts as failed.
  try {
    Fetch();
  } catch (const std::exception& e) {
    FError = e.what();
    DownloadComplete.store(false);
  } catch (...) {
    FError = "unexpected failure";
    DownloadComplete.store(false);
  }
  // Release: the waiting thread sees FData and DownloadComplete final once it sees this.
  DownloadEnded.store(true, std::memory_order_release);
}

void TWinInetObj::Fetch() {
  if (FUrl.empty()) {
    FError = "no address";
    return;
  }
  // Created here and not as a member, so that it belongs to the worker thread, whose event loop
  // below drives it.
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(Q(FUrl), QUrl::StrictMode));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(TimeoutMs);
  if (!UserAgent.empty()) request.setHeader(QNetworkRequest::UserAgentHeader, Q(UserAgent));
  AddHeaders(request, Header);

  QEventLoop loop;
  // Declared after manager, so the reply is destroyed first; the manager would otherwise delete it
  // as its child and leave this pointer to delete it again.
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  bool tooLarge = false;
  // The transfer time-out restarts with every byte; the deadline and an interruption end
  // the download whatever the server does.
  bool pastDeadline = false, interrupted = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] {
    // The flag is set before abort, which ends every reply with the same error whatever the cause;
    // the flags tell the causes apart below.
    pastDeadline = true;
    reply->abort();
  });
  // A zero or negative limit expires on the first pass of the loop.
  deadline.start(std::max(DeadlineMs, 0));
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // requestInterruption only sets a flag and wakes no event loop, so it is polled every 10 ms.
    if (!isInterruptionRequested()) return;
    interrupted = true;
    reply->abort();
  });
  watch.start(10);
  // A chunk that would pass the limit is dropped whole: with MaxBytes 100, 90 bytes held and 20
  // arriving make 110, and FData stays at 90.
  auto overCap = [&](std::int64_t size) {
    if (size <= MaxBytes) return false;
    tooLarge = true;
    reply->abort();
    return true;
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // An announced length over the limit ends the download before the body is read; a body of
    // unannounced length is caught chunk by chunk in readyRead.
    if (length.isValid()) overCap(length.toLongLong());
  });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
    if (tooLarge) return;
    const QByteArray chunk = reply->readAll();
    if (overCap(static_cast<std::int64_t>(FData.size()) + chunk.size())) return;
    FData.append(chunk.constData(), static_cast<size_t>(chunk.size()));
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished does not emit finished again, so nothing would then quit the
  // loop in the normal way.
  if (!reply->isFinished() && !isInterruptionRequested()) loop.exec();
  // A request made before the loop was entered has not been acted on yet.
  if (isInterruptionRequested() && !reply->isFinished()) {
    interrupted = true;
    reply->abort();
  }
  deadline.stop();
  watch.stop();

  // Takes the bytes that no readyRead handler has read, under the same limit.
  if (!tooLarge && reply->isOpen()) {
    const QByteArray rest = reply->readAll();
    if (!overCap(static_cast<std::int64_t>(FData.size()) + rest.size()))
      FData.append(rest.constData(), static_cast<size_t>(rest.size()));
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // The order matters. The causes recorded here come first, because their abort would otherwise be
  // reported as a transfer time-out. The status comes before the general error, because a 404 sets
  // both and "the server answered 404" is wanted.
  if (tooLarge)
    FError = "the answer is larger than " + std::to_string(MaxBytes) + " bytes";
  else if (interrupted)
    FError = "cancelled";
  else if (pastDeadline)
    FError = "no complete answer within " + std::to_string(DeadlineMs) + " ms";
  else if (reply->error() == QNetworkReply::OperationCanceledError ||
           reply->error() == QNetworkReply::TimeoutError)
    FError = "no data for " + std::to_string(TimeoutMs) + " ms";
  else if (status != 0 && (status < 200 || status > 299))
    FError = "the server answered " + std::to_string(status);
  else if (reply->error() != QNetworkReply::NoError)
    FError = reply->errorString().toStdString();
  else if (status == 0)
    FError = "no HTTP answer";
  if (!FError.empty()) return;
  // Set before OnDownload, so the handler sees a complete download; DownloadEnded is still false
  // at that point.
  DownloadComplete.store(true);
  if (OnDownload) OnDownload(*this);
}

namespace {
// While a blocking download runs, the user's input is dropped: the windows do not
// respond. Everything else is handled, a window's close request too (the window system
// counts it as input, so an excluding wait would hold it until the download ended),
// and so is the input of a box opened meanwhile, such as a question on closing.
class TInputBlock : public QObject {
public:
  TInputBlock() : modalBefore_(QApplication::activeModalWidget()) { qApp->installEventFilter(this); }
  ~TInputBlock() override { qApp->removeEventFilter(this); }

protected:
  // Returning true stops the event from reaching its receiver.
  bool eventFilter(QObject* receiver, QEvent* e) override { return IsInput(e->type()) && !InNewModal(receiver); }

private:
  static bool IsInput(QEvent::Type t) {
    switch (t) {
      case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: case QEvent::Wheel: case QEvent::KeyPress: case QEvent::KeyRelease:
      case QEvent::ShortcutOverride: case QEvent::Shortcut: case QEvent::ContextMenu: case QEvent::InputMethod:
      case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd: case QEvent::TouchCancel:
      case QEvent::TabletPress: case QEvent::TabletMove: case QEvent::TabletRelease:
      case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop: case QEvent::NativeGesture:
        return true;
      default:
        return false;
    }
  }
  bool InNewModal(QObject* receiver) const {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal box that was open before the download stays blocked like the other windows; only one
    // opened since gets input.
    if (!modal || modal == modalBefore_) return false;
    if (auto* w = qobject_cast<QWidget*>(receiver)) return w->window() == modal;
    // Input reaches the native window object before the widget, so both must be let through.
    return receiver == modal->windowHandle();
  }
  // Becomes null when that box is deleted, so a new box at the same address is not mistaken for
  // it.
  QPointer<QWidget> modalBefore_;
};
}  // namespace

bool DownloadBytes(const std::string& address, std::string& bytes, bool Blocking,
                   const RDownloadLimits& limits, std::string* error) {
  bytes.clear();
  if (error) error->clear();
  TWinInetObj worker;
  worker.UserAgent = QCoreApplication::applicationName().isEmpty()
                         ? "Mozilla/5.0"
                         : QCoreApplication::applicationName().toStdString();
  // May throw; the thread has not started yet and the outputs are already cleared.
  worker.SetURL(address);
  worker.TimeoutMs = limits.TimeoutMs;
  worker.DeadlineMs = limits.DeadlineMs;
  worker.MaxBytes = limits.MaxBytes;
  worker.start();
  std::optional<TInputBlock> block;
  // The input block needs a widget application and its GUI thread; elsewhere Blocking changes
  // nothing.
  if (Blocking && qobject_cast<QApplication*>(QCoreApplication::instance()) &&
      QThread::currentThread() == qApp->thread())
    block.emplace();
  while (!worker.DownloadEnded.load(std::memory_order_acquire)) {
    QCoreApplication::processEvents();
    if (limits.Cancelled && limits.Cancelled()) worker.requestInterruption();
    // Waits up to 5 ms for the thread to end, which keeps this loop from spinning.
    worker.wait(5);
  }
  // DownloadEnded is stored inside run, slightly before the thread itself has ended.
  worker.wait();
  bytes = worker.Data();
  if (error) *error = worker.ErrorText();
  return worker.DownloadComplete.load();
}

bool DownloadString(const std::string& address, std::string& text, bool Blocking,
                    const RDownloadLimits& limits, std::string* error) {
  text.clear();
  std::string bytes;
  const bool ok = DownloadBytes(address, bytes, Blocking, limits, error);
  // A lone byte E9 is not valid UTF-8 and becomes "é". The text is filled after a failure too.
  text = IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
  return ok;
}
