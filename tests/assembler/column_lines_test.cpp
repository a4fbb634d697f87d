// The covering lines of a column: exactly the lines that have a cell there, in line order,
// over walks that go either way, repeat a column, step back, or shorten lines as they go;
// and the homopolymer pass that walks with them moves the same gaps as a scan of every line.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "assembler/asm_job.h"
#include "assembler/column_lines.h"
#include "job_matrix.h"

namespace {

using namespace jobtest;

std::vector<int> CoveringLines(const TAsmJobAbst& job, int first, int end, int col) {
  std::vector<int> lines;
  for (int line = first; line < end; ++line)
    if (job.CellHasBase(col, line)) lines.push_back(line);
  return lines;
}

std::string RandomBases(std::mt19937& rng, int len, const std::string& letters) {
  std::string s;
  for (int i = 0; i < len; ++i) s += letters[rng() % letters.size()];
  return s;
}

// Lines at random offsets, unsorted, some sharing an offset or an end.
void AddRandomLines(TAsmJobAbst& job, std::mt19937& rng, int count, const std::string& letters) {
  for (int k = 0; k < count; ++k)
    job.AddLine(Line(RandomBases(rng, 2 + static_cast<int>(rng() % 40), letters), static_cast<int>(rng() % 120)));
}

}  // namespace

TEST(AsmColumnLines, AscendingWalkThatShortensLinesSeesExactlyTheCoveringLines) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    TAsmJobAbst job;
    AddRandomLines(job, rng, 30, "ACGT");
    const int first = static_cast<int>(round % 2);  // with and without a line left out in front
    TColumnLines cover(job, first, job.Count(), TColumnLines::TWalk::Ascending);
    for (int col = -2; col < 170;) {
      ASSERT_EQ(cover.At(col), CoveringLines(job, first, job.Count(), col)) << "round " << round << " col " << col;
      const unsigned roll = rng() % 20;
      if (roll == 0) {
        for (int line : cover.At(col)) {  // cut a covering line short at its end, as a gap shift does
          TVyreObjEx& s = *job.getVyr(line);
          if (s.NoOfBases() >= 2 && rng() % 2) s.RemoveBase(s.NoOfBases());
        }
      } else if (roll == 1) {
        col = std::max(-2, col - static_cast<int>(rng() % 10));  // a step back
      } else if (roll > 5) {
        ++col;
      }
    }
  }
}

TEST(AsmColumnLines, DescendingWalkSeesExactlyTheCoveringLines) {
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    TAsmJobAbst job;
    AddRandomLines(job, rng, 30, "ACGT");
    TColumnLines cover(job, 1, job.Count() - 1, TColumnLines::TWalk::Descending);
    for (int col = 170; col >= -2;) {
      ASSERT_EQ(cover.At(col), CoveringLines(job, 1, job.Count() - 1, col)) << "round " << round << " col " << col;
      const unsigned roll = rng() % 20;
      if (roll == 0) col += static_cast<int>(rng() % 10);  // a step back
      else if (roll > 5) --col;
    }
  }
}

namespace {

// The homopolymer pass as a scan of every line of the job at every column.
bool PlainSingleBase(TAsmJob& job, int c) {
  job.Consensor.Clear();
  bool any = false;
  for (int line = job.FirstInputLine(); line < job.InputLines(); ++line) {
    if (job.CellGrayEx(c, line)) continue;
    job.Consensor.AddBase(job.Cell(c, line));
    any = true;
  }
  if (!any) return false;
  job.Consensor.CountColumn();
  return job.Consensor.TotalDifBases() == 1;
}

void PlainShift(TAsmJob& job, int start, int end) {
  for (int line = job.FirstInputLine(); line < job.InputLines(); ++line) {
    if (!job.CellHasBase(start, line) || job.getBase(start, line) != '-') continue;
    TVyreObjEx& s = *job.getVyr(line);
    s.RemoveBase(job.Cell2VyrBasePos(start, s));
    const int after = job.Cell2VyrBasePos(end - 1, s);
    if (after >= 1 && after < s.NoOfBases()) s.InsertBase('-', 1, after + 1);
    else if (after == s.NoOfBases()) s.AppendBaseAtEnd2('-', 1);
  }
}

void PlainFixHomopolymerGaps(TAsmJob& job) {
  job.Consensor.QvThreshold = job.QVTreshold();
  const int cells = job.CellCount();
  for (int c = 0; c < cells;) {
    if (!(job.ColumnHasGap(c) && PlainSingleBase(job, c))) {
      ++c;
      continue;
    }
    const char base = job.Consensor.GlobalBase();
    int end = c;
    while (end + 1 < cells && PlainSingleBase(job, end + 1) && job.Consensor.GlobalBase() == base) ++end;
    if (end > c) PlainShift(job, c, end);
    if (end + 1 >= cells) break;
    c = end + 1;
  }
}

std::vector<std::string> LineTexts(const TAsmJob& job) {
  std::vector<std::string> texts;
  for (int line = 0; line < job.Count(); ++line) texts.push_back(job.getVyr(line)->Bases());
  return texts;
}

}  // namespace

// Reads of few letters and many gaps, gaps at their ends too, some jobs with a reference
// line (which the pass leaves out): long runs, reads that stop inside a run.
TEST(AsmColumnLines, HomopolymerPassMovesTheSameGapsAsAScanOfEveryLine) {
  std::mt19937 rng(3);
  int moved = 0;
  for (int round = 0; round < 60; ++round) {
    TAsmJob fast, plain;
    const bool ref = round % 3 == 0;
    if (ref) {
      const std::string bases = RandomBases(rng, 150, "AAC");
      fast.AddLine(RefLine(bases));
      plain.AddLine(RefLine(bases));
    }
    for (int k = 0; k < 25; ++k) {
      const std::string bases = RandomBases(rng, 2 + static_cast<int>(rng() % 40), round % 2 ? "AA-" : "AAAC--");
      const int offset = static_cast<int>(rng() % 120);
      fast.AddLine(Line(bases, offset));
      plain.AddLine(Line(bases, offset));
    }
    const std::vector<std::string> before = LineTexts(fast);
    fast.FixHomopolymerGaps();
    PlainFixHomopolymerGaps(plain);
    ASSERT_EQ(LineTexts(fast), LineTexts(plain)) << "round " << round;
    moved += LineTexts(fast) != before;
  }
  EXPECT_GT(moved, 30);  // the cases do exercise the shift
}
