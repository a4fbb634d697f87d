/*
 * Keeps trace displays and their splitters as children of one column widget, in pairs, and sets
 * their positions by hand without a layout. A change of height or width goes through Restack,
 * which recomputes the y positions and the column size, and then UpdateScreenVisibility, which
 * tells the displays what is on screen and drops distant pictures. FItems holds both kinds of
 * widget and FDisplays just the displays, so the two must be changed together. FRestacking and
 * FPlacing keep the stack's own resizing from starting further restacks through the event filter.
 */
#include "viewer/chroma_support.h"

#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

#include "kestro/ascii_case.h"
#include "kestro/assertion.h"
#include "kestro_qt/splitter.h"
#include "sanger/vyre_obj.h"
#include "viewer/chroma_display.h"

namespace {
constexpr int kSplitterHeight = 4;

QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }
}  // namespace

TChromaSupport::TChromaSupport(QWidget* Owner) : QScrollArea(Owner) {
  setFrameShape(QFrame::NoFrame);
  // Restack sizes the column itself, so the scroll area must not stretch it.
  setWidgetResizable(false);
  // Always there, so the displays keep their width when the column outgrows the view.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setSingleStep(20);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Window, Rgb(134, 138, 155));
  viewport()->setPalette(pal);
  viewport()->setAutoFillBackground(true);
  FColumn = new QWidget;
  FColumn->setObjectName("ChromaColumn");
  setWidget(FColumn);
  Restack();
}

// Runs while the lists still exist and unhooks the samples; left to the base class, the children
// would be deleted without that.
TChromaSupport::~TChromaSupport() { FreeItems(); }

int TChromaSupport::IndexOf(const QWidget* w) const {
  const auto it = std::find(FItems.begin(), FItems.end(), w);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TKestroSplitter* TChromaSupport::SplitterOf(const TChromaDisplay* Display) const {
  const int i = IndexOf(Display);
  if (i < 0 || i + 1 >= static_cast<int>(FItems.size())) return nullptr;
  return qobject_cast<TKestroSplitter*>(FItems[static_cast<size_t>(i) + 1]);
}

void TChromaSupport::Restack(size_t from) {
  // setGeometry sends resize events, which come back through eventFilter; this guard stops the
  // recursion.
  if (FRestacking) return;
  FRestacking = true;
  const int width = viewport()->width();
  from = std::min(from, FItems.size());
  // Starts at the bottom edge of the item before, so the items above the index must already be in
  // place. With heights 100 and 4, the second display starts at y = 104.
  int y = from == 0 ? 0 : FItems[from - 1]->y() + FItems[from - 1]->height();
  for (size_t i = from; i < FItems.size(); ++i) {
    QWidget* w = FItems[i];
    w->setGeometry(0, y, width, w->height());
    y += w->height();
  }
  FColumn->resize(width, y);
  FRestacking = false;
}

// The scroll range follows once, after the display and its splitter are both in place;
// the displays above stay where they are, and only the new one learns whether it is on
// screen, before it is shown.
TChromaDisplay* TChromaSupport::CreateNewViewer(TVyreObj* Vyre, bool OwnVyre) {
  // Held until the end of the method, because show() delivers resize events still pending for a
  // hidden widget, and the filter would restack for them.
  const QScopedValueRollback<bool> placing(FPlacing, true);
  auto* display = new TChromaDisplay(FColumn);
  display->resize(viewport()->width(), FDefHeight);
  display->SetInfoLinePos(FInfoLinePos);
  display->SetShowToolBox(FShowToolBox);
  display->SetInfoLineType(FInfoLinetype);
  display->OnSelectBase = OnSelectBase;
  display->OnChromaMseDwn = [this](TChromaDisplay* sender) { ChromaMouseDown(sender); };
  const QString name = Vyre ? QString::fromStdString(Vyre->ShortName()) : QString();
  display->setToolTip(Qt::convertFromPlainText("Chromatogram viewer\n" + name, Qt::WhiteSpaceNormal));
  display->installEventFilter(this);
  FItems.push_back(display);
  FDisplays.push_back(display);
  // The display is already in both lists here, its splitter not yet, so until the splitter is
  // added Count() is one more than NrOfDisplays().
  display->AssignVyre(Vyre, OwnVyre);

  auto* splitter = new TKestroSplitter(FColumn);
  splitter->SetAlign(TAlign::alTop);
  splitter->resize(viewport()->width(), kSplitterHeight);
  splitter->setMaximumHeight(kSplitterHeight);
  splitter->SetMinSize(1);
  splitter->Color = Rgb(255, 120, 0);
  splitter->ResizeStyle = TResizeStyle::rsUpdate;
  splitter->SetBeveled(true);
  splitter->AutoSnap = false;
  splitter->setToolTip("Resize chromatogram");
  connect(splitter, &TKestroSplitter::Moved, this, [this] {
    Restack();
    UpdateScreenVisibility();
  });
  FItems.push_back(splitter);
  if (FHintsOff) {
    HideHints(display);
    HideHints(splitter);
  }
  Restack(FItems.size() - 2);
  UpdateDisplayVisibility(display);
  display->show();
  splitter->show();
  DecideVisibility();
  return display;
}

void TChromaSupport::FreeDisplay(TChromaDisplay* Display) {
  // The filter goes first, so the display's own events during the teardown no longer reach the
  // stack.
  Display->removeEventFilter(this);
  if (Display->Vyr()) Display->UnhookVyre();
  delete Display;
}

// From the bottom up, as the children were made.
void TChromaSupport::FreeItems() {
  while (!FItems.empty()) {
    QWidget* w = FItems.back();
    // Taken off the list before it is deleted, so nothing called meanwhile finds a dead pointer
    // there. The last display in FItems is also the last in FDisplays, which lets pop_back keep
    // them matched.
    FItems.pop_back();
    if (auto* d = qobject_cast<TChromaDisplay*>(w)) {
      FDisplays.pop_back();
      FreeDisplay(d);
    }
    else delete w;
  }
}

void TChromaSupport::Clear() {
  FreeItems();
  Restack();
  DecideVisibility();
}

void TChromaSupport::FreeAllViewers(bool) { Clear(); }

// Removing the active display does not activate another, and OnActChromChng is not called here.
void TChromaSupport::Remove(TChromaDisplay* Display) {
  KAssert(Display != nullptr);
  const int i = IndexOf(Display);
  KAssert(i >= 0);
  if (i < 0) return;
  // The splitter at i + 1 goes first, which leaves index i valid for the display.
  if (TKestroSplitter* s = SplitterOf(Display)) {
    FItems.erase(FItems.begin() + i + 1);
    delete s;
  }
  FItems.erase(FItems.begin() + i);
  FDisplays.erase(std::find(FDisplays.begin(), FDisplays.end(), Display));
  FreeDisplay(Display);
  Restack();
  DecideVisibility();
  UpdateScreenVisibility();
}

void TChromaSupport::Remove(TVyreObj* Vyre) {
  KAssert(Vyre != nullptr);
  if (TChromaDisplay* d = GetChroma(Vyre)) Remove(d);
}

int TChromaSupport::Count() const { return static_cast<int>(Displays().size()); }

int TChromaSupport::NrOfDisplays() const { return static_cast<int>(FItems.size()) / 2; }

TChromaDisplay* TChromaSupport::GetChroma(int Pos) const {
  KAssert(Pos >= 0 && Pos < NrOfDisplays(), "Invalid index in TChromaSupport.GetChroma - " + std::to_string(Pos));
  if (Pos < 0 || Pos >= static_cast<int>(FDisplays.size())) return nullptr;
  return FDisplays[static_cast<size_t>(Pos)];
}

TChromaDisplay* TChromaSupport::GetChroma(const TVyreObj* Vyre) const {
  KAssert(Vyre != nullptr);
  const std::vector<TChromaDisplay*>& all = Displays();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->Vyr() == Vyre) return *it;
  return nullptr;
}

int TChromaSupport::LongestChromatogram() const {
  int longest = 0;
  for (TChromaDisplay* d : Displays())
    if (d->Vyr()) longest = std::max(longest, d->Vyr()->NoOfBases());
  return longest;
}

TChromaDisplay* TChromaSupport::GetActiveChroma() const {
  for (TChromaDisplay* d : Displays())
    if (d->IsActive()) return d;
  return nullptr;
}

// x.ab1 and X.AB1 are two files where names keep their case: the exact name first, the
// name ignoring case only when no display has the exact one.
bool TChromaSupport::SetActiveChromaByName(const std::string& FullName) {
  TChromaDisplay* found = nullptr;
  for (TChromaDisplay* d : Displays()) {
    if (!d->Vyr()) continue;
    const std::string name = d->getVyrFullName();
    if (name == FullName) {
      found = d;
      break;
    }
    if (!found && SameTextAscii(name, FullName)) found = d;
  }
  if (found) SetActiveChroma(found);
  return found != nullptr;
}

// A null result from GetChroma makes every display passive.
void TChromaSupport::SetActiveChromaByNo(int Number) { SetActiveChroma(GetChroma(Number)); }

// The others go passive first, so the new display's activation handler already finds
// it as the only active one.
void TChromaSupport::SetActiveChroma(TChromaDisplay* V) {
  if (V && V->IsActive()) return;
  for (TChromaDisplay* d : Displays())
    if (d != V) d->SetIsActive(false);
  if (!V) return;
  V->SetIsActive(true);
  if (verticalScrollBar()->maximum() > verticalScrollBar()->minimum()) AutoScrollInView(V);
  V->DrawSampleNameInChroma();
}

void TChromaSupport::DeactivateAll() {
  for (TChromaDisplay* d : Displays()) d->SetIsActive(false);
}

void TChromaSupport::ChromaMouseDown(TChromaDisplay* Display) {
  // A press on the active display reports nothing; OnActChromChng runs for a change made by a
  // press, not for SetActiveChroma called directly.
  if (Display == GetActiveChroma()) return;
  SetActiveChroma(Display);
  if (OnActChromChng) OnActChromChng(this);
}

void TChromaSupport::SetShowToolBox(bool V) {
  FShowToolBox = V;
  for (TChromaDisplay* d : Displays()) d->SetShowToolBox(V);
}

void TChromaSupport::SetInfoLinePos(int V) {
  FInfoLinePos = V;
  for (TChromaDisplay* d : Displays()) d->SetInfoLinePos(V);
}

void TChromaSupport::SetInfoLineType(TInfoLnType V) {
  FInfoLinetype = V;
  for (TChromaDisplay* d : Displays()) d->SetInfoLineType(V);
}

// Not stored, unlike the settings above: displays created later do not get it from here.
void TChromaSupport::HighlightMutationsAll(bool Show) {
  for (TChromaDisplay* d : Displays()) d->SetHilightSNPs(Show);
}

// One restack for the whole stack, not one per display.
void TChromaSupport::ResizeAllChromas(int NewHeight) {
  // FDefHeight stays as it is, so displays made later still open at the default height.
  if (NewHeight <= 0) return;
  {
    const QScopedValueRollback<bool> placing(FPlacing, true);
    for (TChromaDisplay* d : Displays()) d->resize(d->width(), NewHeight);
  }
  Restack();
  UpdateScreenVisibility();
}

// Only a stack placed freely inside a parent takes the height of its content; in a
// layout or as a window of its own it keeps its height and scrolls.
void TChromaSupport::DecideVisibility() {
  const bool empty = FItems.empty();
  QWidget* parent = parentWidget();
  const bool freePlaced = parent && !isWindow() && !(parent->layout() && parent->layout()->indexOf(this) >= 0);
  // Two displays of 100 with splitters of 4 end at 208, so the stack becomes 209 high.
  if (freePlaced) resize(width(), empty ? 0 : LastSplitterBotom() + 1);
  setVisible(!empty);
}

int TChromaSupport::LastChromaBottom() const {
  const std::vector<TChromaDisplay*>& all = Displays();
  return all.empty() ? 0 : all.back()->y() + all.back()->height();
}

int TChromaSupport::LastSplitterBotom() const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if (qobject_cast<TKestroSplitter*>(*it)) return (*it)->y() + (*it)->height();
  return 0;
}

void TChromaSupport::HideHints(QWidget* w) {
  if (auto* d = qobject_cast<TChromaDisplay*>(w)) d->HintFilter = this;
  // A tooltip event goes to the widget under the mouse, so each child needs the filter too.
  // Installing it twice on one object does not make it run twice.
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
}

void TChromaSupport::DisableAllHints() {
  FHintsOff = true;
  for (QWidget* w : FItems) HideHints(w);
}

void TChromaSupport::AutoScrollInView(QWidget* Control) {
  if (Control) ensureWidgetVisible(Control, 0, 0);
  UpdateScreenVisibility();
}

// A display that leaves the screen keeps its picture while it stays within a screen's
// height of the view; farther ones let it go, so the pictures held follow the view and
// not the size of the folder.
void TChromaSupport::UpdateScreenVisibility() {
  const int view = viewport()->height();
  for (TChromaDisplay* d : Displays()) {
    UpdateDisplayVisibility(d);
    const int top = FColumn->y() + d->y();
    // In a view 600 high, a picture is let go once its display starts at 1200 or lower down, or
    // ends at -600 or higher up.
    if (top >= 2 * view || top + d->height() <= -view) d->ReleasePicture();
  }
}

void TChromaSupport::UpdateDisplayVisibility(TChromaDisplay* Display) {
  // The column's y goes negative as it scrolls, so the sum is the display's place in the viewport.
  // One row of overlap counts as visible: in a view 600 high, top = 599 does and 600 does not.
  const int top = FColumn->y() + Display->y();
  Display->SetScrnVisible(top < viewport()->height() && top + Display->height() > 0);
}

void TChromaSupport::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  Restack();
  UpdateScreenVisibility();
}

void TChromaSupport::scrollContentsBy(int dx, int dy) {
  // Moves the column first; the visibility test reads its y.
  QScrollArea::scrollContentsBy(dx, dy);
  UpdateScreenVisibility();
}

bool TChromaSupport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && FHintsOff) return true;
  // Reacts to a display resized from outside the stack's own placing. The widget already has its
  // new size when this event arrives, so Restack can use it.
  if (event->type() == QEvent::Resize && !FRestacking && !FPlacing && qobject_cast<TChromaDisplay*>(watched)) {
    Restack();
    UpdateScreenVisibility();
  }
  return QScrollArea::eventFilter(watched, event);
}
