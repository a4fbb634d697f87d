// The mutation report of the mutation modes: double peaks of one chromatogram in the
// log, or the mutant contig columns as rows of the mutation table.
#include "assembler/asm_job_abst.h"
#include "assembler/str_grid.h"
#include "kestro/path_utils.h"
#include "sanger/iupac.h"
#include "sanger/letters.h"

namespace {

bool IsPlainBase(char c) {
  c = UpCaseAscii(c);
  return c == 'A' || c == 'C' || c == 'G' || c == 'T';
}

bool IsTwoBaseCode(char c) {
  c = UpCaseAscii(c);
  return c == 'K' || c == 'M' || c == 'R' || c == 'S' || c == 'W' || c == 'Y';
}

// Columns each read takes in the mutation table: name, base, position and QV, plus three for the
// peak figures in the two modes that show them. FillMutationGrid builds its heads and steps
// through its cells by this width, so the heads pushed there must match it.
int GroupWidth(TAlignmentMode m) { return m == alMutSame2 || m == alMutDiff5 ? 7 : 4; }

}  // namespace

void TAsmJobAbst::ShowMutations2Log() {
  if (!InMutationMode()) return;
  const std::string rule = "    " + std::string(31, '=');
  Log.AddInfo(" ");
  Log.AddInfo(rule);
  Log.AddInfo("                 Mutations: ");
  Log.AddInfo(rule);
  Log.AddInfo("     SNP scan distance: " + std::to_string(EngSNP.ScanDistance));
  Log.AddInfo("     SNP area ratio: " + std::to_string(EngSNP.AreaRatio));
  Log.AddInfo("     SNP overlap area: " + std::to_string(EngSNP.OverlapArea));
  Log.AddInfo(" ");
  // In the contig view the log gets only the settings above; the mutations themselves go to the
  // table, if one is attached.
  if (ViewerType == viContigAsm) {
    if (LogMut) FillMutationGrid();
    return;
  }
  if (Count() == 0) return;
  TVyreObjEx& s = *getVyr(0);
  Log.AddInfo(" ");
  Log.AddInfo(s.HasChroma() ? "      Total SNPs: " + std::to_string(s.TotalMutations)
                            : std::string("      SNP not computed (SNP can only be detected in chromatogram files)"));
  Log.AddInfo(" ");
  for (int p = 1; p <= s.NoOfBases(); ++p) {
    if (!s.getCellIsSNP(p)) continue;
    const char b = s.getBase(p), o = s.getSnpOrig(p);
    // A two-base code and one of its bases give the other base: R stands for A or G, so with A as
    // the original x becomes G. Any other combination shows "?".
    const char x = IsPlainBase(o) && IsTwoBaseCode(b) ? ExtractBase(UpCaseAscii(b), UpCaseAscii(o)) : '?';
    const std::string pair = std::string(1, x) + "/" + o;
    Log.AddMsg("      SNP at pos " + std::to_string(p) + ": " + b + "  (" + o + "/" + x + ")");
    Log.AddMsg("      " + pair + " area: " + std::to_string(s.getSnpArea(p)) + "%");
    Log.AddMsg("      " + pair + " peak overlap: " + std::to_string(s.getSnpOverlap(p)) + "%");
    Log.AddEmptyRow();
  }
}

// Writes the header row, then one row per mutant contig column. The optional heads and the
// optional cells hang on the same conditions in the same order; changing one side alone would
// shift the values under the wrong heads.
void TAsmJobAbst::FillMutationGrid() {
  TBaseStrGrid& g = *LogMut;
  std::vector<std::string> heads = {"No.", "Position to ruler"};
  if (RefExists()) heads.push_back("Pos to reference");
  if (AlignmentMode != alMutDiff5) heads.push_back("Pos to contig");
  heads.push_back("Consens base");
  const int fixedHeads = static_cast<int>(heads.size());
  const int K = GroupWidth(AlignmentMode);
  const int groups = InputLines() - FirstInputLine();
  for (int i = 1; i <= groups; ++i) {
    const std::string n = std::to_string(i);
    for (const std::string& h : {"Seq" + n + " name", "Seq" + n + " base", "Seq pos" + n, "Seq" + n + " QV"}) heads.push_back(h);
    if (K == 7)
      for (const char* h : {"SNP Area Ratio", "SNP Overlap Ratio", "Peak height"}) heads.push_back(h);
  }
  g.SetColCount(static_cast<int>(heads.size()));
  g.SetRowCount(1);
  g.SetFixedCols(heads.size() > 1 ? 1 : 0);
  for (int c = 0; c < static_cast<int>(heads.size()); ++c) {
    // Place within a read's group, or -1 for the heads before the groups. With 5 fixed heads and a
    // width of 7, column 11 gives (11 - 5) % 7 = 6, the peak height. Places 0 and 5 get a set
    // width, the others go through HeaderCell.
    const int inGroup = c < fixedHeads ? -1 : (c - fixedHeads) % K;
    if (inGroup == 0 || inGroup == 5) {
      g.SetCell(c, 0, heads[static_cast<size_t>(c)]);
      g.SetColWidth(c, inGroup == 0 ? 75 : 80);
    } else {
      g.HeaderCell(c, heads[static_cast<size_t>(c)], true);
    }
  }
  // Without a contig the table keeps its header row alone.
  if (!ContigExists()) return;
  const TVyreObjEx& contig = *Contig();
  int rowNo = 0;
  for (int col = 0; col < CellCount(); ++col) {
    if (!CellIsMutant(col, ContigLine())) continue;
    g.SetRowCount(g.RowCount() + 1);
    g.FixFixedRow();
    const int r = g.RowCount() - 1;
    int c = 0;
    g.SetCell(c++, r, std::to_string(++rowNo));
    // Columns count from 0 and the ruler from 1: column 20 with a ruler offset of 5 shows 16.
    g.SetCell(c++, r, std::to_string(col - FRulerOffset + 1));
    if (RefExists()) g.SetCell(c++, r, std::to_string(col - getVyr(0)->AsmOffset));
    // Position 1 falls on column ContigStarts() - 1: with a start of 3, column 2 gives 2 - 3 + 2 =
    // 1.
    if (AlignmentMode != alMutDiff5) g.SetCell(c++, r, std::to_string(col - contig.ContigStarts() + 2));
    g.SetCell(c++, r, std::string(1, getCntgBase(col)));
    // The step by K also runs on continue, so a read without a base here leaves its cells blank
    // and the next read still lands under its own heads.
    for (int line = FirstInputLine(); line < InputLines(); ++line, c += K) {
      if (!CellHasBase(col, line)) continue;
      TVyreObjEx& s = *getVyr(line);
      const int pos = Cell2VyrBasePos(col, s);
      const char base = s.getBase(pos), orig = s.getSnpOrig(pos);
      const bool mutant = s.CellIsMutant(pos);
      g.SetCell(c, r, FileNameOfStoredPath(s.FileName()));
      // A double peak shows both letters: the other one and the called one.
      const bool doublePeak = mutant && IsPlainBase(orig) && IsTwoBaseCode(base);
      if (doublePeak)
        g.SetCell(c + 1, r, std::string(1, ExtractBase(UpCaseAscii(base), UpCaseAscii(orig))) + ":" + orig);
      else
        g.SetCell(c + 1, r, std::string(1, base));
      g.SetCell(c + 2, r, std::to_string(pos));
      g.SetCell(c + 3, r, std::to_string(s.getQV(pos)));
      // For a read that is not mutant in this column the peak cells stay blank.
      if (K == 7 && mutant) {
        g.SetCell(c + 4, r, std::to_string(s.getSnpArea(pos)));
        g.SetCell(c + 5, r, std::to_string(s.getSnpOverlap(pos)));
        if (doublePeak && s.HasChroma()) g.SetCell(c + 6, r, s.GetPeakHeightRatio(pos));
      }
    }
  }
}
