// How far an overlap of a sample with the pre-contig agrees where both sides call their bases
// with confidence. Two reads of one place differ there only by rare errors; sequences from
// different places that merely look alike (copies of a repeat, low-complexity stretches that
// read alike on both strands) differ in many such columns however identical the overlap is
// on the whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sanger/vyre_obj.h"

// An upper-case plain base: the letters whose calls the merge rules weigh.
inline bool IsBaseLetter(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }

// The QVs of the sample's good bases, reversed with them; all 0 for a sample without QVs.
std::vector<std::uint8_t> GoodBaseQVs(TVyreObj& sample, bool reverse);

// The QV behind each column of one side of an overlap: the side's letters from the 1-based
// position First on, one per column that is not a gap, and 0 at its gaps. All 0 when the
// columns do not hold Letters letters (a text with gaps of its own) or run past the QVs.
std::vector<std::uint8_t> ColumnQVs(const std::vector<std::uint8_t>& QVs, int First, const std::string& Columns,
                                    int Letters);

struct RConfidentColumns {
  std::int64_t Compared = 0;     // columns where both sides call a base (or a gap) with confidence
  std::int64_t Disagreeing = 0;  // of those, the columns whose calls differ
};

// Over two aligned column texts and their QVs: a column counts where both sides hold A, C,
// G, T or a gap (not both gaps), each of QV at least Threshold; a gap takes the lower QV of
// the letters on either side of its run, so a base missing between confident neighbours is
// a confident call.
RConfidentColumns CountConfident(const std::string& P, const std::string& S, const std::vector<std::uint8_t>& QP,
                                 const std::vector<std::uint8_t>& QS, int Threshold);

// More than 3 % of the confident columns disagree: the two sides do not come from one place.
bool Contradicts(const RConfidentColumns& c);

// Whether two aligned segments share words (WordSize or more columns in a row with the same
// base on both sides) and every one of them merely repeats one or two letters (AAAA...,
// TATA...): such runs read alike wherever they occur and on either strand, so they are no
// evidence that the two segments come from one place.
bool SharesOnlyRepeatWords(const std::string& P, const std::string& S, int WordSize);
