// The assembly job the console runs: the neighbour graph, the pre-contig, the placement
// of every line and the contig built column by column; and the operations an editor of
// the contig uses (recompute columns, delete bases, remove or integrate a sample).
#pragma once
#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "assembler/asm_job_persist.h"
#include "assembler/consensor.h"

class TPrecObj;

// Why the last StartAssembly made no contig.
enum class TAsmFailure { None, TooFewLines, Aborted, PlacementFailed };

class TAsmJob : public TAsmJobPersist {
public:
  using TJobEvent = std::function<void(TAsmJob& Sender)>;

  TAsmJob();
  ~TAsmJob() override;

  // True when a contig line was built (and, with AutoSaveContig, saved). The cause of a
  // false result is in LastFailure and in the log.
  bool StartAssembly(bool ForcePrecontig);
  void ConsensFrom(int FromCol, int ToCol);
  void ConsensFrom(int FromCol) { ConsensFrom(FromCol, CellCount() - 1); }
  void ConsensPostEdit(int Col);
  void DeleteBases(int Col1, int Col2, bool IsSingleViewer, int Line);
  void RemoveSample(TVyreObjEx* Sample);
  bool IntegrateNewSample();

  void FixHomopolymerGaps();
  void BuildContigLine();

  TConsensor Consensor;
  TJobEvent OnAbort;
  TJobEvent OnAfterConsens;
  // Polled during the neighbour search and the placement; set by the program on Escape
  // or an interrupt signal.
  const std::atomic<bool>* AbortFlag = nullptr;
  // Threads of the pair tests and the placement; 0 takes AssemblyThreads().
  int Threads = 0;
  TAsmFailure LastFailure = TAsmFailure::None;
  // The last StartAssembly wrote every piece of the contig.
  bool ContigSaved() const { return FContigSaved; }

private:
  bool FContigSaved = false;
  bool AbortRequested() const { return AbortFlag && AbortFlag->load(); }
  bool Abort();
  bool BuildNeighbourGraph();
  void RemoveLinesWithoutNeighbours();
  bool EnoughLines() const;
  void LogTooFewLines();
  TVyreObjEx* ChooseSeed(bool ForcePrecontig) const;
  void LogNeighbours(TVyreObjEx& seed);
  bool SetAsideOtherGroups();
  void Grow(TPrecObj& prec, TVyreObjEx& seed);
  void RetryLeftOut(const std::vector<std::vector<TVyreObj*>>& neighbours,
                    const std::function<bool(TVyreObj&)>& merge);
  void RemoveUnplacedSamples();
  bool PlaceLines(TPrecObj& prec);
  void NormalizeInputOffsets();
  void PrepareLinesForContig();
  void ReportAndSave();
  void LogJobParameters();
  bool SingleBaseColumn(int c, std::span<const int> lines);
  void ShiftGapToRunEnd(int start, int end, std::span<const int> lines);
  void ConsensColumn(int c, std::span<const int> lines);
  int ConsensusQV(const TVyreObjEx& s, const RCell5& cell) const;
  int GapWeightAt(const TVyreObjEx& s, int pos) const;
  int PairThreads() const;
};
