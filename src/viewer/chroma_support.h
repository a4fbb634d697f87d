// The trace stack: a scrolling column of trace displays, one per sample, each followed
// by a thin splitter that resizes it. It keeps at most one display active, tells each
// display whether it lies in the visible part (hidden ones skip painting) and passes
// stack-wide settings to every display. It owns the displays and the splitters.
#pragma once
#include <QScrollArea>
#include <functional>
#include <string>
#include <vector>

#include "viewer/chroma_types.h"

class TChromaDisplay;
class TChromaSupport;
class TKestroSplitter;
class TVyreObj;

using TChromaStackEvent = std::function<void(TChromaSupport* Sender)>;

class TChromaSupport : public QScrollArea {
  Q_OBJECT
public:
  explicit TChromaSupport(QWidget* Owner = nullptr);
  ~TChromaSupport() override;

  int DefViewerHeight() const { return FDefHeight; }
  void SetDefViewerHeight(int V) { FDefHeight = V; }
  int InfoLinePos() const { return FInfoLinePos; }
  void SetInfoLinePos(int V);
  bool ShowToolBox() const { return FShowToolBox; }
  void SetShowToolBox(bool V);
  TInfoLnType InfoLineType() const { return FInfoLinetype; }
  void SetInfoLineType(TInfoLnType V);
  TOnSelectBase OnSelectBase;       // given to every new display
  TChromaStackEvent OnActChromChng;  // a press on a display changed the active one

  // A new display with its splitter at the bottom. The display may refuse a too short
  // sample and then stays without one (the sample is still the caller's).
  TChromaDisplay* CreateNewViewer(TVyreObj* Vyre, bool OwnVyre);
  // Frees every display and splitter; each sample is unbound from its display first.
  void Clear();
  void FreeAllViewers(bool AlsoFreeVyrs);
  // The display must be in the stack ("Assertion failure" otherwise).
  void Remove(TChromaDisplay* Display);
  // The display showing the sample, when there is one; the sample must be given.
  void Remove(TVyreObj* Vyre);

  int Count() const;
  int NrOfDisplays() const;
  // 0-based from the top; Pos at or beyond NrOfDisplays fails an assertion.
  TChromaDisplay* GetChroma(int Pos) const;
  // Searched from the bottom up; none when no display shows it.
  TChromaDisplay* GetChroma(const TVyreObj* Vyre) const;
  int LongestChromatogram() const;

  TChromaDisplay* GetActiveChroma() const;
  TChromaDisplay* ActiveChroma() const { return GetActiveChroma(); }
  // The first display whose sample's full file name matches, ignoring letter case.
  bool SetActiveChromaByName(const std::string& FullName);
  void SetActiveChromaByNo(int Number);
  // None makes every display passive.
  void SetActiveChroma(TChromaDisplay* V);
  void DeactivateAll();

  void HighlightMutationsAll(bool Show);
  // NewHeight of 0 or less changes nothing.
  void ResizeAllChromas(int NewHeight);
  // An empty stack is hidden.
  void DecideVisibility();
  // Bottom edges in the column's own coordinates (0 is the top of the first display).
  int LastChromaBottom() const;
  int LastSplitterBotom() const;
  void DisableAllHints();

  void AutoScrollInView(QWidget* Control);
  void UpdateScreenVisibility();
  void UpdateDisplayVisibility(TChromaDisplay* Display);
  // The press handler every new display gets.
  void ChromaMouseDown(TChromaDisplay* Display);

  // The displays and splitters in order, top first.
  const std::vector<QWidget*>& Children() const { return FItems; }
  // The splitter under the display; none when absent.
  TKestroSplitter* SplitterOf(const TChromaDisplay* Display) const;
  // The widget that holds the displays and splitters.
  QWidget* Column() const { return FColumn; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  const std::vector<TChromaDisplay*>& Displays() const { return FDisplays; }
  // Places the children from the index on top to bottom without gaps and sizes the
  // column to them.
  void Restack(size_t from = 0);
  void HideHints(QWidget* w);
  int IndexOf(const QWidget* w) const;
  void FreeDisplay(TChromaDisplay* Display);
  void FreeItems();

  QWidget* FColumn;
  std::vector<QWidget*> FItems;
  std::vector<TChromaDisplay*> FDisplays;  // the displays of FItems, in the same order
  int FDefHeight = 100;
  int FInfoLinePos = 25;
  bool FShowToolBox = true;
  TInfoLnType FInfoLinetype = TInfoLnType::ltQVs;
  bool FRestacking = false;
  bool FPlacing = false;  // a display's resize is the stack's own: it restacks once itself
  bool FHintsOff = false;
};
