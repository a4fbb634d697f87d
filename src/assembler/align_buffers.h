// Per-thread working memory of the alignment engine: the direction matrix and the rolling
// score rows, sized for each call and kept for the next one.
#pragma once
#include <cstdint>
#include <vector>

// Score rows hold this many spare cells after the last column.
constexpr int kRowPad = 8;

struct TAlignBuffers {
  std::vector<std::uint8_t> Dir;  // (Rows + 1) x (Cols + 1), row after row
  std::vector<std::int32_t> Row32[4];
  std::vector<std::int64_t> Row64[4];  // only for scores that could leave the 32-bit range

  template <class S>
  std::vector<S>* Rows() {
    if constexpr (sizeof(S) == 4) return Row32;
    else return Row64;
  }
};

TAlignBuffers& ThreadAlignBuffers();

// How the score pass of one long local alignment may split over threads, for the calling
// thread: into at most Threads column stripes of at least MinColumns columns each.
struct RAlignSplit {
  int Threads = 1;
  int MinColumns = 2048;
};
RAlignSplit& ThreadAlignSplit();

// Runs every alignment in the 64-bit form, which otherwise serves only scores or lengths
// that could leave 32 bits; for tests that hold both forms to the same results.
extern bool AlignForceWideScores;

// Whether a read against a long text may be scored only in the windows its words point to
// (seed_window.h), and a local alignment's directions filled only in the band of diagonals
// its best path can reach; on unless TOLVO_WHOLE_MATRIX is set, which scores every matrix
// whole (and fills the directions of a pair of reads whole) for checking that both give
// the same results.
extern bool AlignSeedWindows;

// How many local alignments found their best path outside the band it was proven to stay
// in, and filled the wider rectangle instead; 0 unless the proof or its code is at fault.
long AlignBandMisses();

// Checks an alignment of Rows x Cols cells against the memory limit and sizes the score
// rows for Cols; false when over the limit or the allocation failed. Needed receives the
// bytes a full direction matrix takes, for the error line.
bool PrepareAlignBuffers(TAlignBuffers& Buf, std::uint64_t Rows, std::uint64_t Cols, bool Wide,
                         std::uint64_t& Needed);

// Sizes the direction matrix for Cells cells (a full matrix, or the window an alignment's
// end points need); false when the allocation failed.
bool SizeDirections(TAlignBuffers& Buf, std::uint64_t Cells);

// Gives back a matrix that was unusually large, so one huge call does not pin it.
void TrimAlignBuffers(TAlignBuffers& Buf);
