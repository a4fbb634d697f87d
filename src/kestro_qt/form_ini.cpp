/*
 * Copies the state of windows and their controls into a TKestroIniFile and back. Write and Read
 * each take one object: a top-level widget gets a set of window keys, another object one value
 * under its object name, chosen by its class. The form and group functions collect the named
 * controls through Members and hand them on one by one. A splitter position read before the
 * splitter is laid out waits in a property on the splitter, where a later save finds it too.
 */
#include "kestro_qt/form_ini.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "kestro/app_name.h"
#include "kestro/assertion.h"
#include "kestro/folder_utils.h"
#include "kestro_qt/dir_list.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/path_edit.h"

namespace {
std::string NameOf(const QObject* o) { return o->objectName().toStdString(); }
std::string ClassOf(const QObject* o) { return o->metaObject()->className(); }

bool IsForm(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  return w && w->isWindow();
}

// Qt's check states are 0, 1 (partial), 2; the file keeps 0, 1 (checked), 2 (greyed).
int StoredCheckState(Qt::CheckState s) {
  return s == Qt::Checked ? 1 : (s == Qt::PartiallyChecked ? 2 : 0);
}
Qt::CheckState CheckStateOf(int stored) {
  return stored == 1 ? Qt::Checked : (stored == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// With no button checked, checkedButton() is null and indexOf gives -1; Read ignores that value,
// so the group then stays as it is.
int CheckedIndex(const QButtonGroup* g) {
  return int(g->buttons().indexOf(g->checkedButton()));
}

// A stored position that waits for its splitter to be laid out, kept on the splitter.
constexpr const char* kPendingPos = "kestroPendingPos";

int Extent(const QSplitter* s, const QWidget* w) {
  return s->orientation() == Qt::Horizontal ? w->width() : w->height();
}

// The least a pane keeps when its splitter does not let panes collapse, as the splitter
// itself reckons it: the minimum set on the pane, else its minimum size hint.
int MinExtent(const QSplitter* s, const QWidget* w) {
  const bool across = s->orientation() == Qt::Horizontal;
  const int set = across ? w->minimumWidth() : w->minimumHeight();
  const int hint = across ? w->minimumSizeHint().width() : w->minimumSizeHint().height();
  // A plain widget with neither a minimum nor a hint reports a hint of -1; the floor of 1 keeps
  // such a pane from being squeezed to nothing.
  return std::max(1, set > 0 ? set : hint);
}

// The splitter shares its real extent between its first two panes; a pane that must not
// collapse keeps at least its minimum, so a stored value that would hide it is repaired.
void SetSplitterPos(QSplitter* s, int pos) {
  QList<int> sizes = s->sizes();
  if (sizes.size() < 2) return;
  // Only the first two panes trade space. Before the layout has run both sizes can be 0, and the
  // total is then reckoned from the splitter's own extent less one handle.
  int total = sizes[0] + sizes[1];
  if (total <= 0) total = std::max(1, Extent(s, s) - s->handleWidth());
  int lo = 0, hi = total;
  if (!s->childrenCollapsible()) {
    // The second pane's minimum is taken off first and lo is capped at hi, which keeps the range
    // valid for std::clamp when both minimums do not fit: a total of 100 with minimums of 80 and
    // 60 makes hi and lo 40.
    hi = std::max(0, total - MinExtent(s, s->widget(1)));
    lo = std::min(MinExtent(s, s->widget(0)), hi);
  }
  // With a total of 300 and minimums of 50 and 80 the range is 50 to 220: a stored 0 becomes 50, a
  // stored 290 becomes 220.
  sizes[0] = std::clamp(pos, lo, hi);
  sizes[1] = total - sizes[0];
  s->setSizes(sizes);
}

bool ReadyForPos(const QSplitter* s) {
  return s->isVisible() && Extent(s, s) > 0 && s->count() >= 2 && !s->widget(0)->isHidden() &&
         !s->widget(1)->isHidden();
}

// Before its window is shown a splitter has no extent of its own, and a position set then
// is scaled with the splitter as the window's layout settles. The stored position is
// therefore applied again at every show and resize of the splitter until the events
// that its first showing (with both panes visible) set off have run.
class TPendingSplitterPos : public QObject {
public:
  explicit TPendingSplitterPos(QSplitter* s) : QObject(s), FSplitter(s) { s->installEventFilter(this); }

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::Show && t != QEvent::Resize && t != QEvent::LayoutRequest) return false;
    const QVariant pos = FSplitter->property(kPendingPos);
    if (!pos.isValid() || !ReadyForPos(FSplitter)) return false;
    SetSplitterPos(FSplitter, pos.toInt());
    // Only the first event that finds the splitter ready starts the timer. A zero timer runs once
    // control is back in the event loop, so resizes sent in the meantime still apply the position
    // again.
    if (!FSettling) {
      FSettling = true;
      QTimer::singleShot(0, this, [this] { Settled(); });
    }
    return false;
  }

private:
  // Applies the position a last time and clears the property; from then on SplitterPos reports the
  // real size and the handle can be dragged freely. deleteLater is used because this runs from the
  // object's own timer call.
  void Settled() {
    const QVariant pos = FSplitter->property(kPendingPos);
    if (pos.isValid() && ReadyForPos(FSplitter)) SetSplitterPos(FSplitter, pos.toInt());
    FSplitter->setProperty(kPendingPos, QVariant());
    FSplitter->removeEventFilter(this);
    deleteLater();
  }

  QSplitter* FSplitter;
  bool FSettling = false;
};

// Tries at once, which is enough for a splitter already on screen. Otherwise the position is kept
// as pending; a further call while one is pending only replaces the value, so a splitter has one
// helper at a time.
void RestoreSplitterPos(QSplitter* s, int pos) {
  SetSplitterPos(s, pos);
  if (ReadyForPos(s) && !s->property(kPendingPos).isValid()) return;
  // Has to be read before the property is set, or it would be true each time and no helper would
  // be created.
  const bool waiting = s->property(kPendingPos).isValid();
  s->setProperty(kPendingPos, pos);
  if (!waiting) new TPendingSplitterPos(s);
}

// The position to keep: one still waiting to be applied, else the first pane's extent.
// A hidden first pane has none (the splitter reports 0); nothing is written for it then.
std::optional<int> SplitterPos(const QSplitter* s) {
  // Without this test, saving a window that was loaded but not yet shown would store an unsettled
  // size in place of the position read.
  const QVariant pending = s->property(kPendingPos);
  if (pending.isValid()) return pending.toInt();
  if (s->count() == 0 || s->widget(0)->isHidden()) return std::nullopt;
  return s->sizes().first();
}

std::string Key(const QWidget* form, const char* suffix) { return NameOf(form) + suffix; }

void WriteFormKeys(TKestroIniFile& ini, QWidget* form) {
  const Qt::WindowStates st = form->windowState();
  const int state = st & Qt::WindowMinimized ? 1 : (st & Qt::WindowMaximized ? 2 : 0);
  ini.WriteInteger(Key(form, "-WindowState"), state);
  // A maximised or minimised window is described by its normal bounds.
  QRect r = form->geometry();
  if (state != 0 && form->normalGeometry().isValid()) r = form->normalGeometry();
  // Saving takes the window out of its maximised state, so this has to come after the state and
  // the normal bounds have been read above.
  if (state == 2) form->setWindowState(st & ~Qt::WindowMaximized);
  ini.WriteInteger(Key(form, "-Top"), r.top());
  ini.WriteInteger(Key(form, "-Left"), r.left());
  ini.WriteInteger(Key(form, "-ClWidth"), r.width());
  ini.WriteInteger(Key(form, "-ClHeight"), r.height());
}

void ReadFormKeys(TKestroIniFile& ini, QWidget* form) {
  const QRect now = form->isWindow() && form->normalGeometry().isValid() ? form->normalGeometry()
                                                                        : form->geometry();
  // Each bound starts from the present one, so a file that holds only some of the keys changes
  // only those; with none of them the geometry is not touched.
  int top = now.top(), left = now.left(), w = now.width(), h = now.height();
  bool any = false;
  const auto get = [&](const char* suffix, int& v) {
    if (!ini.ValueExists(Key(form, suffix))) return;
    v = ini.ReadInteger(Key(form, suffix), 0);
    any = true;
  };
  get("-Top", top);
  get("-Left", left);
  get("-ClWidth", w);
  get("-ClHeight", h);
  const Qt::WindowStates sized = Qt::WindowMaximized | Qt::WindowMinimized;
  if (any) {
    QRect r(left, top, std::max(0, w), std::max(0, h));
    if (form->isWindow()) {
      r = ClampToScreens(r);
      // The bounds are the normal ones; the stored state is applied afterwards.
      if (form->windowState() & sized) form->setWindowState(form->windowState() & ~sized);
    }
    form->setGeometry(r);
  }
  // Without a stored state the window keeps its flags, except that restoring the bounds has
  // already cleared maximised and minimised.
  if (!IsForm(form) || !ini.ValueExists(Key(form, "-WindowState"))) return;
  const int state = ini.ReadInteger(Key(form, "-WindowState"), 0);
  Qt::WindowStates st = form->windowState() & ~sized;
  if (state == 1) st |= Qt::WindowMinimized;
  if (state == 2) st |= Qt::WindowMaximized;
  form->setWindowState(st);
}

[[noreturn]] void Unsupported(const QObject* o) {
  throw EKestroIni("Unsupported control: " + ClassOf(o) + ", " + NameOf(o));
}

void CheckName(const QObject* o) {
  KAssert(!o->objectName().isEmpty(), "TKestroIniFile-The control has no name! Class: " + ClassOf(o));
}

bool IsInnerPart(const QObject* o, const QObject* top) {
  for (const QObject* p = o->parent(); p && p != top; p = p->parent())
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const TKestroPathEdit*>(p))
      return true;
  return false;
}

// The named controls of a window (or directly inside a container) that are stored.
QList<QObject*> Members(QWidget* top, Qt::FindChildOptions how) {
  // The search takes QObjects, not just widgets, because actions and button groups are stored too.
  QList<QObject*> out;
  for (QObject* o : top->findChildren<QObject*>(QString(), how)) {
    const QString n = o->objectName();
    if (n.isEmpty() || n.startsWith("qt_") || !IsSupported(o) || IsInnerPart(o, top)) continue;
    out << o;
  }
  return out;
}
}  // namespace

// qobject_cast also accepts derived classes. A class added here needs a branch in both Write and
// Read: without one Write throws, while Read silently leaves the control alone.
bool IsSupported(const QObject* c) {
  return qobject_cast<const QAction*>(c) || qobject_cast<const QCheckBox*>(c) ||
         qobject_cast<const TKestroPathEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
         qobject_cast<const QLineEdit*>(c) || qobject_cast<const QTabWidget*>(c) ||
         qobject_cast<const QRadioButton*>(c) || qobject_cast<const QButtonGroup*>(c) ||
         qobject_cast<const QSlider*>(c) || qobject_cast<const TKestroShape*>(c) ||
         qobject_cast<const QSpinBox*>(c) || qobject_cast<const QSplitter*>(c) ||
         qobject_cast<const TKestroDirListBox*>(c);
}

void Write(TKestroIniFile& ini, QObject* c) {
  KAssert(c != nullptr, "TKestroIniFile-no control");
  if (!c) return;
  CheckName(c);
  // Tested before the classes below, so a supported control shown as a window of its own is stored
  // with window keys, not by its value.
  if (IsForm(c)) return WriteFormKeys(ini, static_cast<QWidget*>(c));
  const std::string key = NameOf(c);
  if (auto* a = qobject_cast<QAction*>(c)) ini.WriteBool(key, a->isChecked());
  else if (auto* cb = qobject_cast<QCheckBox*>(c)) ini.WriteInteger(key, StoredCheckState(cb->checkState()));
  else if (auto* pe = qobject_cast<TKestroPathEdit*>(c)) ini.WriteString(key, pe->Path().toStdString());
  else if (auto* co = qobject_cast<QComboBox*>(c)) ini.WriteInteger(key, co->currentIndex());
  else if (auto* le = qobject_cast<QLineEdit*>(c)) ini.WriteString(key, le->text().toStdString());
  else if (auto* tw = qobject_cast<QTabWidget*>(c)) ini.WriteInteger(key, tw->currentIndex());
  else if (auto* rb = qobject_cast<QRadioButton*>(c)) ini.WriteBool(key, rb->isChecked());
  else if (auto* bg = qobject_cast<QButtonGroup*>(c)) ini.WriteInteger(key, CheckedIndex(bg));
  else if (auto* sl = qobject_cast<QSlider*>(c)) ini.WriteInteger(key, sl->value());
  else if (auto* sh = qobject_cast<TKestroShape*>(c)) ini.WriteColor(key, sh->BrushColor());
  else if (auto* sp = qobject_cast<QSpinBox*>(c)) ini.WriteInteger(key, sp->value());
  else if (auto* sg = qobject_cast<QSplitter*>(c)) {
    // With no position to report the key is not written, and a value from an earlier save stays in
    // place.
    if (const std::optional<int> pos = SplitterPos(sg)) ini.WriteInteger(key, *pos);
  }
  else if (auto* dl = qobject_cast<TKestroDirListBox*>(c)) ini.WriteString(key, dl->Directory().toStdString());
  else Unsupported(c);
}

void Read(TKestroIniFile& ini, QObject* c) {
  KAssert(c != nullptr, "TKestroIniFile-no control");
  if (!c) return;
  CheckName(c);
  if (IsForm(c)) return ReadFormKeys(ini, static_cast<QWidget*>(c));
  // Comes before the key is looked up, so an unsupported class throws even when the file holds
  // nothing for it.
  if (!IsSupported(c)) Unsupported(c);
  const std::string key = NameOf(c);
  if (!ini.ValueExists(key)) return;
  const auto str = [&](const std::string& def = {}) { return QString::fromStdString(ini.ReadString(key, def)); };
  const auto num = [&] { return ini.ReadInteger(key, 0); };
  if (auto* dl = qobject_cast<TKestroDirListBox*>(c)) {
    const std::string folder = ini.ReadString(key, "");
    if (FolderIsPresent(folder)) dl->SetDirectory(QString::fromStdString(folder));
  } else if (auto* a = qobject_cast<QAction*>(c)) a->setChecked(ini.ReadBool(key, false));
  else if (auto* cb = qobject_cast<QCheckBox*>(c)) {
    const Qt::CheckState s = CheckStateOf(num());
    if (s == Qt::PartiallyChecked) cb->setTristate(true);
    cb->setCheckState(s);
  } else if (auto* pe = qobject_cast<TKestroPathEdit*>(c)) pe->SetPath(str(ProgramFolder()));
  else if (auto* co = qobject_cast<QComboBox*>(c)) co->setCurrentIndex(num());
  else if (auto* le = qobject_cast<QLineEdit*>(c)) le->setText(str());
  else if (auto* tw = qobject_cast<QTabWidget*>(c)) tw->setCurrentIndex(num());
  else if (auto* rb = qobject_cast<QRadioButton*>(c)) rb->setChecked(ini.ReadBool(key, false));
  else if (auto* bg = qobject_cast<QButtonGroup*>(c)) {
    const int i = num();
    // The index can be -1 from a group with nothing checked, or too high if the group has lost
    // buttons since; three buttons accept 0 to 2.
    if (i >= 0 && i < bg->buttons().size()) bg->buttons()[i]->setChecked(true);
  } else if (auto* sl = qobject_cast<QSlider*>(c)) sl->setValue(num());
  else if (auto* sp = qobject_cast<QSpinBox*>(c)) sp->setValue(num());
  else if (auto* sg = qobject_cast<QSplitter*>(c)) RestoreSplitterPos(sg, num());
  else if (auto* sh = qobject_cast<TKestroShape*>(c)) sh->SetBrushColor(ini.ReadColor(key, sh->BrushColor()));
}

void SaveForm(TKestroIniFile& ini, QWidget* form) {
  KAssert(form != nullptr, "SaveForm: no form");
  if (!form) return;
  Write(ini, form);
  for (QObject* o : Members(form, Qt::FindChildrenRecursively)) Write(ini, o);
}

// The window gets its bounds before its controls are read, so splitter positions are applied after
// the resize. The controls' setters emit their usual signals, and a connected slot may run while
// later controls still hold their old values.
void LoadForm(TKestroIniFile& ini, QWidget* form) {
  KAssert(form != nullptr, "LoadForm: no form");
  if (!form) return;
  Read(ini, form);
  for (QObject* o : Members(form, Qt::FindChildrenRecursively)) Read(ini, o);
}

// The container's own value is not written, nor are controls nested deeper: a check box in a group
// box inside the container is left out.
void WriteGroup(TKestroIniFile& ini, QWidget* container) {
  for (QObject* o : Members(container, Qt::FindDirectChildrenOnly)) Write(ini, o);
}

void ReadGroup(TKestroIniFile& ini, QWidget* container) {
  for (QObject* o : Members(container, Qt::FindDirectChildrenOnly)) Read(ini, o);
}

void SaveFormToIni(QWidget* form) {
  TKestroIniFile ini(NameOf(form));
  ini.HoldWrites();  // one rewrite of the file for the window and all its controls
  SaveForm(ini, form);
  ini.Flush();
}

void LoadFormFromIni(QWidget* form) {
  TKestroIniFile ini(NameOf(form));
  LoadForm(ini, form);
}

QRect ClampToScreens(const QRect& bounds) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return bounds;
  QRect area = screens.first()->availableGeometry();
  // Starting below 0 lets the first screen count even without overlap; on equal areas the earlier
  // screen stays chosen.
  long long best = -1;
  for (QScreen* s : screens) {
    const QRect inter = s->availableGeometry().intersected(bounds);
    const long long a = inter.isEmpty() ? 0 : static_cast<long long>(inter.width()) * inter.height();
    if (a > best) {
      best = a;
      area = s->availableGeometry();
    }
  }
  if (best <= 0 && QGuiApplication::primaryScreen()) area = QGuiApplication::primaryScreen()->availableGeometry();
  // The size is cut first, so the upper limits below cannot fall under the lower ones. On a screen
  // area of 1920 by 1040 at 0, 0, a window of 800 by 600 at 1800, 900 is moved to 1120, 440.
  const int w = std::min(bounds.width(), area.width()), h = std::min(bounds.height(), area.height());
  const int x = std::clamp(bounds.left(), area.left(), area.left() + area.width() - w);
  const int y = std::clamp(bounds.top(), area.top(), area.top() + area.height() - h);
  return QRect(x, y, w, h);
}
