// The consensus engine: decides the contig cell of one alignment column from the cells of
// the lines that cover it. The result names the rule that fired in ResultCase.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assembler/buckets.h"
#include "sanger/cell.h"

// The job's alignment modes (alignment_mode.h): alAssembly (0) and the mutation modes 1-5.
// Declared here without its values so that this header sits beside the job's types.
enum TAlignmentMode : std::uint8_t;

// The weight of a gap inside a read: the lower QV of the read's nearest bases on either
// side (-1 when there is none on that side; no base on either side weighs 0).
int GapWeight(int LeftQV, int RightQV);

class TConsensor {
public:
  std::vector<RCell5> InputStorage;  // the column's cells in the order added
  std::vector<int> InputWeights;     // each cell's weight in the assembly vote
  TBigBucket Compacted;              // filled by CountColumn
  std::string ResultCase;
  TAlignmentMode Mode{};  // alAssembly
  std::int32_t QvThreshold = 25;  // a QV at or above it is good
  std::int32_t Column = -777;     // for information only

  void Clear();
  // A cell that weighs its own QV in the assembly vote.
  void AddBase(const RCell5& Cell) { AddBase(Cell, Cell.QV); }
  // A cell with its weight: a gap inside a read weighs GapWeight of its flanking bases.
  void AddBase(const RCell5& Cell, int Weight) {
    InputStorage.push_back(Cell);
    InputWeights.push_back(Weight);
  }
  // Counts the stored cells afresh; a base outside A C G T, the ambiguity letters and "-"
  // throws "Invalid consensor input base.".
  void CountColumn();
  // Decides the column into Result (Base, MismStatus, CtgMutation; the rest cleared).
  void Consens(RCell5& Result);
  int TotalDifBases() const;
  int TotalDifBasesG() const;
  char GlobalBase() const;
  // Checks Consens against a table file (by default "TestMatrix.txt" in the current
  // folder); the first disagreement shows an error box and ends the test with false.
  bool SelfTest(const std::string& FileName = "TestMatrix.txt");

private:
  bool Has(int counter) const { return Compacted.Count[counter] > 0; }
  bool HasBase() const;
  int NonGapCount() const;
  int GoodQVCount() const;
  int LowQVBaseCount() const;
  bool SameAmbiguity() const;
  bool GoodQVMixed() const;
  char FirstNonGap() const;
  int BestQVIndex() const;
  char BestQVBaseOrGap() const;
  bool EqualQVs() const;
  char SingleOrBest() const;
  char GoodQVIUPAC() const;
  char HeaviestOr(char Tie) const;
  void SetAmbiguityQV(std::uint8_t QV);
  void DecideAssembly(RCell5& Result);
  void DecideMutation(RCell5& Result);
};
