// Diagnostic output of the base-trace links and a synthetic trace for samples that have
// only bases. No road of either program uses them; they help when a file imports oddly.
#include <algorithm>
#include <random>

#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"
#include "kestro/whole_file.h"
#include "sanger/invariant.h"
#include "sanger/trace_view.h"
#include "sanger/vyre_import.h"

// Writes one tab-separated column per trace position, four rows deep, so a link can be checked by
// reading down its column. The target folder is made first if the path names one, and a failed
// write throws with its message.
void TVyreImport::DebugToTxt(const std::string& Path) {
  std::string rows[4] = {"Sample:   ", "Bases :   ", "Base pos: ", "CellMX  : "};
  for (int s = 1; s <= FSamples; ++s) {
    const int b = Chroma.Base(s);
    const char letter = Sample2Base(s);
    rows[0] += std::to_string(s) + '\t';
    rows[1] += std::string(1, letter ? letter : ' ') + '\t';
    rows[2] += std::to_string(b) + '\t';
    rows[3] += std::string(1, b >= 1 && b <= FNoOfBases ? CellLetter(CellsMX[b]) : ' ') + '\t';
  }
  std::string text = rows[0] + "\r\n" + rows[1] + "\r\n" + rows[2] + "\r\n" + rows[3] + "\r\n";
  text += "Details:\r\n  NoOfBases " + std::to_string(FNoOfBases) + "\r\n  NoOfSamples " + std::to_string(FSamples) +
          "\r\n  File " + FileName() + "\r\n";
  const std::string folder = FolderOfPath(Path, true);
  if (!folder.empty()) MakeFolderTree(folder);
  std::string err;
  if (!WriteFileAtomic(Path, text, &err)) throw std::runtime_error(err);
}

void TVyreImport::FakeChroma(int PeakHeight, bool Randomiz) {
  Require(FNoOfBases >= 1 && PeakHeight >= 0);
  bool anyGood = false;
  // The good range must be found before the loop below clears the Trimmed flags; with no good base
  // at all the whole sample counts.
  for (int i = 1; i <= FNoOfBases; ++i) anyGood = anyGood || !CellsMX[i].Trimmed;
  const int first = anyGood ? GoodQVStart() : 1;
  const int last = anyGood ? LastGoodBase() : FNoOfBases;
  constexpr int kStep = 12;
  Require(static_cast<std::int64_t>(FNoOfBases) * kStep <= kMaxSamples);
  SetNoOfSamples(0);
  SetNoOfSamples(FNoOfBases * kStep);
  // The fixed seed repeats the same jitter on each call.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> jitter(0, 199);
  static const int kShape[9] = {20, 40, 60, 80, 100, 80, 60, 40, 20};
  for (int i = 1; i <= FNoOfBases; ++i) {
    RCell5& c = CellsMX[i];
    c.Trimmed = false;
    // The ends are excluded: with a good range of 3 to 8, bases 4 to 7 get QV 30 and the others
    // 10.
    const bool inside = i > first && i < last;
    c.QV = inside ? 30 : 10;
    // Base 1 peaks at 7 and covers 3 to 11, base 2 peaks at 19 and covers 15 to 23, so bumps never
    // overlap and the last one ends inside the trace.
    const int centre = (i - 1) * kStep + 7;
    LinkBaseToSample(i, centre);
    const char letter = CellLetter(c);
    const int ch = ChannelOfLetter(letter);
    for (int k = 0; k < 9; ++k) {
      RTracePoint& s = Chroma[centre - 4 + k];
      if (ch < 0) {  // N, gap or another letter: a small bump in T
        s.HeightT = static_cast<std::uint16_t>(10 + 10 * std::min(k, 8 - k));
        continue;
      }
      int h = PeakHeight * kShape[k] / 100;
      // Jitter raises the inner peaks and lowers the outer ones; the clamp below stops a negative
      // height from wrapping in 16 bits.
      if (Randomiz) h += inside ? jitter(rng) : -jitter(rng);
      const auto v = static_cast<std::uint16_t>(std::clamp(h, 0, 65535));
      switch (ch) {
        case 0: s.HeightA = v; break;
        case 1: s.HeightC = v; break;
        case 2: s.HeightG = v; break;
        default: s.HeightT = v; break;
      }
    }
  }
  FQVExist = true;
  DirtyBases = DirtyGoodBases = true;
}
