// The sample model: base cells and a four-channel trace, both counted from 1, the
// cached base texts, the good-quality range (a per-cell Trimmed flag) and the change
// event. Every accessor checks its index and throws EInvariant with the accessor's name.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "sanger/basic_sample.h"
#include "sanger/cell.h"
#include "sanger/chroma_mx.h"

class TVyreAbstract;
// Told when the cached base text is rebuilt after a change.
using TChanged = std::function<void(TVyreAbstract& Sender)>;

inline constexpr int kMaxSamples = 30000000;

class TVyreAbstract : public TBasicSample {
public:
  explicit TVyreAbstract(TRamLog* aLog);

  // Size
  int GetNoOfBases() const override { return FNoOfBases; }
  void setNoBases(int Value) override;
  int NoOfSamples() const { return FSamples; }
  void SetNoOfSamples(int Value);
  bool HasChroma() const { return FSamples > 0; }
  void Clear() override;

  // Base texts; a read after a change rebuilds them and fires OnChange.
  const std::string& Bases();
  const std::string& GoodBases();
  void SetBases(std::string_view text);
  TChanged OnChange;

  // Cells
  char getBase(int Index) const;
  void setBase(int Index, char Value);
  char getEdtOrig(int Index) const;
  void setEdtOrig(int Index, char Value);
  char getSnpOrig(int Index) const;
  void setSnpOrig(int Index, char Value);
  int getQV(int Index) const;
  void setQV(int Index, int Value);  // stored clamped to 0..100
  bool getBaseGr(int Index) const;   // Trimmed
  void setBaseGr(int Index, bool Value);
  bool getBookmark(int Index) const;
  void setBookmark(int Index, bool Value);
  TMismStat getMismatch(int Index) const;
  virtual void setMismatch(int Index, TMismStat Value);
  RBaseProb getCellProb(int Index) const;
  int getEditPoint(int Index) const;
  void setEditPoint(int Index, int Value);
  std::uint32_t getColorB(int Index) const;
  void setColorB(int Index, std::uint32_t Value);
  std::uint32_t getColorT(int Index) const;
  void setColorT(int Index, std::uint32_t Value);
  bool getHasVect(int Index) const;
  void setHasVect(int Index, bool Value);
  int getPtr2Smpl(int Index) const;
  void setPtr2Smpl(int Index, int Value);
  int getSnpArea(int Index) const;
  int getSnpOverlap(int Index) const;
  bool CellIsMutDiff(int Index) const;
  bool CellIsMutIndel(int Index) const;
  bool CellIsMutant(int Index) const;
  bool getCellIsSNP(int Index) const;
  void setCellIsSNP(int Index, bool Value);
  RCell5 Cell(int Index) const;
  void CellSet(int Index, const RCell5& NewValue);
  // Copies the cell's data fields; the stored cell keeps its EdtOrig, EditPtr and
  // CtgMutation.
  void CellSetP(int Index, const RCell5& NewValue);
  // The four scores packed A (lowest byte) to T (highest), each capped at 100.
  void SetProbility(int Index, std::uint32_t Packed);
  void CellReset(int BasePos);
  void ResetAllCells();
  std::string CellProperties(int BasePos) const;
  bool HasAmbiguousBases() const;

  // Trace positions
  RSample getSample(int Index) const;
  void setSample(int Index, const RSample& Value);

  // Read-only views of the arrays (element 0 unused) for the numeric routines.
  std::span<const RCell5> Cells() const { return CellsMX; }
  const AChromaMX& Trace() const { return Chroma; }

  // Good-quality range
  int GoodQVStart() const;
  void SetGoodQVStart(int Value);
  int LastGoodBase() const;
  void SetLastGoodBase(int Value);
  int GoodQVStartS() const { return getPtr2Smpl(GoodQVStart()); }
  int GoodQVEndS() const { return getPtr2Smpl(LastGoodBase()); }
  int NoOfGoodBases() const;
  double GoodBasesPercent() const;

  // Base-trace mapping (positions 1..NoOfSamples, bases 1..NoOfBases)
  void LinkBaseToSample(int Index, int Sample);
  bool SampleHasBaseAssigned(int Sample) const;
  bool SampleHasBaseAssigned(int Sample, char BaseColor) const;
  bool SampleHasBaseAssignedEx(int Sample, char BaseColor) const;
  char Sample2Base(int Sample) const;  // '\0' when the position carries no base
  int Sample2BaseI(int Sample) const;
  int Sample2QV(int Sample) const;
  int Sample2BaseApprox(int Sample) const;  // -1 when no position holds a base
  int Base2SampleHeight(int BaseNo) const;
  int Base2SampleHeight(int BaseNo, int aSample) const;
  int Base2SampleHeight(char aBase, int aSample) const;
  int HighestTrace(int aSample) const;
  int PeakDistance(int A, int B) const;
  int MidPeakPosition(int Index, bool& NoRoom) const;
  void ExtractTrace(char TraceColor, RTrace& Trace) const;
  int AveragePeakHeight() const;

  // Editing
  void EditBase(int BasePos, char NewBase, int EditMxIndex);
  void EditBase(int BasePos, char NewBase, int EditMxIndex, TMismStat Mismatch);
  void ReplaceBase(int BasePos, char NewBase, int QV);
  void ReplaceBase2Gap(int BasePos);
  void SwapCells(int Cell1, int Cell2);
  void Ulimination();
  void InsertBase(char NewBase, int QV, int BeforeBase);
  void AppendBaseAtBeg(char NewBase, int QV);
  void AppendBaseAtEnd2(char NewBase, int QV);
  void AppendCellAtEnd(const RCell5& NewCell);
  void RemoveBase(int BasePos);
  bool RemoveBasePossible(int BasePos) const;
  void RemoveAllGaps();  // keeps at least one cell
  void ReinsertGoodBases(std::string_view NewMiddle);

  // Reverse complement
  void Reverse();
  std::string GoodBasesRC();

  // Vectors
  bool LeftVectorExists() const { return Vectors.Left.Exists(); }
  bool RightVectorExists() const { return Vectors.Right.Exists(); }
  void DetectVectors() override;
  void VectorsClearColor() override;
  void CleanFromTo(int& FromBase, int& ToBase) const;
  std::string GoodBasesNoVector();
  std::string VectorAtBase(int BasePos) const;
  bool BaseIsStriked(int BasePos) const;

  // First position of SearchStr in the upper-cased bases at or after Offset; 0 when none.
  int Search(std::string_view SearchStr, int Offset) override;

  bool Reversed() const { return FReversed; }
  void SetReversed(bool Value) { FReversed = Value; }

  std::uint32_t VectorColor = 16709632;
  bool VectorShow = true;

protected:
  void buildBases();
  void buildGoodBases();
  void CheckIndex(int Index, const char* message) const;
  void CheckIndexCount(int Index, const char* message) const;
  void CheckAssert(int Index) const;
  void CheckSample(int Index) const;
  std::string AllLowQualityMessage(const char* tail) const;
  void CheckRoomForSamples(int extra) const;
  // SetNoOfSamples for a caller that writes the heights of every position 0..Value
  // next: grown positions are not zeroed first.
  void SetNoOfSamplesForOverwrite(int Value);
  void SizeTrace(int Value, bool overwrite);
  void SyncCounts();

  int FSamples = 0;
  int FNoOfBases = 0;
  bool FReversed = false;
  ACells CellsMX;
  std::string FGoodBases;
  bool DirtyBases = true;
  bool DirtyGoodBases = true;
  AChromaMX Chroma;
};
