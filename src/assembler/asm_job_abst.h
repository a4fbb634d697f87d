// The assembly job: an owning list of sample lines read as a matrix (line 0 the
// reference when there is one, the last line the contig when there is one), the job's
// parameters and log, the loading and screening of samples, cell and column access,
// the contig edit history, and the contig output with its reports.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "assembler/asm_job_types.h"
#include "assembler/vyre_obj_ex.h"
#include "kestro/ram_log.h"
#include "kestro/string_list.h"
#include "sanger/eng_records.h"
#include "sanger/eng_settings.h"

class TBaseStrGrid;
class TVectorDetector;

class TAsmJobAbst {
public:
  TAsmJobAbst();
  virtual ~TAsmJobAbst();
  TAsmJobAbst(const TAsmJobAbst&) = delete;
  TAsmJobAbst& operator=(const TAsmJobAbst&) = delete;

  // Frees every line, clears the log and both lists, names "?", no edits, counts 0.
  // (Descendants call their own Reset from their constructor.)
  virtual void Reset();

  // ---- lines (MatrixLine values, from 0)
  int Count() const { return static_cast<int>(FLines.size()); }
  TVyreObjEx* getVyr(int line) const;
  TVyreObjEx* Vyr(int line) const { return getVyr(line); }
  bool ContigExists() const;
  TVyreObjEx* Contig() const { return FLines.empty() ? nullptr : FLines.back().get(); }
  int ContigLine() const { return Count() - 1; }
  int InputLines() const { return Count() - (ContigExists() ? 1 : 0); }
  int InputLinesNoRef() const { return InputLines() - (RefExists() ? 1 : 0); }
  bool RefExists() const;
  TVyreObjEx* ReferenceVyr() const;
  int FirstInputLine() const { return RefExists() ? 1 : 0; }
  // The input lines from first on, in line order.
  std::vector<int> LinesFrom(int first) const;
  // Takes the sample over at that position (0..Count) / at the end.
  void InsertLine(int line, std::unique_ptr<TVyreObjEx> sample);
  void AddLine(std::unique_ptr<TVyreObjEx> sample) { InsertLine(Count(), std::move(sample)); }
  void RemoveLine(int line);
  void RemoveLine(const TVyreObjEx* sample);  // first occurrence; nothing when absent
  void RemoveContig();
  void ExchangeLines(int a, int b);
  void ApplyJobColors(TVyreObjEx& sample) const;
  bool InMutationMode() const { return AlignmentMode != alAssembly; }

  // ---- loading and screening
  std::int8_t LoadSample(const std::string& file) { return LoadSample(file, false); }
  // 1 loaded; 0 refused reference or nothing imported; -1 failed (and logged).
  std::int8_t LoadSample(const std::string& file, bool IsRef);
  void LoadSamples(const std::vector<std::string>& files);
  void LoadReference(const std::string& file);
  const std::string& Reference() const { return FReferenceName; }
  // A file named as the run's own outputs are, in any folder: its contig pieces and
  // "AssemblyLog.txt". An earlier run may have written them beside the reads.
  bool IsOwnOutputFile(const std::string& file) const;
  // The file given to LoadReference (loaded or not), under any of its names.
  bool IsReferenceFile(const std::string& file) const;

  void LoadSamplesFromFolder(const std::string& folder, const std::string& masks);

  // ---- rejected samples
  void ReportInvalidSamples();
  void ReportUnassembledSamples();
  void SetAsideSecondContig(const TVyreObjEx& sample);
  // Records a sample this run leaves out of the contig, and why, for the closing list.
  void LeaveOut(const TVyreObjEx& sample, const std::string& why) { SmplLeftOut.push_back({sample.FileName(), why}); }
  // Copies or moves the file into a side folder; an existing file there is never replaced.
  bool ApplyInvalidFileOp(const std::string& source, const std::string& target);
  std::string InvalidFileOpVerb() const;

  // ---- cells and columns (MatrixCol values, from 0)
  bool CellHasBase(int col, int line) const { return CellHasBase(*getVyr(line), col); }
  static bool CellHasBase(const TVyreObj& sample, int col);
  int Cell2VyrBasePos(int col, int line) const { return Cell2VyrBasePos(col, *getVyr(line)); }
  static int Cell2VyrBasePos(int col, const TVyreObj& sample) { return col - sample.AsmOffset + 1; }
  RCell5 Cell(int col, int line) const;
  void CellSet(int col, int line, const RCell5& cell);
  void CellSetP(int col, int line, const RCell5& cell);
  char getBase(int col, int line) const;
  void setBase(int col, int line, char base);
  char getSnpOrig(int col, int line) const;
  void setSnpOrig(int col, int line, char base);
  char getCntgBase(int col) const { return getBase(col, ContigLine()); }
  void setCntgBase(int col, char base) { setBase(col, ContigLine(), base); }
  TMismStat getCellMism(int col, int line) const;
  void setCellMism(int col, int line, TMismStat status);
  int CellQV(int col, int line) const;
  bool CellGray(int col, int line) const;
  bool CellGrayEx(int col, int line) const;
  bool CellIsNotBlank(int col, int line) const;
  bool CellIsMutant(int col, int line) const;

  int CellCount() const;
  bool ColumnIsEmpty(int col) const;
  bool ColumnHasQv(int col) const;
  bool ColumnHasGap(int col) const;
  bool ColumnHasGap(int col, std::span<const int> lines) const;  // among those lines only
  bool ColumnIsGray(int col) const;
  bool AllLinesHaveQV() const;
  void SortLinesByOffset();
  void MarkComponent(TVyreObj& sample);
  void MarkReferenceMismatches(int firstCol, int lastCol);
  void MarkReferenceMismatch(int col);

  // ---- mismatches and edits
  void SetMismatch(int col, TMismStat status);
  int EditCounter() const { return FEditCounter; }
  void SetEditCounter(int n);
  const TEditMatrix& EditMx() const { return FEditMx; }
  void EditContigBase(int col, char newBase, TMismStat mismatch) { EditBase(col, ContigLine(), mismatch, newBase); }
  void EditBase(int col, int line, TMismStat mismatch, char newBase);
  void RestoreEdits(int fromCol);

  // ---- contig output and reports
  std::string ContigName() const;
  std::string ContigFullName() const;
  // Writes every piece; true when all were written, false when there is none.
  bool SaveContig(bool SaveAsReverse);
  bool SaveContigAs(const std::string& newName);
  bool AllowSaveContig() const { return AlignmentMode <= alMutSame2; }
  void ShowJobStartHeader();
  void ShowJobEndHeader();
  void ShowMutations2Log();

  // ---- parameters
  int QVTreshold() const { return FQVTreshold; }
  void SetQVTreshold(int v) { FQVTreshold = v; }
  int RulerOffset() const { return FRulerOffset; }
  void SetRulerOffset(int v) { FRulerOffset = v - 1; }

  bool IntBsCalFlip = false;
  std::uint32_t Performance = 0;
  bool LowQualityInput = false;
  TAsmblProgress OnAsmblProgress;
  TAsmblDone OnAsmblDone;
  bool UseAlternBsClr = false;
  TBatchType BatchType = baManual;
  TAlignmentMode AlignmentMode = alAssembly;
  TViewerType ViewerType = viContigAsm;
  bool FixHomopolymers = true;
  int CurrentSet = 0;
  int MaximImport = 600;
  int InitialFiles = 0;  // samples LoadSamples took in (a multi-record file counts each record)
                         // and the files it could not load
  int TotalMismatches = 0;
  int InvalidSmples = 0;
  int DirectionChrPos = 0;
  bool RecomputeQVs = true, RecallNPeaks = true;
  bool TrusFastaFiles = false;
  TInvalidFileOp InvalidFileOp = opCopy;
  bool ShowVectors = true;
  std::string ContigPrefix = "?", ContigExt = "?", ProjName = "?";
  REngTrim EngTrim;
  REngScor EngScor;
  REngAsm EngAsm;
  REngSNP EngSNP;
  TTSL SmplUnAssem;
  TTSL SmplInvalid;
  struct RLeftOut {
    std::string File, Why;
  };
  std::vector<RLeftOut> SmplLeftOut;  // this run's samples left out of the contig, in order
  TVectorDetector* VectorDetector = nullptr;  // lent by the job's owner
  TRamLog Log{TLogVariant::Console};  // keeps every level
  TBaseStrGrid* LogMut = nullptr;  // lent by the job's owner

  TColor RainbowTextClr = 0x0078FF, ColorBookmarkT = 0xFFFFFF, ColorBookmarkB = 0;
  TColor BaseColorC = 0, BaseColorG = 0, BaseColorA = 0, BaseColorT = 0, BaseColorN = 0, BaseColorGap = 0;
  TColor ColorVector = 0xFEF800, ColorESolvedB = 0x3EE5E5, ColorEErrorB = 0xAAAAF2, FontColor = 0,
         ColorBkg = 0xF7F7F7;

protected:
  int FQVTreshold = 25;
  int FEditCounter = 0;
  std::string FReferenceName;
  std::string FReferenceGiven;  // what LoadReference was last asked to load
  int FRulerOffset = 0;
  TEditMatrix FEditMx;
  // The files this job read itself. Names that came out of a project file are only text:
  // the side folders move or copy none of them.
  std::set<std::string> FReadFiles;

private:
  std::vector<std::unique_ptr<TVyreObjEx>> FLines;

  std::int8_t LoadSampleSteps(const std::string& file, bool IsRef);
  void ScreenAndLog(TVyreObjEx& sample, bool IsRef);
  void InsertLoaded(std::unique_ptr<TVyreObjEx> sample);
  std::string SideFolder(const std::string& name);
  bool SavePiece(const std::string& piece, int k, bool SaveAsReverse);
  void RemoveEarlierPieces(int pieces);
  void FillMutationGrid();
  void MarkReferenceMismatch(int col, std::span<const int> lines);
};
