// The pre-contig: one working string grown from a seed sample by merging each reached
// sample into it, then used to place every sample. It never becomes the contig itself.
// Besides upper-case bases it holds three marks: "$" (two bases disagreed), "_" (a base
// met a gap) and "N" (a pair that fits no merge rule).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "assembler/best_cell.h"
#include "assembler/seed_window.h"
#include "assembler/strand_finder.h"
#include "assembler/text_word_index.h"
#include "sanger/eng_records.h"
#include "sanger/vyre_obj.h"

// The merged character of X (pre-contig side) and Y (sample side).
char MergeBase(char X, char Y);

class TPrecObj {
public:
  std::string ParentName;  // screen name of the seed sample
  REngScor Scores{};       // alignment scores of AddVyre
  REngAsm AsmblParam{};    // IdentProc and MinOverlap decide AddVyre
  int QvThreshold = 25;    // a base of this QV or more is called with confidence
  std::string Bases;

  // Starts the pre-contig from the seed's good bases.
  void Define(TVyreObj& Sample);
  // Merges the sample's good bases (reverse-complemented when ReverseIt) when their
  // flanked overlap is identical enough and long enough, and does not contradict the
  // confidently called bases already merged where it lands (merge_support.h); then the
  // sample is reversed as asked and marked assembled. When the best local alignment is
  // refused for such a contradiction, the stretch of the pre-contig where most of the
  // sample's words lie is tried instead. A rejected sample, or one that could not be
  // aligned for lack of memory, is left untouched.
  bool AddVyre(TVyreObj& Sample, bool ReverseIt);
  // Places the sample against the pre-contig: gap cells go in where the pre-contig has
  // bases the sample lacks, and AsmOffset becomes the contig column of its cell 1.
  // False only when memory ran out.
  bool FindOffset(TVyreObj& Sample);
  int PrecontigLength() const { return static_cast<int>(Bases.size()); }

  // The strand on which Source lies in the pre-contig: 1 when a seed word of Source
  // (WordSize letters, starting at 0 .. len - WordSize - 1) occurs in the pre-contig, -1
  // when one of its reverse complement does, the one with more shared words when both do,
  // else 0. Both upper-cased; words within runs of one or two repeated letters (AAAA...,
  // TATA...) do not count, since such runs read alike on both strands.
  int Strand(const std::string& Source, int WordSize);
  // Brings the index of the pre-contig's words up to its bases; FindOffset uses it only
  // then, and never changes it, so samples can be placed on several threads.
  void IndexWords();

private:
  struct RPrecAlignment {
    std::string AP, AS;  // P and S before the alignment, the aligned segments after it
    int StartP = 0, StartS = 0, EndP = 0, EndS = 0;
  };
  bool Merge(TVyreObj& Sample, bool ReverseIt, const std::string& P, const std::string& S, const RPrecAlignment& a);
  bool AlignAtWords(const std::string& P, const std::string& S, const RPrecAlignment& refused, RPrecAlignment& out);

  // Per column of Bases: the best QV of the merged bases that called its letter, 0 at a mark
  // or where only reads without QVs contributed.
  std::vector<std::uint8_t> FSupport;
  TTextWordIndex FWords{kSeedWord};  // of the upper-cased bases
  TStrandFinder FStrands;            // for seed words shorter than the index's
  // each sample's last whole-width alignment, forward and reversed
  std::unordered_map<const TVyreObj*, TWholeWidthMemo> FMemos[2];
};
